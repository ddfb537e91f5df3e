#pragma once
// Where the modules keep their settings file: $QORVEL_CONFIG_DIR, else $XDG_CONFIG_HOME/qorvel,
// else ~/.config/qorvel. Both device modules share it.
#include <filesystem>

namespace platform::profile {

// The settings directory as the environment names it now; empty when no home can be found.
std::filesystem::path SettingsDirectory();

}  // namespace platform::profile
