#include "Qorvel10/ModuleStrings.h"

namespace qorvel10 {

// The get and set transactions' messages and meter texts worded for this module; those both
// modules word alike are in the transactions' shared table, those they share with the command
// dialogs' exchanges (8042, 8053, 9530) in the exchange's.
const platform::StringEntry kTransactionStrings[] = {
    {953, "Receiving Parameters..."},
    {6717, "The setting of parameters was successful.\n\nDaylight Saving Time has been enabled;\nthe internal AED "
           "time should be verified."},
    {6718, "The setting of parameters was successful.\n\nDaylight Saving Time has been disabled;\nthe internal AED "
           "time should be verified."},
    {7533, "SVT rate should be greater than VF/VT rate. \nPlease reset SVT or VF/VT rate and try again."},
    {8087, "Error Code 87\n\nInvalid CPR Time.\n\nPlease enter a value between 60 and 180 seconds."},
    {8108, "Error Code 108 \n\nInvalid number of Maximum Shocks.\nEnter a value between 3 and 99, or enter 255."},
    {8109, "Error Code 109. Parameter versions mismatch. \nPlease perform Get AED Configuration first, \nchange "
           "parameters as desired and \nthen perform Set AED Configuration."},
};
const std::size_t kTransactionStringCount = std::size(kTransactionStrings);

}  // namespace qorvel10
