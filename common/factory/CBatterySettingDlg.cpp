/*
 * Builds the battery-settings dialog from its module's table and sends battery-setting commands.
 * UpdateData moves the lot-number flag and number between members and controls. OnOK checks a lot
 * number, sends the chosen type's modeSentFirst in an exchange of its own, and then sends the
 * request. Request turns a mode into a 32-bit word, puts it after the command code and reports the
 * status word the reply holds at bytes 124-127. Without a window UpdateData moves nothing, so the
 * automation runner can call SendBatteryRequest directly.
 */
#include "common/factory/CBatterySettingDlg.h"

#include "common/exchange/CommandExchange.h"
#include "common/factory/BatteryWords.h"
#include "common/exchange/UnsignedText.h"
#include "common/link/ByteOrder.h"
#include "platform/ui/MessageBox.h"

namespace qorvel::factory {

using namespace platform::ui;

namespace {

// The framework's own answer to an edit that does not hold an unsigned number.
constexpr std::string_view kNotAnUnsignedNumber = "Please enter a positive integer.";

}  // namespace

// The lot-number edit takes ES_NUMBER and its character limit from the table, and the type radios
// are appended after the fixed controls.
DialogTemplate BatterySettingTemplate(const BatterySettingTable& table) {
    DialogTemplate t;
    t.id = CBatterySettingDlg::IDD;
    t.caption = "Battery Settings";
    t.cx = 202;
    t.cy = 106;
    // The group box grows 10 units per type: with 3 types it is 44 high, and its radios sit at y
    // 50, 60 and 70.
    const int typeCount = static_cast<int>(table.types.size());
    t.controls = {
        {CBatterySettingDlg::IDC_SET_LOT_NUMBER, ControlKind::CheckBox, "Set Battery Lot Number", WS_GROUP, 7, 7, 120, 10},
        {CBatterySettingDlg::IDC_MODE_LIST, ControlKind::ComboBox, "", 0, 7, 22, 188, 14},
        {CBatterySettingDlg::IDC_LOT_NUMBER_LABEL, ControlKind::Static, "Lot Number:", 0, 7, 24, 45, 10},
        {CBatterySettingDlg::IDC_LOT_NUMBER, ControlKind::Edit, "", table.lotNumberDigitsOnly ? unsigned{ES_NUMBER} : 0u,
         55, 22, 70, 12, table.lotNumberLimit},
        {CBatterySettingDlg::IDC_BATTERY_TYPE, ControlKind::GroupBox, "Battery Type", 0, 7, 40, 130, 14 + 10 * typeCount},
    };
    for (int i = 0; i < typeCount; ++i)
        t.controls.push_back({CBatterySettingDlg::IDC_FIRST_BATTERY_TYPE + i, ControlKind::RadioButton,
                              std::string(table.types[static_cast<std::size_t>(i)].name),
                              i == 0 ? unsigned{WS_GROUP} : 0u, 14, 50 + 10 * i, 110, 10});
    // Only the first radio carries WS_GROUP, so the radios form one group that ends where OK
    // starts the next.
    t.controls.push_back({IDOK, ControlKind::DefPushButton, "OK", WS_GROUP, 90, 86, 50, 14});
    t.controls.push_back({IDCANCEL, ControlKind::PushButton, "&Exit", 0, 145, 86, 50, 14});
    return t;
}

CBatterySettingDlg::CBatterySettingDlg(FactoryHost& host, Dialog* parent)
    : Dialog(BatterySettingTemplate(host.BatteryTable()), parent), host_(host), table_(host.BatteryTable()) {
    for (const BatteryMode& mode : table_.modes) m_strModes.emplace_back(mode.name);
    // Because m_bSetLotNumber starts at 1, the lot-number controls are the ones shown first.
    m_nMode = table_.startMode;
    m_nBatteryType = table_.startType;
    Bind(IDC_SET_LOT_NUMBER, Notify::Clicked, [this] { OnSetBatteryLotNumber(); });
    for (int i = 0; i < static_cast<int>(table_.types.size()); ++i)
        Bind(IDC_FIRST_BATTERY_TYPE + i, Notify::Clicked, [this, i] { OnBatteryType(i); });
}

bool CBatterySettingDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    // Members go into the controls before the list is filled; the selection then comes from
    // m_nMode.
    UpdateData(false);
    for (const std::string& name : m_strModes) AddString(IDC_MODE_LIST, name);
    SetCurSel(IDC_MODE_LIST, m_nMode);
    SetBatteryTypeRadios(m_nBatteryType);
    ShowLotNumberControls();
    return true;
}

bool CBatterySettingDlg::UpdateData(bool saveAndValidate) {
    // Without a window (the automation path), both directions succeed and the members keep their
    // values.
    if (!HasWindow()) return true;
    if (!saveAndValidate) {
        CheckDlgButton(IDC_SET_LOT_NUMBER, m_bSetLotNumber != 0);
        // The list shows the normal mode's name; what it shows is never read back.
        if (table_.startMode >= 0 && table_.startMode < static_cast<int>(m_strModes.size()))
            SetDlgItemText(IDC_MODE_LIST, m_strModes[static_cast<std::size_t>(table_.startMode)]);
        SetDlgItemText(IDC_LOT_NUMBER, std::to_string(m_nLotNumber));
        return true;
    }
    m_bSetLotNumber = IsDlgButtonChecked(IDC_SET_LOT_NUMBER) ? 1 : 0;
    // The check box is saved before the edit is judged. A refused number therefore still updates
    // m_bSetLotNumber, while m_nLotNumber keeps its old value.
    const auto lot = exchange::ReadUnsigned32(GetDlgItemText(IDC_LOT_NUMBER));
    if (!lot) {
        host_.ShowMessageText(kNotAnUnsignedNumber, MB_ICONEXCLAMATION, 0);
        SetFocusTo(IDC_LOT_NUMBER);
        return false;
    }
    m_nLotNumber = *lot;
    return true;
}

void CBatterySettingDlg::OnSetBatteryLotNumber() {
    // The controls follow the saved check state whatever UpdateData returns.
    UpdateData(true);
    ShowLotNumberControls();
}

void CBatterySettingDlg::OnBatteryType(int type) {
    m_nBatteryType = type;
    SetBatteryTypeRadios(type);
}

bool CBatterySettingDlg::ShowLotNumberControls() {
    // When checked, the mode list is hidden and the edit, label and type radios are shown; when
    // unchecked, the reverse.
    const bool lot = m_bSetLotNumber != 0;
    ShowDlgItem(IDC_MODE_LIST, !lot);
    // A limit of 0 means no limit, so none is set.
    if (lot && table_.lotNumberLimit > 0) SetEditLimit(IDC_LOT_NUMBER, table_.lotNumberLimit);
    ShowDlgItem(IDC_LOT_NUMBER, lot);
    ShowDlgItem(IDC_LOT_NUMBER_LABEL, lot);
    ShowDlgItem(IDC_BATTERY_TYPE, lot);
    for (int i = 0; i < static_cast<int>(table_.types.size()); ++i) ShowDlgItem(IDC_FIRST_BATTERY_TYPE + i, lot);
    return true;
}

int CBatterySettingDlg::TypeIndex(int type) const {
    // An index outside the table falls back to startType; for example, type 5 with three types
    // checks startType's radio.
    return type >= 0 && type < static_cast<int>(table_.types.size()) ? type : table_.startType;
}

bool CBatterySettingDlg::SetBatteryTypeRadios(int type) {
    const int checked = TypeIndex(type);
    for (int i = 0; i < static_cast<int>(table_.types.size()); ++i)
        CheckDlgButton(IDC_FIRST_BATTERY_TYPE + i, i == checked);
    return true;
}

int CBatterySettingDlg::CheckLotNumber() const {
    // Zero is refused, and so is any number whose high 16 bits equal the reserved marker, since it
    // would read as a mode word; for example, 0x5BA70101 gives -3.
    if (m_nLotNumber == 0) return -2;
    if (m_nLotNumber >> 16 == battery_word::kReservedMarker) return -3;
    return 1;
}

void CBatterySettingDlg::OnOK() {
    if (!UpdateData(true)) return;
    // With the box checked the list is not read; otherwise its selection index is the mode, and no
    // selection gives -1.
    const int mode = m_bSetLotNumber ? kLotNumberMode : GetCurSel(IDC_MODE_LIST);
    if (mode == kLotNumberMode) {
        switch (CheckLotNumber()) {
        case -3:
            host_.ShowMessageText(table_.reservedLotNumber, 0, 0);
            return;
        case -2:
            host_.ShowMessageText(table_.zeroLotNumber, 0, 0);
            return;
        default:
            break;
        }
        // The battery learns its type first, in an exchange of its own. One the user cancelled,
        // or that lost the device, ends the request there.
        if (!table_.types.empty() &&
            exchange::EndsOperation(Request(table_.types[static_cast<std::size_t>(TypeIndex(m_nBatteryType))].modeSentFirst)))
            return;
    }
    // For a lot number, this second exchange sends m_nLotNumber after the type's own exchange.
    SendBatteryRequest(mode);
    // The dialog stays open for the next request; only "&Exit" closes it.
}

int CBatterySettingDlg::SendBatteryRequest(int mode) {
    // The outcome is dropped; the reply handler has already shown any status text.
    Request(mode);
    return 1;
}

exchange::ExchangeOutcome CBatterySettingDlg::Request(int mode) {
    std::uint32_t word = 0;
    // Mode 255 sends the lot number itself; a table mode sends its row's word.
    if (mode == kLotNumberMode) {
        word = m_nLotNumber;
    } else if (mode >= 0 && mode < static_cast<int>(table_.modes.size())) {
        const BatteryMode& row = table_.modes[static_cast<std::size_t>(mode)];
        word = row.word;
        // Without a window nothing reads the edit back, so this word stays the lot number for
        // later lot-number requests.
        if (row.alsoLotNumber) m_nLotNumber = word;
    } else {
        // Any other mode, such as -1 from a list with no selection, sends nothing and reports
        // NotSent.
        host_.ShowMessageText(table_.nonspecifiedRequest, 0, 0);
        return exchange::ExchangeOutcome::NotSent;
    }
    // The block is zeroed, so every byte after the word goes out as 0.
    exchange::Block command{};
    command[0] = CMD_BATTERY_SETTING;
    // The word takes bytes 1 to 4, right after the command code.
    link::PutLe32(command, 1, word);
    // The reply goes into the error file, one block long.
    const exchange::ExchangeSteps steps{.replyFile = exchange::ReplyFile::Error, .replyBlocks = 1};
    return exchange::RunExchange(host_, std::span(&command, 1), steps, [this](std::span<const std::uint8_t, 128> reply) {
        // Only the two exact error values are told; any other status, success included, shows
        // nothing.
        const std::uint32_t status = link::GetLe32(reply, 124);
        if (status == battery_word::kFlashWriteError) host_.ShowMessageText(table_.flashWriteError, 0, 0);
        else if (status == battery_word::kBadDataError) host_.ShowMessageText(table_.badDataError, 0, 0);
    });
}

}  // namespace qorvel::factory
