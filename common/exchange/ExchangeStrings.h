#pragma once
// Texts of the command exchanges; each module joins them into its string table.
#include "platform/text/StringTable.h"

#include <cstddef>

namespace qorvel::exchange {

enum ExchangeMessage : unsigned {
    MSG_REPLY_TOO_SHORT = 8042,
    MSG_FILE_NOT_OPENED = 8053,
    TXT_RECEIVING_VERIFICATION = 9530,
};

extern const platform::StringEntry kExchangeStrings[];
extern const std::size_t kExchangeStringCount;

}  // namespace qorvel::exchange
