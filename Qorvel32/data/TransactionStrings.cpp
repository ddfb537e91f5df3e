#include "Qorvel32/ModuleStrings.h"

namespace qorvel32 {

// The get and set transactions' messages worded for this module; those both modules word alike
// are in the transactions' shared table, those they share with the command dialogs' exchanges
// (8042, 8053) in the exchange's, the card's in the card's.
const platform::StringEntry kTransactionStrings[] = {
    {6717, "The setting of parameters was successful.\n\nDaylight Savings Time has been enabled;\nthe internal AED "
           "time should be verified."},
    {6718, "The setting of parameters was successful.\n\nDaylight Savings Time has been disabled;\nthe internal AED "
           "time should be verified."},
    {7533, "SVT rate should be larger than VF/VT rate. \nPlease reset SVT or VF/VT rate and try again."},
    {8057, "Error Code 57\n\nGetting parameters was\nnot successful.  Card may be empty."},
    {8105, "Error Code 108 \n\nInvalid number of Maximum Shocks.\nPlease enter a value between 3-99 or 255."},
    {8106, "Error Code 105. \n\nUnable to allocate memory."},
    {8107, "Error Code 109 \n\nInvalid number of Maximum Shocks.\nPlease enter a value between 3-99 ."},
    {8108, "Error Code 110 \n\nInvalid number of Maximum Shocks.\nPlease enter a value between 6 - 255."},
    {8110, "Error Code 113. \n\nCPR Time is out of range. \nPlease enter a value between 60 to 180."},
};
const std::size_t kTransactionStringCount = std::size(kTransactionStrings);

}  // namespace qorvel32
