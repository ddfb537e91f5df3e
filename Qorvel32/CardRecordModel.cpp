#include "Qorvel32/CFileClass.h"

#include "Qorvel32/data/DeviceType.h"
#include "common/parameters/DecimalText.h"

namespace qorvel32 {

std::int32_t CFileClass::CardRecordModel(std::int32_t shownModel) {
    auto namesType = [this](std::int32_t model) {
        return model > 0 && GetAedType(model) != kDeviceTypeNotSupported;
    };
    // Before any identification the record shown is the dialog's own start, no AED's.
    if (!m_modelText.empty() && namesType(shownModel)) return shownModel;
    if (FetchModelNumber() != 0) {
        const std::int32_t attached = qorvel::parameters::DecimalValue(m_modelText);
        if (namesType(attached)) return attached;
    }
    return shownModel;
}

}  // namespace qorvel32
