#include "Qorvel32/ModuleStrings.h"

namespace qorvel32 {

// Messages of the password dialog.
constinit const platform::StringEntry kPasswordStrings[] = {
    {8048, "Error Code 48\n\nNew passwords do not match.\nPlease re-enter them."},
    {8049, "Error Code 49\n\nCannot change password."},
};
const std::size_t kPasswordStringCount = std::size(kPasswordStrings);

}  // namespace qorvel32
