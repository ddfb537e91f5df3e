/*
 * Pairs two settings-file error message ids with their texts; the count comes from the array
 * itself, so added entries are counted.
 */
#include "Qorvel32/ModuleStrings.h"

namespace qorvel32 {

// Messages of the settings file.
constinit const platform::StringEntry kSettingsStrings[] = {
    {8014, "Error Code 14\n\nUnable to save one or all of\nthe settings in the ini file."},
    {8058, "Error Code 58\n\nCan not allocate enough memory.\nThe program can not continue..."},
};
const std::size_t kSettingsStringCount = std::size(kSettingsStrings);

}  // namespace qorvel32
