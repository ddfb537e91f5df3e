#pragma once
// Texts of the identifier pages that both modules word alike; each module joins them into its
// string table and adds its own wording of MSG_NO_USER_INFO.
#include "platform/text/StringTable.h"

#include <cstddef>

namespace qorvel::identifiers {

extern const platform::StringEntry kIdentifierStrings[];
extern const std::size_t kIdentifierStringCount;

}  // namespace qorvel::identifiers
