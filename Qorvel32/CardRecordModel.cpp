#include "Qorvel32/CFileClass.h"

#include "Qorvel32/data/DeviceType.h"
#include "common/parameters/DecimalText.h"

namespace qorvel32 {

std::int32_t CFileClass::CardRecordModel(std::int32_t shownModel) {
    auto identifiedModel = [this]() -> std::int32_t {
        const std::int32_t model = qorvel::parameters::DecimalValue(m_modelText);
        return model > 0 && GetAedType(model) != kDeviceTypeNotSupported ? model : 0;
    };
    // The AED read or identified last (its code version is the one the type asks).
    if (const std::int32_t known = identifiedModel()) return known;
    if (FetchModelNumber() != 0) {
        if (const std::int32_t attached = identifiedModel()) return attached;
    }
    return shownModel;
}

}  // namespace qorvel32
