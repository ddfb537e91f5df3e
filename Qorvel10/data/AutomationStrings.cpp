/*
 * Lists the automation runner's five messages by id, with their count; 9567 and 9568 are the
 * automation table's resultFileBefore and resultFileAfter texts.
 */
#include "Qorvel10/ModuleStrings.h"

namespace qorvel10 {

// Messages of the automation runner.
const platform::StringEntry kAutomationStrings[] = {
    {9552, "Warning 5002. Couldn't open error log file"},
    {9553, "Failed to get AED parameters"},
    {9554, "Failed to open specified file to read"},
    {9567, "Failed to open"},
    {9568, "to write last AED error"},
};
const std::size_t kAutomationStringCount = std::size(kAutomationStrings);

}  // namespace qorvel10
