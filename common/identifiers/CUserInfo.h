#pragma once
// Page "AED User Information": reads, writes and clears the free user-information text the AED
// stores; every button is one exchange of its own.
#include "common/identifiers/IdentifierHost.h"
#include "platform/ui/PropertySheet.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qorvel::identifiers {

inline constexpr std::uint8_t CMD_GET_USER_INFO = 42;
inline constexpr std::uint8_t CMD_SET_USER_INFO = 43;
inline constexpr std::uint8_t CMD_CLEAR_USER_INFO = 44;

class CUserInfo : public platform::ui::PropertyPage {
public:
    enum {
        IDD = 134,
        IDC_USER_INFO = 1009,
        IDC_CLEAR = 1011,
        IDC_RESET_WINDOW = 1012,
        IDC_GET = 1233,
        IDC_SET = 1234,
    };
    // Characters the edit takes.
    static constexpr int kTextLength = 52;

    explicit CUserInfo(IdentifierHost& host);

    void OnGet();
    void OnSet();
    void OnClear();
    void OnResetWindow();

    // Appends the text of a reply (up to its last byte that is neither 0 nor 255) to the user
    // information, as the device's bytes, and shows it; returns the number of bytes taken. A
    // block without text changes neither the text nor the edit.
    int TextFromBlock(std::span<const std::uint8_t> block, int start);
    // Copies the edit's text, as much of it as the module sends, to the block at the offset,
    // without a terminator, one byte a character; an edit that still reads as the device's text
    // made it read gives that text's own bytes. When what is sent holds a character the device
    // cannot hold, nothing is copied (Set refuses it first). Returns the number of bytes.
    int TextToBlock(std::span<std::uint8_t> block, int offset);

    std::string m_strUserInfo;

private:
    // The edit shows the text up to its first zero byte, each byte as one character.
    void ShowText();
    void ShowBytes(std::string_view bytes);
    // The bytes the edit stands for (without a window, the user information), as many as the
    // module sends; nothing when those hold a character the device's 8-bit text cannot carry.
    // What is not sent is not judged.
    std::optional<std::string> SentBytes() const;
    // The part of the edit's text typed there that is sent.
    std::string_view SentText(std::string_view text) const;
    std::size_t SendLimit() const;

    IdentifierHost& host_;
    // The bytes the edit was last given and how it then read.
    std::string shownBytes_;
    std::string shownText_;
};

platform::ui::DialogTemplate UserInfoTemplate();

}  // namespace qorvel::identifiers
