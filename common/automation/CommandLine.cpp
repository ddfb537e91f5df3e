/*
 * Splits an automation command line into command number, argument and port. DecimalFieldValue
 * reads leniently, stopping at the first non-digit and clamping, while LotNumberValue refuses any
 * text that is not wholly an unsigned 32-bit number.
 */
#include "common/automation/CommandLine.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace qorvel::automation {

namespace {

// Blank, tab, line feed, vertical tab, form feed and carriage return.
bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view TrimLeading(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsWhiteSpace(text[i])) ++i;
    return text.substr(i);
}

std::string_view TrimTrailing(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && IsWhiteSpace(text[n - 1])) --n;
    return text.substr(0, n);
}

}  // namespace

int DecimalFieldValue(std::string_view text) {
    text = TrimLeading(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // One past int's maximum, so "-2147483648" still reaches int's minimum while positive values
    // are cut back to the maximum on return.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<int>::max()} + 1;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        // Capping at each digit keeps long digit runs from overflowing, e.g. "99999999999" stays
        // at 2147483648.
        value = std::min<std::int64_t>(value * 10 + (c - '0'), kLimit);
    }
    if (negative) return static_cast<int>(-value);
    return static_cast<int>(std::min<std::int64_t>(value, std::numeric_limits<int>::max()));
}

std::optional<std::uint32_t> LotNumberValue(std::string_view text) {
    text = TrimTrailing(TrimLeading(text));
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Checked after each digit, so an overlong text fails before the 64-bit value can
        // overflow.
        if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

CommandLine ParseCommandLine(std::string_view line) {
    line = TrimLeading(line);
    CommandLine parsed;
    const std::size_t firstBlank = line.find(' ');
    // A line without a blank yields command 0 and port 0.
    if (firstBlank == std::string_view::npos) return parsed;
    parsed.command = DecimalFieldValue(line.substr(0, firstBlank));

    const std::string_view rest = TrimTrailing(line.substr(firstBlank + 1));
    const std::size_t lastBlank = rest.rfind(' ');
    // With one field after the command, e.g. "5 3", it is the port and the argument stays empty.
    const std::string_view portField = lastBlank == std::string_view::npos ? rest : rest.substr(lastBlank + 1);
    // E.g. "300" gives 44 and "-1" gives 255.
    parsed.port = static_cast<std::uint8_t>(static_cast<unsigned>(DecimalFieldValue(portField)) & 0xFFu);
    if (lastBlank != std::string_view::npos) parsed.argument = std::string(TrimLeading(rest.substr(0, lastBlank)));
    return parsed;
}

}  // namespace qorvel::automation
