/*
 * Holds the link's message texts as id and text pairs under the LinkMessage ids, with their count,
 * for a module to join into its string table.
 */
#include "common/link/LinkStrings.h"

namespace qorvel::link {

// constinit makes the table constant-initialised, so it is complete before any dynamic initialiser
// in another file could read it.
constinit const platform::StringEntry kLinkStrings[] = {
    {8022, "Error Code 22\n\nCommunications could not be established with the AED."},
    {8023, "Error Code 23\n\nCommunications could not be established with the AED."},
    {8024, "Error Code 24\n\nCommunications could not be established with the AED."},
    {8025, "Error Code 25\n\nCommunications could not be established with the AED."},
    {8026, "Error Code 26\n\nCommunications could not be established with the AED."},
    {8027, "Error Code 27\n\nCommunications could not be established with the AED."},
    {8029, "Error Code 29\n\nCommunications could not be established with the AED."},
    {8031, "Error Code 31\n\nCommunications could not be established with the AED."},
    {8032, "Error Code 32\n\nCommunications could not be established with the AED."},
    {8033, "Error Code 33\n\nCommunications could not be established with the AED."},
    {8034, "Error Code 34\n\nCommunications could not be established with the AED."},
    {8036, "Error Code 36\n\nCommunications could not be established with the AED."},
    {8077, "Error Code 77\n\nInvalid handle was returned\nopening com port!"},
    {9529, "Completed!"},
    {9570, "Cancelling..."},
    {9575, "Failed to create the timer"},
};
// The count is taken from the array itself, so an added entry is counted with no further change.
const std::size_t kLinkStringCount = std::size(kLinkStrings);

}  // namespace qorvel::link
