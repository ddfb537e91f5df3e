#pragma once
// The automation command line: three fields separated by blanks, the command number, an
// argument that may hold blanks of its own, and the port number.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qorvel::automation {

struct CommandLine {
    int command = 0;         // 0 when the line holds no blank
    std::string argument;    // inner and trailing blanks kept
    std::uint8_t port = 0;   // the low 8 bits of the port field's value
};

// Leading white space goes; the command field ends at the first blank; of the rest (trailing
// white space removed) the port field is what follows its last blank and the argument what
// precedes it, each without leading white space.
CommandLine ParseCommandLine(std::string_view line);

// The decimal value of a text: leading white space skipped, an optional sign, then the digits up
// to the first other character; 0 when there are none. Values beyond an int are held at its
// limits (the command and port fields).
int DecimalFieldValue(std::string_view text);

// The battery lot number the argument holds: an unsigned 32-bit decimal number (0 to
// 4294967295, a "+" before it allowed), white space around it allowed. Nothing for any other
// text, so that no number other than the one written reaches the battery.
std::optional<std::uint32_t> LotNumberValue(std::string_view text);

}  // namespace qorvel::automation
