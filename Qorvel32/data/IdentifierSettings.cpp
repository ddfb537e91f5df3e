#include "Qorvel32/ModuleCommandHost.h"

namespace qorvel32 {

// This module's build of the pages sends at most 51 characters of the user information.
const qorvel::identifiers::IdentifierSettings& ModuleIdentifierSettings() {
    static const qorvel::identifiers::IdentifierSettings settings{
        .userInfoSendLimit = 51,
        .currentIdUnreadable =
            "The current battery pack identifier could not be read.\nThe specified identifier was not stored.",
    };
    return settings;
}

}  // namespace qorvel32
