/*
 * Lists the parameter names and the document's messages by id, with their count. Each of the 23
 * name ids in kCompareRows has its entry here, for example 5234 for Second Shock.
 */
#include "Qorvel10/ModuleStrings.h"

namespace qorvel10 {

// Texts of the device-parameter area: parameter names and the document's messages.
const platform::StringEntry kParameterStrings[] = {
    {5112, "VF/VT Rate"},
    {5113, "Maximum Shocks per Rescue"},
    {5116, "Same Energy After Conversion"},
    {5117, "Daylight Saving"},
    {5118, "Electrode Test"},
    {5119, "Serial Number"},
    {5120, "Model Number"},
    {5121, "CPR Prompt"},
    {5124, "Asystole Prompt"},
    {5125, "CPR Time"},
    {5130, "ECG Monitoring During CPR"},
    {5131, "SVT Rate"},
    {5134, "Check Breathing Prompt"},
    {5135, "White Screen"},
    {5137, "LCD Contrast"},
    {5138, "Manual Button"},
    {5139, "Remain in Manual Mode"},
    {5154, "Prompt Sound Level"},
    {5226, "Shock Energy Protocol"},
    {5234, "Second Shock"},
    {6745, "Compressions-only CPR"},
    {6746, "CPR First"},
    {6747, "UK CPR Behaviour"},
    {8098, "Error Code 98\n\nAED Model not supported."},
    {8102, "Error Code 102. \nQorvel Version %d.%d is required to work properly.\nDo you want to continue?"},
    {8103, "Error Code 103. \nAED is not expecting Qorvel.  \nDo you still want to continue?"},
    {8104, "Error Code 104. \nAEDs mismatch. Do you want to continue?"},
};
// 27 entries as listed. The text of 8102 holds two %d, so it must be formatted with two integers.
// 8102, 8103 and 8104 each ask a yes-or-no question.
const std::size_t kParameterStringCount = std::size(kParameterStrings);

}  // namespace qorvel10
