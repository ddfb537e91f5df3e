/*
 * Pairs string ids with the English value words and column headings of the Selectable Options
 * list. 5123 and 5128 carry the same word: the CPR prompt text falls back to the first, and the
 * on/off rows use the second. The count below is taken from the array itself, so adding an entry
 * needs no other change.
 */
#include "Qorvel10/ModuleStrings.h"

namespace qorvel10 {

// Value words and headings of the "Selectable Options" list (the parameter names are the
// parameter area's).
const platform::StringEntry kSelectableOptionsStrings[] = {
    {5123, "Disabled"},
    {5128, "Disabled"},
    {5129, "Enabled"},
    {5132, "No therapy for SVT"},
    {5141, "Standard"},
    {5142, "Enhanced"},
    {5145, "None"},
    {5146, "Call 000"},
    {5147, "Call Emergency Services"},
    {5148, "Startup Prompt"},
    {5150, "seconds"},
    {5152, "Normal Volume"},
    {5153, "Low Volume"},
    {5155, "CPR Prompt Set"},
    {5215, "150VE  150VE  200VE"},
    {5216, "150VE  200VE  200VE"},
    {5217, "200VE  300VE  300VE"},
    {5218, "200VE  200VE  300VE"},
    {5219, "200VE  200VE  200VE"},
    {5221, "No Sound"},
    {5222, "Beep every 15 seconds"},
    {5223, "Continue CPR prompt every 15 seconds"},
    {5224, "Metronome"},
    {5225, "Press"},
    {5227, "200VE   200VE   360VE"},
    {5228, "200VE   300VE   360VE"},
    {5231, "Continue CPR prompt every 30 seconds"},
    {5232, "Beep every 30 seconds"},
    {5233, "Not Available"},
    {9571, "Parameter"},
    {9572, "Value"},
};
const std::size_t kSelectableOptionsStringCount = std::size(kSelectableOptionsStrings);

}  // namespace qorvel10
