#pragma once
// What the identifier pages need of their module besides the exchange: the settings in which
// the modules' builds of the pages differ.
#include "common/exchange/ExchangeHost.h"

#include <string_view>

namespace qorvel::identifiers {

struct IdentifierSettings {
    // How many characters of the user-information text are sent (the edit takes 52).
    int userInfoSendLimit = 52;
    // Shown when the battery's current identifier could not be read before a new one is set.
    std::string_view currentIdUnreadable{};
};

class IdentifierHost : public virtual exchange::ExchangeHost {
public:
    virtual const IdentifierSettings& Identifiers() const = 0;
};

// The messages of the pages, the same ids in both modules.
enum IdentifierMessage : unsigned {
    MSG_NO_USER_INFO = 6719,
    MSG_USER_INFO_SET = 6721,
    MSG_USER_INFO_CLEARED = 6723,
    MSG_NO_BATTERY_ID = 6725,
    MSG_BATTERY_ID_INVALID = 6726,
    MSG_BATTERY_ID_STORED = 6727,
    MSG_BATTERY_ID_MISMATCH = 6729,
    MSG_OVERWRITE_BATTERY_ID = 6730,
    MSG_BATTERY_ID_WILL_BE_OVERWRITTEN = 6731,
    MSG_BATTERY_ID_MAINTAINED = 6732,
    MSG_USER_INFO_NOT_SET = 8079,
    MSG_USER_INFO_NOT_CLEARED = 8080,
    MSG_BATTERY_ID_NOT_STORED = 8081,
    TXT_RECEIVING_INFORMATION = 9531,
    TXT_CHECKING_CURRENT_ID = 9539,
    TXT_DONE = 9569,
};

}  // namespace qorvel::identifiers
