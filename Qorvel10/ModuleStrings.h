#pragma once
// The module's string table. Each area of the module keeps its own entries in a file of its
// own; ModuleStrings.cpp joins them into the one table.
#include "platform/text/StringTable.h"

#include <cstddef>

namespace qorvel10 {

extern const platform::StringEntry kCommandStrings[];
extern const std::size_t kCommandStringCount;
extern const platform::StringEntry kAppStrings[];
extern const std::size_t kAppStringCount;
extern const platform::StringEntry kParameterStrings[];
extern const std::size_t kParameterStringCount;
extern const platform::StringEntry kSettingsStrings[];
extern const std::size_t kSettingsStringCount;
extern const platform::StringEntry kSelectableOptionsStrings[];
extern const std::size_t kSelectableOptionsStringCount;
extern const platform::StringEntry kMainDialogStrings[];
extern const std::size_t kMainDialogStringCount;
extern const platform::StringEntry kTransactionStrings[];
extern const std::size_t kTransactionStringCount;
extern const platform::StringEntry kAutomationStrings[];
extern const std::size_t kAutomationStringCount;

const platform::StringTable& ModuleStrings();

}  // namespace qorvel10
