#pragma once
// Texts of 8-bit characters (a device's own text, one byte a character) in the UTF-8 the
// windows show, by the Windows-1252 code page of Western systems: bytes 0x80 to 0x9F are the
// euro sign, typographic quotes, dashes and the like, every other byte the character of its
// number (ISO 8859-1). The five bytes the code page leaves without a character (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) read as the control character of their number, so that every byte comes
// back as it was.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

std::string EightBitToUtf8(std::string_view bytes);
// The bytes of the text; nothing when it holds a character the code page cannot carry (or
// bytes that are no UTF-8), which is never replaced by another.
std::optional<std::string> Utf8ToEightBit(std::string_view text);
// The first character of the text that the code page cannot carry, as UTF-8 (U+FFFD for bytes
// that are no UTF-8); empty when it can carry them all.
std::string FirstCharacterWithoutEightBit(std::string_view text);
// The first `count` characters of the text, each one byte of the 8-bit text (a byte that is no
// UTF-8 counts as one character).
std::string_view FirstCharacters(std::string_view text, std::size_t count);

}  // namespace platform
