/*
 * Holds the set-up texts as id and text pairs under the LinkSetupMessage ids, with their count,
 * for a module to join into its string table.
 */
#include "common/link/LinkSetupStrings.h"

#include <iterator>

namespace qorvel::link {

// The port status texts sit at 9520 plus a PortStatus value, so 9523 has no entry and
// PORT_AED_DETECTED (4) reads text 9524.
constinit const platform::StringEntry kLinkSetupStrings[] = {
    {6502, "Connect your AED to the back\nof your PC and wait patiently as\nQorvel tries to detect your com port."},
    {8030, "Error Code 30\n\nCommunications could not be established with the AED."},
    {8050, "Error Code 50\n\nThe correct com port was not\ndetected. The next dialogue box will\n"
           "display which com ports are available\non your PC.  After that, you will be\n"
           "prompted to choose a com port."},
    {8054, "Error Code 54\n\nUnable to open the command file."},
    {8055, "Error Code 55\n\nUnable to open the version file."},
    {9520, "Not Set"},
    {9521, "Available"},
    {9522, "Not Available"},
    {9524, "AED Detected"},
    {9528, "Sending command..."},
    {9538, "Receiving AED Device ID..."},
};
const std::size_t kLinkSetupStringCount = std::size(kLinkSetupStrings);

}  // namespace qorvel::link
