#include "Qorvel32/ModuleStrings.h"

namespace qorvel32 {

constinit const platform::StringEntry kAppStrings[] = {
    {8083, "Error Code 83\n\nThis AED does not support\ncode updates."},
    {8084, "Error Code 84\n\nConnection with the AED\nwas not established."},
};
const std::size_t kAppStringCount = std::size(kAppStrings);

// The link texts this module words its own way (a capital C in "Sending Command...", one l in
// "Canceling", "dialog box" in the detection message); the others come from the link.
constinit const platform::StringEntry kLinkTexts[] = {
    {8050, "Error Code 50\n\nThe correct com port was not\ndetected. The next dialog box will\n"
           "display which com ports are available\non your PC.  After that, you will be\n"
           "prompted to choose a com port."},
    {9528, "Sending Command..."},
    {9570, "Canceling..."},
};
const std::size_t kLinkTextCount = std::size(kLinkTexts);

}  // namespace qorvel32
