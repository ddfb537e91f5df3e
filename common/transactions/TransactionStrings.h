#pragma once
// Texts of the get and set transactions worded alike in both modules; each module joins them
// into its string table beside its own.
#include "platform/text/StringTable.h"

#include <cstddef>

namespace qorvel::transactions {

extern const platform::StringEntry kTransactionStrings[];
extern const std::size_t kTransactionStringCount;

}  // namespace qorvel::transactions
