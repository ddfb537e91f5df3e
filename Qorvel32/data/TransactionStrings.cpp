#include "Qorvel32/ModuleStrings.h"

namespace qorvel32 {

// The get and set transactions' messages; those they share with the command dialogs' exchanges
// (8042, 8053) are in the exchange's table, the card's in the card's.
const platform::StringEntry kTransactionStrings[] = {
    {6708, "The setting of parameters was\nsuccessful."},
    {6710, "Getting parameters was\nsuccessful."},
    {6717, "The setting of parameters was successful.\n\nDaylight Savings Time has been enabled;\nthe internal AED "
           "time should be verified."},
    {6718, "The setting of parameters was successful.\n\nDaylight Savings Time has been disabled;\nthe internal AED "
           "time should be verified."},
    {7533, "SVT rate should be larger than VF/VT rate. \nPlease reset SVT or VF/VT rate and try again."},
    {8011, "Error Code 11\n\nA Continue CPR Voice Prompt is not available\nin the current prompt set.\n\nThe setting "
           "of parameters was not successful."},
    {8012, "Error Code 12\n\nAn Asystole Voice Prompt is not available\nin the current prompt set.\n\nThe setting of "
           "parameters was not successful."},
    {8041, "Error Code 41\n\nThe setting of parameters was not successful."},
    {8056, "Error Code 56\n\nGetting parameters was\nnot successful."},
    {8057, "Error Code 57\n\nGetting parameters was\nnot successful.  Card may be empty."},
    {8088, "Error Code 88\n\nThis model of AED is not supported \n\nor invalid model number."},
    {8089, "Error Code 89\n\nNot a programmable AED."},
    {8090, "Error Code 90\n\n Request to change Brisken K7 parameters was denied."},
    {8093, "Error Code 93\n\nWrong parameters returned from AED."},
    {8105, "Error Code 108 \n\nInvalid number of Maximum Shocks.\nPlease enter a value between 3-99 or 255."},
    {8106, "Error Code 105. \n\nUnable to allocate memory."},
    {8107, "Error Code 109 \n\nInvalid number of Maximum Shocks.\nPlease enter a value between 3-99 ."},
    {8108, "Error Code 110 \n\nInvalid number of Maximum Shocks.\nPlease enter a value between 6 - 255."},
    {8110, "Error Code 113. \n\nCPR Time is out of range. \nPlease enter a value between 60 to 180."},
};
const std::size_t kTransactionStringCount = std::size(kTransactionStrings);

}  // namespace qorvel32
