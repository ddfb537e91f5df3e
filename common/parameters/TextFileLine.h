#pragma once
// One line of a module's parameter text file: what its value is and the key written after it.
#include <cstddef>
#include <string_view>

namespace qorvel::parameters {

enum class TextLineKind {
    U16,          // 16-bit field, "%d"
    U32,          // 32-bit field, "%u"
    CodeVersion,  // the document's code-version text
    Model,        // the record's model field
    Serial,       // the record's serial field
    Zero16,       // written as 0 ("%d"), ignored when loading
    Zero32,       // written as 0 ("%u"), ignored when loading
    Empty,        // written empty, ignored when loading
    CprBits,      // 16-bit; may be missing as the file's last line
    U8,           // 8-bit field, "%d"
    Text8,        // 8-character text field: up to its first zero byte; a shorter text read
                  // back ends with one zero byte, the bytes behind it kept
};

struct TextFileLine {
    TextLineKind kind;
    std::size_t offset;  // record offset of the field lines (not of the code version, model or serial)
    std::string_view key;
};

}  // namespace qorvel::parameters
