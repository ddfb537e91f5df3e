/*
 * A non-empty environment override wins and is read anew on each call; otherwise the user's
 * configuration folder is used.
 */
#include "platform/profile/SettingsDirectory.h"

#include "platform/profile/UserConfigFolder.h"

#include <cstdlib>

namespace platform::profile {

std::filesystem::path SettingsDirectory() {
    if (const char* dir = std::getenv("QORVEL_CONFIG_DIR"); dir && *dir) return dir;
    return UserConfigFolder();
}

}  // namespace platform::profile
