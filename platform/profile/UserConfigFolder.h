#pragma once
// This program's folder among the user's configuration files, where the settings and the user's
// class registrations live unless a variable of their own names another.
#include <filesystem>

namespace platform::profile {

// $XDG_CONFIG_HOME/qorvel, else ~/.config/qorvel, the home from HOME or, where that is unset or
// empty, from the password database. A relative XDG_CONFIG_HOME is ignored, as the
// base-directory rules say. Empty when no home can be found.
std::filesystem::path UserConfigFolder();

}  // namespace platform::profile
