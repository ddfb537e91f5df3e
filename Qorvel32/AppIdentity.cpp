// Which devices this module serves: those whose model its own type table knows, that lack
// option A and whose capability-table version is 0, 1 or 255.
#include "Qorvel32/CFileClass.h"
#include "Qorvel32/CQorvel32App.h"

namespace qorvel32 {
namespace {

bool ServesTableVersion(std::uint8_t version) { return version <= 1 || version == 255; }

// The model's type as a new, empty document gives it. Such a document has no model-number
// link, so a model number of 0 or less (its own, which it lacks) is type 0 without the device
// being asked.
bool KnowsModel(std::int32_t model) {
    CFileClass empty;
    return empty.GetAedType(model) != 0;
}

}  // namespace

const qorvel::parameters::IdentityRules& ModuleIdentityRules() {
    static constexpr qorvel::parameters::IdentityRules rules{
        .code321AnyCase = true,
        .code321FixedMasks = false,
        .served = qorvel::parameters::AED_ACCEPTED_LEGACY,
        .optionA = false,
        .servesTableVersion = ServesTableVersion,
        .knowsModel = KnowsModel,
    };
    return rules;
}

bool CQorvel32App::IsDeviceAccepted() const {
    return m_aedInfo.CheckCompatibility() == qorvel::parameters::AED_ACCEPTED_LEGACY;
}

}  // namespace qorvel32
