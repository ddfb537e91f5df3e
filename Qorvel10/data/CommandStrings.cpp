#include "Qorvel10/ModuleStrings.h"

namespace qorvel10 {

// Messages, captions and meter texts of the battery settings and the test console, and this
// module's wording of one message of the identifier pages (their others are shared).
const platform::StringEntry kCommandStrings[] = {
    {6719, "No user-defined device information is\ncurrently stored in the AED."},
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
};
const std::size_t kCommandStringCount = std::size(kCommandStrings);

}  // namespace qorvel10
