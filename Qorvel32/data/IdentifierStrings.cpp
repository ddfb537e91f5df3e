#include "Qorvel32/ModuleStrings.h"

namespace qorvel32 {

// This module's wording of the identifier pages' message that nothing is stored; the pages'
// other texts are the shared ones.
constinit const platform::StringEntry kIdentifierStrings[] = {
    {6719, "No user defined device information is\ncurrently stored in the AED."},
};
const std::size_t kIdentifierStringCount = std::size(kIdentifierStrings);

}  // namespace qorvel32
