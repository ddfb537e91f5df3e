#include "Qorvel32/ModuleStrings.h"

namespace qorvel32 {

// Texts of the device-parameter area: parameter names and the document's messages.
constinit const platform::StringEntry kParameterStrings[] = {
    {5112, "VF/VT Rate"},
    {5113, "Maximum Shocks per Rescue"},
    {5116, "Same Energy After Conversion"},
    {5117, "Daylight Savings Time"},
    {5118, "Electrode Test"},
    {5119, "Serial Number"},
    {5120, "Model Number"},
    {5121, "Continue CPR Prompt"},
    {5124, "Asystole Prompt"},
    {5125, "CPR Time"},
    {5130, "ECG Monitoring During CPR"},
    {5131, "SVT Rate"},
    {5134, "Check Breathing Prompt"},
    {5135, "White Screen"},
    {5137, "LCD Contrast"},
    {5138, "Manual Button"},
    {5139, "Remain in Manual Mode"},
    {5226, "Energy Protocol"},
    {5233, "Second Shock"},
    {8098, "Error Code 98\n\nAED Model not supported."},
    // The backslash before "Then" is part of the text.
    {8111, "Warning 201. \n\nPlease close and re-open the lid of the AED.\\Then, click Get AED Configuration "
           "button to confirm energy protocol setting."},
};
const std::size_t kParameterStringCount = std::size(kParameterStrings);

}  // namespace qorvel32
