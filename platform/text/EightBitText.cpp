#include "platform/text/EightBitText.h"

#include <cstdint>

namespace platform {

std::string EightBitToUtf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte < 0x80) {
            text += c;
        } else {
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

std::string Utf8ToEightBit(std::string_view text, char replacement) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        std::size_t length = 0;  // none: not a lead byte
        std::uint32_t code = lead;
        if (lead < 0x80) length = 1;
        else if (lead >= 0xC0 && lead < 0xE0) length = 2, code = lead & 0x1F;
        else if (lead >= 0xE0 && lead < 0xF0) length = 3, code = lead & 0x0F;
        else if (lead >= 0xF0 && lead < 0xF8) length = 4, code = lead & 0x07;
        bool whole = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; whole && k < length; ++k) {
            const auto next = static_cast<std::uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) whole = false;
            code = (code << 6) | (next & 0x3F);
        }
        if (!whole) {
            bytes += replacement;
            ++i;
            continue;
        }
        bytes += code <= 0xFF ? static_cast<char>(code) : replacement;
        i += length;
    }
    return bytes;
}

}  // namespace platform
