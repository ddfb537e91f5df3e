#pragma once
// One row of a module's comparison table: which record field is compared, when it counts, and
// what a difference there reports.
#include <cstddef>
#include <cstdint>

namespace qorvel::parameters {

enum class CompareWidth { Word, Long, Number, Bit };

struct CompareRow {
    int capability;        // the device must support this code; 0: none asked
    bool factoryOnly;      // compared only in factory mode
    bool cprBits;          // the document's device must have the CPR configuration bits
    int secondCapability;  // a second code the device must support; 0: none
    std::size_t offset;    // field offset in the record
    CompareWidth width;    // Number: the decimal value of the model or serial text field
    std::uint16_t bit;     // for CompareWidth::Bit
    unsigned stringId;     // the parameter's name in the module's string table
    int result;            // the comparison's result when this field differs
};

}  // namespace qorvel::parameters
