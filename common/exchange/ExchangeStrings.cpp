/*
 * Supplies the exchange texts as id/text pairs whose ids match ExchangeMessage, to be joined into
 * each module's string table.
 */
#include "common/exchange/ExchangeStrings.h"

#include <iterator>

namespace qorvel::exchange {

const platform::StringEntry kExchangeStrings[] = {
    {8042, "Error Code 42\n\nAn error has occurred while verifying data received from AED."},
    {8053, "Error Code 53\n\nThe binary part of requested file\ncould not be opened!"},
    {9530, "Receiving Verification..."},
};
// Counted here, where the array's bound is known.
const std::size_t kExchangeStringCount = std::size(kExchangeStrings);

}  // namespace qorvel::exchange
