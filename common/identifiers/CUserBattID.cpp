/*
 * Reads and writes the battery pack's numeric identifier, a 32-bit little-endian value at offset 0
 * of the reply, valid only from kFirstId to kLastId. Get runs ReadBatteryId and shows the result.
 * Set parses the edit's text and then rereads the current identifier with settingBatteryId_
 * raised, which makes the reply callback only store the value. It asks twice before replacing a
 * valid identifier, then sends the new one and checks the device's reply. settingBatteryId_ is the
 * only state shared between the two paths, and a scope guard lowers it on every return from OnSet.
 */
#include "common/identifiers/CUserBattID.h"

#include "common/exchange/MessageRef.h"
#include "common/exchange/UnsignedText.h"
#include "common/link/ByteOrder.h"
#include "platform/ui/MessageBox.h"

#include <array>

namespace qorvel::identifiers {

using namespace platform::ui;

DialogTemplate BatteryIdTemplate() {
    DialogTemplate t;
    t.id = CUserBattID::IDD;
    t.caption = "Battery Pack Identifier";
    t.cx = 230;
    t.cy = 110;
    t.controls = {
        {IDC_STATIC, ControlKind::Static, "Numeric ID", 0, 7, 9, 50, 10},
        {CUserBattID::IDC_BATTERY_ID, ControlKind::Edit, "", 0, 60, 7, 80, 12, CUserBattID::kTextLength},
        {CUserBattID::IDC_SET, ControlKind::PushButton, "&Set", 0, 7, 88, 50, 14},
        {CUserBattID::IDC_GET, ControlKind::PushButton, "&Get", 0, 62, 88, 50, 14},
        {CUserBattID::IDC_RESET_WINDOW, ControlKind::PushButton, "&Reset Window", 0, 117, 88, 51, 14},
    };
    return t;
}

CUserBattID::CUserBattID(IdentifierHost& host) : PropertyPage(BatteryIdTemplate()), host_(host) {
    Bind(IDC_GET, Notify::Clicked, [this] { OnGet(); });
    Bind(IDC_SET, Notify::Clicked, [this] { OnSet(); });
    Bind(IDC_RESET_WINDOW, Notify::Clicked, [this] { OnResetWindow(); });
}

void CUserBattID::OnResetWindow() {
    m_nBatteryId = 0;
    m_strBatteryId.clear();
    SetDlgItemText(IDC_BATTERY_ID, "");
}

void CUserBattID::ShowBatteryId(std::span<const std::uint8_t> block, int offset) {
    // Clearing first means a short block or an out-of-range value leaves nothing shown.
    OnResetWindow();
    // A block too short for four bytes at the offset returns quietly, leaving 0 and no message.
    if (offset < 0 || block.size() < static_cast<std::size_t>(offset) + 4) return;
    m_nBatteryId = link::GetLe32(block, static_cast<std::size_t>(offset));
    if (m_nBatteryId >= kFirstId && m_nBatteryId <= kLastId) {
        m_strBatteryId = std::to_string(m_nBatteryId);
        SetDlgItemText(IDC_BATTERY_ID, m_strBatteryId);
        return;
    }
    // A value outside the range, such as 0 or 70000, counts as no identifier and the user is told.
    m_nBatteryId = 0;
    host_.ShowMessage(MSG_NO_BATTERY_ID, MB_ICONINFORMATION, 0);
}

exchange::ExchangeOutcome CUserBattID::ReadBatteryId() {
    // Within a set the page is left alone, because OnSet has already taken the edit's text.
    if (!settingBatteryId_) OnResetWindow();
    exchange::Block command{CMD_GET_BATTERY_ID};
    const exchange::ExchangeSteps steps{
        .renegotiate = 1,
        .commandProtocolOnly = true,
        .sendingText = settingBatteryId_ ? unsigned{TXT_CHECKING_CURRENT_ID} : link::TXT_SENDING_COMMAND,
        .receivingText = TXT_RECEIVING_INFORMATION,
        .replyFile = exchange::ReplyFile::Parameter,
        .replyBlocks = 2,
        .completeMeterBeforeReply = true,
    };
    return exchange::RunExchange(host_, std::span(&command, 1), steps, [this](std::span<const std::uint8_t, 128> reply) {
        // Within a set the edit keeps what the user typed.
        if (settingBatteryId_) m_nBatteryId = link::GetLe32(reply, 0);
        else ShowBatteryId(reply, 0);
    });
}

void CUserBattID::OnGet() { ReadBatteryId(); }

void CUserBattID::OnSet() {
    settingBatteryId_ = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{settingBatteryId_};

    // Without a window, m_strBatteryId is whatever the caller put there.
    if (HasWindow()) m_strBatteryId = GetDlgItemText(IDC_BATTERY_ID);
    const auto wanted = exchange::ReadUnsigned32(m_strBatteryId);
    // Text that is not a number, or is outside the range, is refused with a message naming both
    // limits.
    if (!wanted || *wanted < kFirstId || *wanted > kLastId) {
        host_.ShowMessageText(exchange::FormatInserts(host_.LoadText(MSG_BATTERY_ID_INVALID), std::to_string(kFirstId),
                                                      std::to_string(kLastId)),
                              0, 0);
        return;
    }
    // Nothing is written over an identifier that could not be read: it might need the questions.
    if (const auto read = ReadBatteryId(); read != exchange::ExchangeOutcome::Replied) {
        // A read the user cancelled, or that lost the device, ends the set with nothing to add.
        if (!exchange::EndsOperation(read)) host_.ShowMessageText(host_.Identifiers().currentIdUnreadable, 0, 0);
        return;
    }
    // Only a current identifier inside the range needs the two confirmations; a device holding no
    // valid identifier is written without asking.
    if (m_nBatteryId >= kFirstId && m_nBatteryId <= kLastId) {
        const std::string question = exchange::FormatInserts(host_.LoadText(MSG_OVERWRITE_BATTERY_ID),
                                                             std::to_string(m_nBatteryId), std::to_string(*wanted));
        const bool confirmed =
            host_.ShowMessageText(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, 0) == IDYES &&
            host_.ShowMessage(MSG_BATTERY_ID_WILL_BE_OVERWRITTEN, MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2, 0) ==
                IDOK;
        if (!confirmed) {
            host_.ShowMessage(MSG_BATTERY_ID_MAINTAINED, MB_ICONINFORMATION, 0);
            return;
        }
    }
    // The first block carries the command code and the second the new identifier at offset 0; 300,
    // for example, goes out as 2C 01 00 00.
    std::array<exchange::Block, 2> blocks{};
    blocks[0][0] = CMD_SET_BATTERY_ID;
    link::PutLe32(blocks[1], 0, *wanted);
    const exchange::ExchangeSteps steps{
        .renegotiate = 1, .commandProtocolOnly = true, .replyFile = exchange::ReplyFile::Error, .replyBlocks = 2};
    exchange::RunExchange(host_, blocks, steps, [this, wanted](std::span<const std::uint8_t, 128> reply) {
        ShowBatteryId(reply, 0);
        // A nonzero last reply byte means the device did not store the identifier. Otherwise the
        // identifier it reports back is compared with the one that was sent.
        if (reply[127] != 0) host_.ShowMessage(MSG_BATTERY_ID_NOT_STORED, 0, 0);
        else if (m_nBatteryId != *wanted) host_.ShowMessage(MSG_BATTERY_ID_MISMATCH, 0, 0);
        else host_.ShowMessage(MSG_BATTERY_ID_STORED, MB_ICONINFORMATION, 0);
    });
}

}  // namespace qorvel::identifiers
