/*
 * Holds the English texts of the settings file's error messages and its com-port prompt, keyed by
 * string id, with their count beside them.
 */
#include "Qorvel10/ModuleStrings.h"

namespace qorvel10 {

// Messages of the settings file.
const platform::StringEntry kSettingsStrings[] = {
    {5110, "The com port needs to be set....."},
    {8014, "Error Code 14\n\nUnable to save one or all of\nthe settings in the ini file."},
    {8058, "Error Code 58\n\nCannot allocate enough memory.\nThe program cannot continue..."},
};
const std::size_t kSettingsStringCount = std::size(kSettingsStrings);

}  // namespace qorvel10
