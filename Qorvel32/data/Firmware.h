#pragma once
// Tests of a code-version text ("D4.yy", "H6.yy"): the firmware family and its number. Each is
// false for an empty text and for another family.
#include "common/parameters/CodeVersionTest.h"

#include <string_view>

namespace qorvel32 {

// D4, 20 or more: it also splits a model range between two device types.
inline constexpr qorvel::parameters::CodeVersionTest kLateD4{"D4", 20};

bool IsLateD4(std::string_view codeVersion);       // D4, 20 or more
bool IsEarlyH6(std::string_view codeVersion);      // H6, below 12
bool IsH6Below23(std::string_view codeVersion);    // H6, below 23

}  // namespace qorvel32
