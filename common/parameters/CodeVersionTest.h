#pragma once
// A test of a code-version text ("xx.yy") by its firmware family and, where it matters, its
// number: what splits a model range between two device types and what the firmware tests ask.
#include "common/parameters/DecimalText.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace qorvel::parameters {

struct CodeVersionTest {
    std::string_view prefix;  // compared case-sensitively with the text's start
    // The least firmware number that passes; nothing: the prefix alone decides.
    std::optional<std::int32_t> leastNumber{};
};

// False for an empty text, as for another family.
inline bool Passes(const CodeVersionTest& test, std::string_view codeVersion) {
    const auto number = FirmwareNumber(codeVersion, test.prefix);
    return number && (!test.leastNumber || *number >= *test.leastNumber);
}

}  // namespace qorvel::parameters
