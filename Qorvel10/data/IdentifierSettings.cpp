/*
 * Supplies the identifier pages' settings for this module: a user-information send limit of 52 and
 * this module's own message for an unreadable identifier, as one object built on the first call.
 */
#include "Qorvel10/data/CommandTables.h"

namespace qorvel10 {

const qorvel::identifiers::IdentifierSettings& ModuleIdentifierSettings() {
    static const qorvel::identifiers::IdentifierSettings settings{
        .userInfoSendLimit = 52,
        .currentIdUnreadable =
            "The current battery pack identifier could not be read.\nThe specified identifier was not stored.",
    };
    return settings;
}

}  // namespace qorvel10
