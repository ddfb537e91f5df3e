#include "Qorvel10/ModuleStrings.h"

namespace qorvel10 {

// The get and set transactions' messages and meter texts; those they share with the command
// dialogs' exchanges (8042, 8053, 9530) are in the exchange's table.
const platform::StringEntry kTransactionStrings[] = {
    {953, "Receiving Parameters..."},
    {6708, "The setting of parameters was\nsuccessful."},
    {6710, "Getting parameters was\nsuccessful."},
    {6717, "The setting of parameters was successful.\n\nDaylight Saving Time has been enabled;\nthe internal AED "
           "time should be verified."},
    {6718, "The setting of parameters was successful.\n\nDaylight Saving Time has been disabled;\nthe internal AED "
           "time should be verified."},
    {7533, "SVT rate should be greater than VF/VT rate. \nPlease reset SVT or VF/VT rate and try again."},
    {8011, "Error Code 11\n\nA Continue CPR Voice Prompt is not available\nin the current prompt set.\n\nThe setting "
           "of parameters was not successful."},
    {8012, "Error Code 12\n\nAn Asystole Voice Prompt is not available\nin the current prompt set.\n\nThe setting of "
           "parameters was not successful."},
    {8041, "Error Code 41\n\nThe setting of parameters was not successful."},
    {8056, "Error Code 56\n\nGetting parameters was\nnot successful."},
    {8087, "Error Code 87\n\nInvalid CPR Time.\n\nPlease enter a value between 60 and 180 seconds."},
    {8088, "Error Code 88\n\nThis model of AED is not supported \n\nor invalid model number."},
    {8089, "Error Code 89\n\nNot a programmable AED."},
    {8090, "Error Code 90\n\n Request to change Brisken K7 parameters was denied."},
    {8093, "Error Code 93\n\nWrong parameters returned from AED."},
    {8108, "Error Code 108 \n\nInvalid number of Maximum Shocks.\nEnter a value between 3 and 99, or enter 255."},
    {8109, "Error Code 109. Parameter versions mismatch. \nPlease perform Get AED Configuration first, \nchange "
           "parameters as desired and \nthen perform Set AED Configuration."},
};
const std::size_t kTransactionStringCount = std::size(kTransactionStrings);

}  // namespace qorvel10
