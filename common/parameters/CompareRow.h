#pragma once
// One row of a module's comparison table: which record field is compared, when it counts, and
// what a difference there reports.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace qorvel::parameters {

class ParameterDocument;

// Number: the decimal value of the model or serial text field; Text: its 8 bytes as they are.
enum class CompareWidth { Word, Long, Number, Bit, Text };

// What a module's own conditions may ask about one comparison: the document that was written
// (the comparison runs on it), the device's answer, and the written document's device type,
// asked of it once per comparison and only when a condition wants it.
class CompareContext {
public:
    CompareContext(ParameterDocument& written, const ParameterDocument& answer)
        : written_(written), answer_(answer) {}
    ParameterDocument& Written() { return written_; }
    const ParameterDocument& Answer() const { return answer_; }
    int DeviceType();

private:
    ParameterDocument& written_;
    const ParameterDocument& answer_;
    std::optional<int> type_;
};

struct CompareRow {
    int capability;        // the device must support this code; 0: none asked
    bool factoryOnly;      // compared only in factory mode
    bool cprBits;          // the document's device must have the CPR configuration bits
    int secondCapability;  // a second code the device must support; 0: none
    std::size_t offset;    // field offset in the record
    CompareWidth width;
    std::uint16_t bit;     // for CompareWidth::Bit
    unsigned stringId;     // the parameter's name in the module's string table
    int result;            // the comparison's result when this field differs
    // A condition of the module's own besides the ones above; null: none.
    bool (*condition)(CompareContext& context) = nullptr;
    // A difference here that the module answers itself (it tells the user) instead of reporting
    // it: true, and the walk goes on. Null: every difference is reported.
    bool (*excused)(CompareContext& context) = nullptr;
};

}  // namespace qorvel::parameters
