#include "Qorvel32/ModuleStrings.h"

namespace qorvel32 {

// Names and value texts of the "Selectable Options" list that no other area of the module has
// (the names it shares with the main dialog and the comparison are theirs). The energy
// sequences have two blanks between their groups, the 360 VE ones of the main dialog three.
constinit const platform::StringEntry kSelectableOptionsStrings[] = {
    {5123, "Disabled"},
    {5126, "ECG, Event Data, and Voice Recording"},
    {5127, "ECG and Event Data"},
    {5142, "Enhanced"},
    {5145, "None"},
    {5146, "Call 911"},
    {5147, "Call Emergency Services"},
    {5148, "Initial Prompt"},
    {5150, "seconds"},
    {5151, "Rescue Data Card Format"},
    {5154, "Prompt Sound Level"},
    {5215, "150VE  150VE  200VE"},
    {5216, "150VE  200VE  200VE"},
    {5217, "200VE  300VE  300VE"},
    {5218, "200VE  200VE  300VE"},
    {5219, "200VE  200VE  200VE"},
};
const std::size_t kSelectableOptionsStringCount = std::size(kSelectableOptionsStrings);

}  // namespace qorvel32
