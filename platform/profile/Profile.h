#pragma once
// The profile functions on a settings file. A file name without a folder lies in the settings
// directory; a name with a folder is used as given. Reads take the defaults when the file,
// the section or the key is missing. Nothing follows a symbolic link at the file's name.
#include <filesystem>
#include <string>
#include <string_view>

namespace platform::profile {

// Where a file name of the profile functions lies.
std::filesystem::path ProfilePath(std::string_view file);

// The key's value without surrounding blanks, or fallback when the key is missing.
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view fallback, std::string_view file);

// The key's value read as an integer (leading digits with their sign, 0 without digits), or
// fallback when the key is missing.
int GetPrivateProfileInt(std::string_view section, std::string_view key, int fallback,
                         std::string_view file);

// Writes key=value into section, creating the folder, the file and the section when missing and
// keeping every other line. The file is replaced as a whole, never written in place: readers
// see the old or the new text. False, with errno set, when the file is read-only (no write
// permission bit), is a symbolic link, cannot be replaced, or the value holds a line break.
bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, std::string_view file);

}  // namespace platform::profile
