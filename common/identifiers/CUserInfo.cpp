#include "common/identifiers/CUserInfo.h"

#include "common/exchange/CommandExchange.h"
#include "common/exchange/MessageRef.h"
#include "common/link/ByteOrder.h"
#include "platform/text/EightBitText.h"
#include "platform/ui/MessageBox.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace qorvel::identifiers {

using namespace platform::ui;

namespace {

// The reading exchanges (get, clear) answer through the parameter file, the set through the
// error file; the device answers each with a header and a block of data.
exchange::ExchangeSteps ReadingSteps() {
    return {.renegotiate = 1,
            .commandProtocolOnly = true,
            .receivingText = TXT_RECEIVING_INFORMATION,
            .replyFile = exchange::ReplyFile::Parameter,
            .replyBlocks = 2,
            .completeMeterBeforeReply = true};
}

exchange::ExchangeSteps WritingSteps() {
    return {.renegotiate = 1, .commandProtocolOnly = true, .replyFile = exchange::ReplyFile::Error, .replyBlocks = 2};
}

// A character the AED's 8-bit text cannot hold is not sent in place of another.
constexpr std::string_view kCharacterNotStored =
    "AED identification information\nwas not set: the AED cannot store\nthe character \"%1\".\n\nNothing was sent.";

// At most `limit` bytes of the text, not cutting a line break (CR LF) in two.
std::size_t Fit(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text.size();
    if (limit > 0 && text[limit - 1] == '\r' && text[limit] == '\n') return limit - 1;
    return limit;
}

}  // namespace

DialogTemplate UserInfoTemplate() {
    DialogTemplate t;
    t.id = CUserInfo::IDD;
    t.caption = "AED User Information";
    t.cx = 230;
    t.cy = 110;
    t.controls = {
        {CUserInfo::IDC_USER_INFO, ControlKind::MultiLineEdit, "", 0, 7, 7, 216, 72, CUserInfo::kTextLength},
        {CUserInfo::IDC_SET, ControlKind::PushButton, "&Set", 0, 7, 88, 50, 14},
        {CUserInfo::IDC_GET, ControlKind::PushButton, "&Get", 0, 62, 88, 50, 14},
        {CUserInfo::IDC_CLEAR, ControlKind::PushButton, "&Clear", 0, 117, 88, 50, 14},
        {CUserInfo::IDC_RESET_WINDOW, ControlKind::PushButton, "&Reset Window", 0, 172, 88, 51, 14},
    };
    return t;
}

CUserInfo::CUserInfo(IdentifierHost& host) : PropertyPage(UserInfoTemplate()), host_(host) {
    Bind(IDC_GET, Notify::Clicked, [this] { OnGet(); });
    Bind(IDC_SET, Notify::Clicked, [this] { OnSet(); });
    Bind(IDC_CLEAR, Notify::Clicked, [this] { OnClear(); });
    Bind(IDC_RESET_WINDOW, Notify::Clicked, [this] { OnResetWindow(); });
}

// The device's text is 8-bit: each byte is shown as one character and read back as that byte.
void CUserInfo::ShowText() { ShowBytes(std::string_view(m_strUserInfo.c_str())); }

void CUserInfo::ShowBytes(std::string_view bytes) {
    SetDlgItemText(IDC_USER_INFO, platform::EightBitToUtf8(bytes));
    shownBytes_ = bytes;
    shownText_ = GetDlgItemText(IDC_USER_INFO);
}

std::size_t CUserInfo::SendLimit() const {
    return static_cast<std::size_t>(std::clamp(host_.Identifiers().userInfoSendLimit, 0, kTextLength));
}

std::string_view CUserInfo::SentText(std::string_view text) const {
    // Each character is one byte of the device's text; a line break (CR LF) is not cut in two.
    std::string_view sent = platform::FirstCharacters(text, SendLimit());
    if (sent.size() < text.size() && sent.ends_with('\r') && text[sent.size()] == '\n') sent.remove_suffix(1);
    return sent;
}

std::optional<std::string> CUserInfo::SentBytes() const {
    if (!HasWindow()) return m_strUserInfo.substr(0, Fit(m_strUserInfo, SendLimit()));
    const std::string text = GetDlgItemText(IDC_USER_INFO);
    // The edit drops a lone CR and reads a lone LF back as CR LF: while it still reads as it did
    // when it was given the device's bytes, those bytes are what it stands for.
    if (text == shownText_) return shownBytes_.substr(0, Fit(shownBytes_, SendLimit()));
    return platform::Utf8ToEightBit(SentText(text));
}

int CUserInfo::TextFromBlock(std::span<const std::uint8_t> block, int start) {
    if (start < 0 || block.size() < static_cast<std::size_t>(start) + 128) return 0;
    const auto area = block.subspan(static_cast<std::size_t>(start), 128);
    // Bytes after the last one that is neither 0 nor 255 are fill.
    const auto last = std::find_if(area.rbegin(), area.rend(), [](std::uint8_t b) { return b != 0 && b != 255; });
    const auto taken = static_cast<int>(area.rend() - last);
    if (taken == 0) return 0;  // nothing appended: the edit keeps what it shows, typed text too
    m_strUserInfo.append(reinterpret_cast<const char*>(area.data()), static_cast<std::size_t>(taken));
    ShowText();
    return taken;
}

int CUserInfo::TextToBlock(std::span<std::uint8_t> block, int offset) {
    const std::optional<std::string> bytes = SentBytes();
    if (!bytes) return 0;
    if (offset < 0 || static_cast<std::size_t>(offset) > block.size()) return 0;
    const std::size_t n = std::min(bytes->size(), block.size() - static_cast<std::size_t>(offset));
    std::copy_n(bytes->begin(), n, block.begin() + offset);
    return static_cast<int>(n);
}

void CUserInfo::OnGet() {
    m_strUserInfo.clear();
    ShowText();
    exchange::Block command{CMD_GET_USER_INFO};
    exchange::RunExchange(host_, std::span(&command, 1), ReadingSteps(), [this](std::span<const std::uint8_t, 128> reply) {
        const int taken = TextFromBlock(reply, 0);
        if (taken == 0 || reply[0] == 0) host_.ShowMessage(MSG_NO_USER_INFO, 0, 0);
    });
}

void CUserInfo::OnSet() {
    if (!SentBytes()) {
        const std::string text = GetDlgItemText(IDC_USER_INFO);
        const std::string character = platform::FirstCharacterWithoutEightBit(SentText(text));
        host_.ShowMessageText(exchange::FormatInserts(kCharacterNotStored, character, ""), 0, 0);
        return;
    }
    std::array<exchange::Block, 2> blocks{};
    blocks[0][0] = CMD_SET_USER_INFO;
    TextToBlock(blocks[1], 0);
    exchange::RunExchange(host_, blocks, WritingSteps(), [this](std::span<const std::uint8_t, 128> reply) {
        if (link::GetLe32(reply, 124) != 0) host_.ShowMessage(MSG_USER_INFO_NOT_SET, 0, 0);
        else host_.ShowMessage(MSG_USER_INFO_SET, MB_ICONINFORMATION, 0);
        // The page shows what the device holds now, in place of what was typed: nothing when
        // it holds no text.
        m_strUserInfo.clear();
        if (TextFromBlock(reply, 0) == 0) ShowText();
    });
}

void CUserInfo::OnClear() {
    exchange::Block command{CMD_CLEAR_USER_INFO};
    exchange::RunExchange(host_, std::span(&command, 1), ReadingSteps(), [this](std::span<const std::uint8_t, 128> reply) {
        // Text still in the reply means the device kept it; the page then shows that text in
        // place of its own, which is mostly the same text and would otherwise stand twice. A
        // clear that worked sends no text back and leaves the edit as the user left it.
        std::string before = std::exchange(m_strUserInfo, std::string());
        if (TextFromBlock(reply, 0) > 0) {
            host_.ShowMessage(MSG_USER_INFO_NOT_CLEARED, 0, 0);
        } else {
            m_strUserInfo = std::move(before);
            host_.ShowMessage(MSG_USER_INFO_CLEARED, MB_ICONINFORMATION, 0);
        }
    });
}

void CUserInfo::OnResetWindow() {
    m_strUserInfo.clear();
    ShowBytes({});
}

}  // namespace qorvel::identifiers
