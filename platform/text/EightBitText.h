#pragma once
// Texts of 8-bit characters (a device's own text, one byte a character) in the UTF-8 the
// windows show: each byte is the character of that number (ISO 8859-1), so that every byte
// comes back as it was.
#include <string>
#include <string_view>

namespace platform {

std::string EightBitToUtf8(std::string_view bytes);
// A character beyond the 8-bit set, or a byte that is no UTF-8, becomes the replacement.
std::string Utf8ToEightBit(std::string_view text, char replacement = '?');

}  // namespace platform
