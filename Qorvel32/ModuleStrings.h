#pragma once
// The module's string table. Each area of the module keeps its own entries in a file of its
// own; ModuleStrings.cpp joins them, with the link's texts, into the one table.
#include "platform/text/StringTable.h"

#include <cstddef>

namespace qorvel32 {

extern const platform::StringEntry kAppStrings[];
extern const std::size_t kAppStringCount;
extern const platform::StringEntry kParameterStrings[];
extern const std::size_t kParameterStringCount;
extern const platform::StringEntry kSettingsStrings[];
extern const std::size_t kSettingsStringCount;
extern const platform::StringEntry kCardStrings[];
extern const std::size_t kCardStringCount;
extern const platform::StringEntry kIdentifierStrings[];
extern const std::size_t kIdentifierStringCount;
extern const platform::StringEntry kMainDialogStrings[];
extern const std::size_t kMainDialogStringCount;
extern const platform::StringEntry kPasswordStrings[];
extern const std::size_t kPasswordStringCount;
extern const platform::StringEntry kSelectableOptionsStrings[];
extern const std::size_t kSelectableOptionsStringCount;
extern const platform::StringEntry kCalibrationStrings[];
extern const std::size_t kCalibrationStringCount;
extern const platform::StringEntry kTransactionStrings[];
extern const std::size_t kTransactionStringCount;
// The link's texts that this module words its own way.
extern const platform::StringEntry kLinkTexts[];
extern const std::size_t kLinkTextCount;

const platform::StringTable& ModuleStrings();

}  // namespace qorvel32
