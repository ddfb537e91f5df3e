/*
 * Converts between UTF-8 and an 8-bit text in which bytes 0x80 to 0x9F map through a table and
 * every other byte is the code point of the same value. Encoding looks each decoded character up
 * in reverse, and one character without a byte or malformed UTF-8 makes the whole conversion fail.
 * FirstCharacterWithoutEightBit names the character that stops it, for messages, and
 * FirstCharacters cuts text after whole characters.
 */
#include "platform/text/EightBitText.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace platform {

namespace {

// The characters of bytes 0x80 to 0x9F; the code page's unassigned bytes stand for themselves.
constexpr std::array<char32_t, 32> kHighControls{
    U'\u20AC', U'\u0081', U'\u201A', U'\u0192', U'\u201E', U'\u2026', U'\u2020', U'\u2021',
    U'\u02C6', U'\u2030', U'\u0160', U'\u2039', U'\u0152', U'\u008D', U'\u017D', U'\u008F',
    U'\u0090', U'\u2018', U'\u2019', U'\u201C', U'\u201D', U'\u2022', U'\u2013', U'\u2014',
    U'\u02DC', U'\u2122', U'\u0161', U'\u203A', U'\u0153', U'\u009D', U'\u017E', U'\u0178',
};
constexpr std::uint8_t kFirstHighControl = 0x80;
constexpr std::uint8_t kFirstLatin1 = 0xA0;
constexpr char32_t kReplacement = U'\uFFFD';

char32_t CharacterOf(std::uint8_t byte) {
    // Bytes below 0x80 and from 0xA0 up give the code point with their own value.
    if (byte >= kFirstHighControl && byte < kFirstLatin1) return kHighControls[byte - kFirstHighControl];
    return byte;
}

// The byte that carries the character, if any.
std::optional<char> ByteOf(char32_t c) {
    // Characters from 0x80 to 0x9F are looked up in the table, which holds the unassigned bytes as
    // themselves, e.g. U+0081 gives byte 0x81.
    if (c < kFirstHighControl || (c >= kFirstLatin1 && c <= 0xFF)) return static_cast<char>(c);
    const auto found = std::ranges::find(kHighControls, c);
    if (found == kHighControls.end()) return std::nullopt;
    return static_cast<char>(kFirstHighControl + (found - kHighControls.begin()));
}

// Three bytes at most are enough: every character passed in comes from the table, from a byte or
// is the replacement, all below 0x10000.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// One character of UTF-8 text from position i: the character and its length in bytes; a byte
// that does not begin a whole sequence gives none and a length of 1.
struct Decoded {
    std::optional<char32_t> character;
    std::size_t length;
};
Decoded DecodeAt(std::string_view text, std::size_t i) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    std::size_t length = 0;  // none: not a lead byte
    char32_t code = lead;
    if (lead < 0x80) length = 1;
    else if (lead >= 0xC0 && lead < 0xE0) length = 2, code = lead & 0x1F;
    else if (lead >= 0xE0 && lead < 0xF0) length = 3, code = lead & 0x0F;
    else if (lead >= 0xF0 && lead < 0xF8) length = 4, code = lead & 0x07;
    // A sequence cut off by the end of the text counts as a stray byte.
    if (length == 0 || i + length > text.size()) return {std::nullopt, 1};
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<std::uint8_t>(text[i + k]);
        if ((next & 0xC0) != 0x80) return {std::nullopt, 1};
        // E.g. C3 A9 gives 0x03 from the lead, then (0x03 << 6) | 0x29 = 0xE9.
        code = (code << 6) | (next & 0x3F);
    }
    return {code, length};
}

}  // namespace

std::string EightBitToUtf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (char c : bytes) AppendUtf8(text, CharacterOf(static_cast<std::uint8_t>(c)));
    return text;
}

std::optional<std::string> Utf8ToEightBit(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Decoded d = DecodeAt(text, i);
        // Malformed UTF-8 fails the conversion just as an unmappable character does.
        const std::optional<char> byte = d.character ? ByteOf(*d.character) : std::nullopt;
        if (!byte) return std::nullopt;
        bytes += *byte;
        i += d.length;
    }
    return bytes;
}

std::string FirstCharacterWithoutEightBit(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Decoded d = DecodeAt(text, i);
        // Malformed input is shown as the replacement character rather than as its raw bytes.
        if (!d.character) {
            std::string shown;
            AppendUtf8(shown, kReplacement);
            return shown;
        }
        if (!ByteOf(*d.character)) return std::string(text.substr(i, d.length));
        i += d.length;
    }
    // Empty when every character has a byte.
    return {};
}

std::string_view FirstCharacters(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    // A stray byte counts as one character, and a count beyond the end stops at the text's end.
    for (; count > 0 && i < text.size(); --count) i += DecodeAt(text, i).length;
    return text.substr(0, i);
}

}  // namespace platform
