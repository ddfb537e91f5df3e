/*
 * Holds the wording of the identifier pages' messages, keyed by the IdentifierMessage ids, with %1
 * and %2 as placeholders and \n as line breaks. A module joins these entries into its own string
 * table using kIdentifierStringCount. MSG_NO_USER_INFO (6719) has no entry here; each module words
 * it itself.
 */
#include "common/identifiers/IdentifierStrings.h"

#include <iterator>

namespace qorvel::identifiers {

// constinit makes the table constant-initialized, so code in another file that reads it during
// static initialization already finds it filled.
constinit const platform::StringEntry kIdentifierStrings[] = {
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
    {9569, "Done"},
};
// Taken from the array itself, so an added entry is counted without further change.
const std::size_t kIdentifierStringCount = std::size(kIdentifierStrings);

}  // namespace qorvel::identifiers
