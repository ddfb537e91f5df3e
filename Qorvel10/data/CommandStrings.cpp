#include "Qorvel10/ModuleStrings.h"

namespace qorvel10 {

// Messages, captions and meter texts of the battery settings, the test console and the
// identifier pages.
const platform::StringEntry kCommandStrings[] = {
    {6719, "No user-defined device information is\ncurrently stored in the AED."},
    {6721, "AED identification information\nsuccessfully set."},
    {6723, "AED identification information\nsuccessfully cleared."},
    {6725, "The current battery pack has\nnot been assigned an identifier."},
    {6726, "The battery pack identifier is invalid.  Only numeric\nvalues from %1 to %2, inclusive, are acceptable."},
    {6727, "The specified identifier has been successfully\nstored in the current battery pack."},
    {6729, "The displayed identifier is stored in the current battery pack.\nIt does not match the specified identifier."},
    {6730, "The current battery pack already contains the identifier %1.\n\nDo you want to overwrite it with the identifier %2?"},
    {6731, "The current battery pack identifier\nwill be overwritten!"},
    {6732, "The current battery pack identifier\nwill be maintained."},
    {8079, "Error Code 79\n\nAED identification information\nwas not successfully set."},
    {8080, "Error Code 80\n\nAED identification information\nwas not successfully cleared."},
    {8081, "Error Code 81\n\nThe specified identifier was not successfully\nstored in the current battery pack."},
    {9531, "Receiving Information..."},
    {9539, "Checking current ID..."},
    {9548, "Not supported. Serial port in use"},
    {9549, "No ATF command selected!"},
    {9550, "Serial Number should be at least 8 Digits"},
    {9551, "Unknown energy. Can't charge/shock"},
    {9558, "Port Data Value"},
    {9559, "Enter Port Data Value in HEX Format"},
    {9560, "ADC Value"},
    {9561, "ADC Cap Reference Value"},
    {9562, "Enter CPU Register to Read in HEX Format"},
    {9563, "Last Error"},
    {9564, "Error Status"},
    {9565, "Enter 8-digit (0\u20139) Serial Number"},
    {9569, "Done"},
};
const std::size_t kCommandStringCount = std::size(kCommandStrings);

}  // namespace qorvel10
