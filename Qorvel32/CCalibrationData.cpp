/*
 * Moves the AED's five 16-bit calibration values between the dialog's edits, the device and a
 * five-line calibration file. Get sends one command block and takes the values from the two-block
 * reply. Set sends the command and the packed values, then compares the values the AED sends back
 * with those it sent to choose each group's status text. UpdateData is the only path between the
 * members and the edits, and Set saves the edits before anything is sent. RunFromFile chains these
 * into get-then-store or load-then-set; a silent host skips the status lines and logs differences
 * instead.
 */
#include "Qorvel32/CCalibrationData.h"

#include "Qorvel32/CalibrationFile.h"
#include "Qorvel32/ModuleCommandHost.h"
#include "Qorvel32/data/MainDialogData.h"
#include "common/exchange/ExchangeHost.h"
#include "common/exchange/MessageRef.h"
#include "common/identifiers/IdentifierHost.h"
#include "common/link/LinkSetupStrings.h"
#include "platform/doc/File.h"
#include "platform/ui/MessageBox.h"

#include <cstdio>

namespace qorvel32 {

using namespace platform::ui;
namespace exchange = qorvel::exchange;

namespace {

// Text ids loaded through host_.LoadText. The status-line ids are chosen by
// CalibrationLinesAfterGet and CalibrationLinesAfterSet; MSG_STORAGE_FAILED takes the hex status
// word as its first insert.
enum : unsigned {
    TXT_BATTERY_ACCEPTED = 6733,
    TXT_BATTERY_NOT_ACCEPTED = 6734,
    TXT_BATTERY_NOT_RECEIVED = 6735,
    TXT_BIPHASIC_ACCEPTED = 6736,
    TXT_BIPHASIC_NOT_ACCEPTED = 6737,
    TXT_BIPHASIC_NOT_RECEIVED = 6738,
    TXT_BATTERY_RECEIVED = 6739,
    TXT_BIPHASIC_RECEIVED = 6740,
    TXT_BATTERY_MISMATCH = 6742,
    TXT_BIPHASIC_MISMATCH = 6743,
    MSG_STORAGE_FAILED = 8082,
};

// Texts holding %1 or %2 are filled by exchange::FormatInserts; the two line messages take the
// line number that Serialize returned.
constexpr std::string_view kCannotWriteFile = "Failed to open specified file to write";
constexpr std::string_view kCannotReadFile = "Failed to open specified calibration file to read";
constexpr std::string_view kLineWithoutValue =
    "Line %1 of the calibration file does not hold a value from -32768 to 32767.\nNothing was sent.";
constexpr std::string_view kLineTooMany =
    "The calibration file goes on after its last line: line %1 is one too many.\nNothing was sent.";
constexpr std::string_view kNotWrittenWhole = "%1 was not written whole: %2.";
constexpr std::string_view kStoredOtherValues =
    "The calibration data stored in the AED does NOT MATCH the values sent.\nSent: %1\nStored: %2";
constexpr std::string_view kNotAValue = "Please enter an integer between -32768 and 32767.";

// A line of the calibration file is never longer than this; a longer one holds no value.
constexpr std::size_t kLineLimit = 256;

// Each value's edit, in the members' order.
constexpr int kEdits[kCalibrationValueCount] = {
    CCalibrationData::IDC_OPERATION_WEIGHT, CCalibrationData::IDC_SHOCK_CHARGES_WEIGHT,
    CCalibrationData::IDC_STANDBY_DAYS_WEIGHT, CCalibrationData::IDC_PHASE1_CAPACITANCE,
    CCalibrationData::IDC_ECG_ADC_OFFSET};

// The battery group counts as present only when its three weights sum to non-zero, so weights 5,
// -5 and 0 read as absent. The int16 values are added as int, so the sum cannot overflow.
int BatterySum(const CalibrationValues& v) { return v[kOperationWeight] + v[kShockChargesWeight] + v[kStandbyDaysWeight]; }

// Space-separated decimals, for example {1, 2, 3, 4, -5} becomes "1 2 3 4 -5"; used only for the
// silent set's log message.
std::string ValuesText(const CalibrationValues& values) {
    std::string text;
    for (std::int16_t value : values) {
        if (!text.empty()) text += ' ';
        text += std::to_string(value);
    }
    return text;
}

}  // namespace

// After a get, the biphasic group also goes by a sum: capacitance 10 with offset -10 reads as not
// received.
std::pair<unsigned, unsigned> CalibrationLinesAfterGet(const CalibrationValues& v) {
    return {BatterySum(v) != 0 ? TXT_BATTERY_RECEIVED : TXT_BATTERY_NOT_RECEIVED,
            v[kPhase1Capacitance] + v[kEcgAdcOffset] != 0 ? TXT_BIPHASIC_RECEIVED : TXT_BIPHASIC_NOT_RECEIVED};
}

// After a set, the battery group is "not accepted" when the weights it got back sum to zero. The
// biphasic group looks only at capacitance, so an echo of capacitance 0 with offset 3 is "not
// accepted". Otherwise any difference from what was sent gives the mismatch text; for example,
// sending 47 and 3 and getting back 47 and 0 is a mismatch.
std::pair<unsigned, unsigned> CalibrationLinesAfterSet(const CalibrationValues& sent, const CalibrationValues& got) {
    unsigned battery = TXT_BATTERY_NOT_ACCEPTED;
    if (BatterySum(got) != 0) {
        const bool same = got[kOperationWeight] == sent[kOperationWeight] &&
                          got[kShockChargesWeight] == sent[kShockChargesWeight] &&
                          got[kStandbyDaysWeight] == sent[kStandbyDaysWeight];
        battery = same ? TXT_BATTERY_ACCEPTED : TXT_BATTERY_MISMATCH;
    }
    unsigned biphasic = TXT_BIPHASIC_NOT_ACCEPTED;
    if (got[kPhase1Capacitance] != 0) {
        const bool same = got[kPhase1Capacitance] == sent[kPhase1Capacitance] && got[kEcgAdcOffset] == sent[kEcgAdcOffset];
        biphasic = same ? TXT_BIPHASIC_ACCEPTED : TXT_BIPHASIC_MISMATCH;
    }
    return {battery, biphasic};
}

// The two status statics have no text here; OnInitDialog hides them until a Get or Set fills them.
DialogTemplate CalibrationDataTemplate() {
    using D = CCalibrationData;
    DialogTemplate t;
    t.id = D::IDD;
    t.caption = "Calibration Data";
    t.cx = 260;
    t.cy = 200;
    t.controls = {
        {D::IDC_BATTERY_GROUP, ControlKind::GroupBox, "Battery Data", 0, 7, 7, 246, 94},
        {D::IDC_COEFFICIENTS_CAPTION, ControlKind::Static, "Life Computation Coefficients:", 0, 14, 18, 150, 8},
        {IDC_STATIC, ControlKind::Static, "Minutes of &Operation Weight", 0, 14, 32, 150, 8},
        {D::IDC_OPERATION_WEIGHT, ControlKind::Edit, "", 0, 170, 30, 70, 12},
        {IDC_STATIC, ControlKind::Static, "Shock/&Charges Weight", 0, 14, 48, 150, 8},
        {D::IDC_SHOCK_CHARGES_WEIGHT, ControlKind::Edit, "", 0, 170, 46, 70, 12},
        {IDC_STATIC, ControlKind::Static, "&Standby Days Weight", 0, 14, 64, 150, 8},
        {D::IDC_STANDBY_DAYS_WEIGHT, ControlKind::Edit, "", 0, 170, 62, 70, 12},
        {D::IDC_BATTERY_STATUS, ControlKind::Static, "", SS_CENTER, 14, 78, 232, 18},
        {D::IDC_BIPHASIC_GROUP, ControlKind::GroupBox, "Biphasic Calibration Data", 0, 7, 106, 246, 66},
        {IDC_STATIC, ControlKind::Static, "Phase &1 Measured Capacitance (uf)", 0, 14, 119, 150, 8},
        {D::IDC_PHASE1_CAPACITANCE, ControlKind::Edit, "", 0, 170, 117, 70, 12},
        {IDC_STATIC, ControlKind::Static, "ECG ADC Offset", 0, 14, 135, 150, 8},
        {D::IDC_ECG_ADC_OFFSET, ControlKind::Edit, "", 0, 170, 133, 70, 12},
        {D::IDC_BIPHASIC_STATUS, ControlKind::Static, "", SS_CENTER, 14, 149, 232, 18},
        {D::IDC_SET, ControlKind::DefPushButton, "&Set", 0, 7, 180, 50, 14},
        {D::IDC_GET, ControlKind::PushButton, "&Get", 0, 62, 180, 50, 14},
        {IDOK, ControlKind::PushButton, "&Done", 0, 203, 180, 50, 14},
    };
    return t;
}

// host_ is bound once, at construction, to the module's command host, which both the buttons and
// the window-less automation path use.
CCalibrationData::CCalibrationData(Dialog* parent) : Dialog(CalibrationDataTemplate(), parent), host_(CommandHost()) {
    Bind(IDC_SET, Notify::Clicked, [this] { OnSet(); });
    Bind(IDC_GET, Notify::Clicked, [this] { OnGet(); });
    // Once the user works on a group's values, its line no longer speaks of them.
    for (int id : {IDC_SHOCK_CHARGES_WEIGHT, IDC_OPERATION_WEIGHT, IDC_STANDBY_DAYS_WEIGHT})
        Bind(id, Notify::SetFocus, [this] { ShowDlgItem(IDC_BATTERY_STATUS, false); });
    for (int id : {IDC_PHASE1_CAPACITANCE, IDC_ECG_ADC_OFFSET})
        Bind(id, Notify::SetFocus, [this] { ShowDlgItem(IDC_BIPHASIC_STATUS, false); });
}

// The base class is initialised first so that the edits exist before the members are written into
// them.
bool CCalibrationData::OnInitDialog() {
    Dialog::OnInitDialog();
    UpdateData(false);
    ShowDlgItem(IDC_BATTERY_STATUS, false);
    ShowDlgItem(IDC_BIPHASIC_STATUS, false);
    return true;
}

// Without a window this returns true and leaves m_values alone, which is why window-less callers
// set m_values directly. Saving parses into a temporary, so a bad fourth edit leaves all five
// members as they were; focus goes to the first edit that fails.
bool CCalibrationData::UpdateData(bool saveAndValidate) {
    if (!HasWindow()) return true;
    if (!saveAndValidate) {
        for (std::size_t i = 0; i < m_values.size(); ++i) SetDlgItemText(kEdits[i], std::to_string(m_values[i]));
        return true;
    }
    CalibrationValues values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto value = ParseCalibrationValue(GetDlgItemText(kEdits[i]));
        if (!value) {
            host_.ShowMessageText(kNotAValue, MB_ICONEXCLAMATION, 0);
            SelectEditText(kEdits[i]);
            SetFocusTo(kEdits[i]);
            return false;
        }
        values[i] = *value;
    }
    m_values = values;
    return true;
}

// Loads the text by id, then shows the line, which may have been hidden by a focus handler or by
// OnInitDialog.
void CCalibrationData::SetStatusLine(int id, unsigned textId) {
    SetDlgItemText(id, host_.LoadText(textId));
    ShowDlgItem(id, true);
}

void CCalibrationData::OnGet() { GetFromDevice(); }

void CCalibrationData::OnSet() { SetInDevice(); }

// Both lines are blanked before the exchange, so a failed exchange leaves empty lines rather than
// stale ones. The members are updated from a reply even in silent mode, and the result is true
// only for ExchangeOutcome::Replied.
bool CCalibrationData::GetFromDevice() {
    const bool silent = host_.IsSilent();
    if (!silent) {
        for (int line : {IDC_BATTERY_STATUS, IDC_BIPHASIC_STATUS}) {
            SetDlgItemText(line, "");
            ShowDlgItem(line, true);
        }
    }
    // One zeroed 128-byte block with only the command byte set.
    exchange::Block command{};
    command[0] = CMD_GET_CALIBRATION;
    const exchange::ExchangeSteps steps{
        .renegotiate = 0,
        .commandProtocolOnly = true,
        .sendingText = qorvel::link::TXT_SENDING_COMMAND,
        .receivingText = qorvel::identifiers::TXT_RECEIVING_INFORMATION,
        .replyFile = exchange::ReplyFile::Parameter,
        .replyBlocks = 2,
        .completeMeterBeforeReply = true,
    };
    // The callback runs only when a reply arrives; the silent check inside it keeps the
    // window-less path off the controls.
    const auto outcome = exchange::RunExchange(host_, std::span(&command, 1), steps, [&](std::span<const std::uint8_t, 128> reply) {
        m_values = CalibrationValuesOf(reply);
        if (silent) return;
        UpdateData(false);
        const auto [battery, biphasic] = CalibrationLinesAfterGet(m_values);
        SetStatusLine(IDC_BATTERY_STATUS, battery);
        SetStatusLine(IDC_BIPHASIC_STATUS, biphasic);
    });
    return outcome == exchange::ExchangeOutcome::Replied;
}

// The result is true only when the AED answered with a zero status word and all five values equal
// to those sent.
bool CCalibrationData::SetInDevice() {
    // An edit that holds no value sends nothing.
    if (!UpdateData(true)) return false;
    const bool silent = host_.IsSilent();
    if (!silent) {
        // Until a verified answer replaces it, the battery line says the data was not taken.
        SetDlgItemText(IDC_BIPHASIC_STATUS, "");
        SetStatusLine(IDC_BATTERY_STATUS, TXT_BATTERY_NOT_ACCEPTED);
        ShowDlgItem(IDC_BIPHASIC_STATUS, false);
    }
    // Copied before the exchange because the reply callback overwrites m_values with the values
    // the AED returned.
    const CalibrationValues sent = m_values;
    // The first block carries the command and the second carries the packed values.
    std::array<exchange::Block, 2> blocks{};
    blocks[0][0] = CMD_SET_CALIBRATION;
    blocks[1] = CalibrationBlock(sent);
    const exchange::ExchangeSteps steps{
        .renegotiate = 0,
        .commandProtocolOnly = true,
        .sendingText = qorvel::link::TXT_SENDING_COMMAND,
        .receivingText = exchange::TXT_RECEIVING_VERIFICATION,
        .replyFile = exchange::ReplyFile::Error,
        .replyBlocks = 2,
    };
    // stored stays false unless a reply with a zero status word arrives.
    bool stored = false;
    // Only a reply this exchange received is judged; a failed transfer has been reported by the
    // link, and the set then counts as failed.
    exchange::RunExchange(host_, blocks, steps, [&](std::span<const std::uint8_t, 128> reply) {
        const CalibrationValues returned = CalibrationValuesOf(reply);
        m_values = returned;
        UpdateData(false);
        // A non-zero status word is shown as eight hex digits (42 becomes 0x0000002A), and both
        // status lines are hidden because neither can be judged.
        if (const std::uint32_t status = CalibrationStatus(reply); status != 0) {
            char word[16];
            std::snprintf(word, sizeof word, "0x%08X", status);
            host_.ShowMessageText(exchange::FormatInserts(host_.LoadText(MSG_STORAGE_FAILED), word, ""), 0, 0);
            if (!silent) {
                ShowDlgItem(IDC_BATTERY_STATUS, false);
                ShowDlgItem(IDC_BIPHASIC_STATUS, false);
            }
            return;
        }
        // The whole-array comparison decides the result, while the status lines below judge each
        // group on its own.
        stored = returned == sent;
        if (silent) {
            // Without the status lines the difference goes to the message routine (the log).
            if (!stored)
                host_.ShowMessageText(
                    exchange::FormatInserts(kStoredOtherValues, ValuesText(sent), ValuesText(returned)), 0, 0);
            return;
        }
        const auto [battery, biphasic] = CalibrationLinesAfterSet(sent, returned);
        SetStatusLine(IDC_BATTERY_STATUS, battery);
        SetStatusLine(IDC_BIPHASIC_STATUS, biphasic);
    });
    return stored;
}

// Storing always returns 0 whatever the archive did; RunFromFile checks archive.Failed() itself.
int CCalibrationData::Serialize(platform::Archive& archive) {
    if (archive.IsStoring()) {
        archive.WriteString(CalibrationFileText(m_values));
        return 0;
    }
    CalibrationValues values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        // A line longer than kLineLimit is marked truncated and counts as holding no value. For
        // example, failing on the third line returns 3 before later lines are read.
        const auto line = archive.ReadString(kLineLimit);
        const auto value = line && !archive.LastLineTruncated() ? CalibrationLineValue(*line) : std::nullopt;
        if (!value) return static_cast<int>(i) + 1;
        values[i] = *value;
    }
    // A file that goes on is not one this module wrote (two files run together, say).
    if (archive.ReadString(0)) return static_cast<int>(values.size()) + 1;
    m_values = values;
    return 0;
}

int CCalibrationData::RunFromFile(const std::string& path, int mode) {
    platform::File file;
    if (mode == kModeGetToFile) {
        // A get that failed leaves no file: zeros written in its place would be stored into the
        // AED by the next set from the file.
        if (!GetFromDevice()) return 0;
        // The user's name for the file is followed through its links.
        if (!file.Open(path, platform::File::ModeWrite | platform::File::ModeCreate | platform::File::ModeNamed)) {
            host_.ShowMessageText(kCannotWriteFile, 0, 0);
            return 0;
        }
        // Serialize with a storing archive writes all five values in a single string.
        platform::Archive archive(file, platform::Archive::Store);
        Serialize(archive);
        // A file that did not take its five lines whole (a full disk) is no copy of the values.
        const bool written = !archive.Failed() && file.Flush();
        // Close runs even when the write failed, because it is the left operand and is evaluated
        // first.
        if (!file.Close() || !written) {
            host_.ShowMessageText(exchange::FormatInserts(kNotWrittenWhole, path, file.ErrorText()), 0, 0);
            return 0;
        }
        return 1;
    }
    if (mode == kModeSetFromFile) {
        if (!file.Open(path, platform::File::ModeRead | platform::File::ModeNamed)) {
            host_.ShowMessageText(kCannotReadFile, 0, 0);
            return 0;
        }
        platform::Archive archive(file, platform::Archive::Load);
        const int badLine = Serialize(archive);
        // The file is closed before any message is shown or anything is sent.
        file.Close();
        if (badLine != 0) {
            const std::string_view text = badLine > static_cast<int>(kCalibrationValueCount) ? kLineTooMany : kLineWithoutValue;
            host_.ShowMessageText(exchange::FormatInserts(text, std::to_string(badLine), ""), 0, 0);
            return 0;
        }
        // OnSet reaches SetInDevice, whose UpdateData(true) is a no-op without a window, so the
        // loaded values are what gets sent. The answer is 1 whatever the AED then did.
        OnSet();
        return 1;
    }
    // Any other mode touches neither the device nor the file.
    return 1;
}

// The start values are narrowed to 16 bits before OnInitDialog writes them into the edits.
int RunCalibrationDlg(Dialog* parent, const CalibrationStart& start) {
    CCalibrationData dialog(parent);
    dialog.m_values[kOperationWeight] = static_cast<std::int16_t>(start.minutesOfOperationWeight);
    dialog.m_values[kShockChargesWeight] = static_cast<std::int16_t>(start.shockChargesWeight);
    dialog.m_values[kStandbyDaysWeight] = static_cast<std::int16_t>(start.standbyDaysWeight);
    dialog.m_values[kPhase1Capacitance] = static_cast<std::int16_t>(start.phase1MeasuredCapacitance);
    dialog.m_values[kEcgAdcOffset] = static_cast<std::int16_t>(start.ecgAdcOffset);
    return dialog.DoModal();
}

}  // namespace qorvel32
