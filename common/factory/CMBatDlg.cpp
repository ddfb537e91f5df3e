/*
 * Runs single test commands against the device from the module's console table. The MBat list
 * sends the table's mbatCode with the selected test's index. A fixture command's table row says
 * where each of its four words comes from: BuildWords builds the words, SendTestCommand packs them
 * into the host's shared test block and runs one exchange, and FormatResult turns reply bytes into
 * the value text. The m_n* and m_str* members carry the selections and texts between the controls
 * and this logic through UpdateData. Without a window, or with a silent host,
 * ExecuteFixtureCommand sets those members directly.
 */
#include "common/factory/CMBatDlg.h"

#include "common/exchange/CommandExchange.h"
#include "common/link/ByteOrder.h"
#include "platform/ui/MessageBox.h"

#include <algorithm>
#include <cstdio>

namespace qorvel::factory {

using namespace platform::ui;

// Only the caption comes from the table; every module gets the same control layout.
DialogTemplate TestConsoleTemplate(const TestConsoleTable& table) {
    DialogTemplate t;
    t.id = CMBatDlg::IDD;
    t.caption = std::string(table.dialogCaption);
    // The value runs the dialog's whole width below the two lists: a result of several fields
    // (the flash sector test's is 83 characters) is read there whole.
    t.cx = 340;
    t.cy = 240;
    t.controls = {
        {IDC_STATIC, ControlKind::GroupBox, "MBat Commands", 0, 7, 7, 160, 174},
        {IDC_STATIC, ControlKind::Static, "To execute a command, double click on an item", 0, 14, 19, 146, 16},
        {IDC_STATIC, ControlKind::Static, "or simply move the highlight", 0, 14, 36, 146, 8},
        {CMBatDlg::IDC_MBAT_LIST, ControlKind::ListBox, "", 0, 14, 47, 146, 127},
        {IDC_STATIC, ControlKind::GroupBox, "Auto Test Fixture Commands", 0, 173, 7, 160, 174},
        {CMBatDlg::IDC_ATF_LIST, ControlKind::ListBox, "", 0, 180, 19, 146, 72},
        {CMBatDlg::IDC_ARGUMENT_LIST, ControlKind::ListBox, "", 0, 180, 95, 146, 79},
        {CMBatDlg::IDC_DATA_CAPTION, ControlKind::Static, "data", 0, 7, 187, 326, 10},
        {CMBatDlg::IDC_VALUE, ControlKind::Edit, "", 0, 7, 198, 326, 12},
        {CMBatDlg::IDC_ATF_EXECUTE, ControlKind::PushButton, "&ATF Execute", 0, 7, 219, 70, 14},
        {IDOK, ControlKind::DefPushButton, "OK", 0, 226, 219, 50, 14},
        {IDCANCEL, ControlKind::PushButton, "Cancel", 0, 283, 219, 50, 14},
    };
    return t;
}

CMBatDlg::CMBatDlg(FactoryHost& host, Dialog* parent)
    : Dialog(TestConsoleTemplate(host.ConsoleTable()), parent), host_(host), table_(host.ConsoleTable()) {
    auto& remembered = host_.ConsoleState().lastArgument;
    // Gives each fixture command a remembered argument slot filled with 0, so OnSelChangeAtfList
    // can index by m_nFixtureCommand. The vector only grows, so a longer one keeps its extra
    // entries.
    if (remembered.size() < table_.fixtureCommands.size()) remembered.resize(table_.fixtureCommands.size(), 0);
    Bind(IDC_MBAT_LIST, Notify::SelChange, [this] { OnSelChangeMbatList(); });
    Bind(IDC_MBAT_LIST, Notify::DblClk, [this] { OnDblClkMbatList(); });
    Bind(IDC_ATF_LIST, Notify::SelChange, [this] { OnSelChangeAtfList(); });
    Bind(IDC_ATF_EXECUTE, Notify::Clicked, [this] { OnAtfExecute(); });
}

bool CMBatDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    // Pushes the initial -1 selections into the controls before the lists are filled.
    UpdateData(false);
    for (const MbatTest& test : table_.mbatTests) AddString(IDC_MBAT_LIST, test.name);
    for (const FixtureCommand& command : table_.fixtureCommands) AddString(IDC_ATF_LIST, command.name);
    auto& remembered = host_.ConsoleState().lastArgument;
    // Each time the dialog opens, the first fixture command's remembered argument goes back to
    // index 0.
    if (!remembered.empty()) remembered[0] = 0;
    return true;
}

bool CMBatDlg::UpdateData(bool saveAndValidate) {
    // Without a window the members are left as they are, so the automation path keeps the indices
    // it set.
    if (!HasWindow()) return true;
    if (saveAndValidate) {
        m_strDataCaption = GetDlgItemText(IDC_DATA_CAPTION);
        m_nMbatTest = GetCurSel(IDC_MBAT_LIST);
        m_nFixtureCommand = GetCurSel(IDC_ATF_LIST);
        m_nArgument = GetCurSel(IDC_ARGUMENT_LIST);
        m_strValue = GetDlgItemText(IDC_VALUE);
    } else {
        SetDlgItemText(IDC_DATA_CAPTION, m_strDataCaption);
        SetCurSel(IDC_MBAT_LIST, m_nMbatTest);
        SetCurSel(IDC_ATF_LIST, m_nFixtureCommand);
        SetCurSel(IDC_ARGUMENT_LIST, m_nArgument);
        SetDlgItemText(IDC_VALUE, m_strValue);
    }
    return true;
}

void CMBatDlg::OnSelChangeMbatList() { RunSelectedMbatTest(); }
void CMBatDlg::OnDblClkMbatList() { RunSelectedMbatTest(); }

void CMBatDlg::RunSelectedMbatTest() {
    // Reads the list's live selection rather than m_nMbatTest; a negative index means nothing is
    // selected and nothing is sent.
    const int test = GetCurSel(IDC_MBAT_LIST);
    if (test < 0) return;
    // An index past the table or a test marked unsupported gets the table's message and sends
    // nothing. Otherwise test index 2, for example, goes out as words (2, 0, 0, 0).
    if (test >= static_cast<int>(table_.mbatTests.size()) || !table_.mbatTests[static_cast<std::size_t>(test)].supported) {
        exchange::Show(host_, table_.testNotSupported);
        return;
    }
    SendTestCommand(table_.mbatCode, test, 0, 0, 0);  // the reply is not examined
}

const FixtureCommand* CMBatDlg::SelectedCommand() const {
    // Follows m_nFixtureCommand, not the control, so callers must first run UpdateData(true) or
    // set the member themselves.
    if (m_nFixtureCommand < 0 || m_nFixtureCommand >= static_cast<int>(table_.fixtureCommands.size())) return nullptr;
    return &table_.fixtureCommands[static_cast<std::size_t>(m_nFixtureCommand)];
}

void CMBatDlg::OnSelChangeAtfList() {
    auto& remembered = host_.ConsoleState().lastArgument;
    const int argument = GetCurSel(IDC_ARGUMENT_LIST);
    // At this point m_nFixtureCommand and the argument list still belong to the previously
    // selected command, so its argument choice is stored under its own slot. Moving this after
    // UpdateData(true) would store the choice under the new command instead.
    if (SelectedCommand() && argument != -1) remembered[static_cast<std::size_t>(m_nFixtureCommand)] = argument;

    // Takes in the new command index; m_nArgument keeps the old list's selection, which
    // UpdateData(false) below re-applies to the refilled list.
    UpdateData(true);
    ResetContent(IDC_ARGUMENT_LIST);
    const FixtureCommand* command = SelectedCommand();
    if (command)
        for (std::string_view text : command->arguments) AddString(IDC_ARGUMENT_LIST, text);
    m_strValue.clear();
    // No command selected leaves the caption empty.
    m_strDataCaption = command ? exchange::TextOf(host_, command->caption) : std::string();
    UpdateData(false);

    if (command && !command->arguments.empty()) {
        // A command that does not remember keeps the index the previous selection gives it.
        if (command->remembersArgument)
            SetCurSel(IDC_ARGUMENT_LIST, remembered[static_cast<std::size_t>(m_nFixtureCommand)]);
        EnableDlgItem(IDC_ARGUMENT_LIST, true);
    } else {
        EnableDlgItem(IDC_ARGUMENT_LIST, false);
    }
}

std::string CMBatDlg::ExecuteFixtureCommand(int fixtureCommand, int argumentIndex) {
    // These indices hold only when the host is silent or there is no window; otherwise
    // OnAtfExecute's UpdateData(true) replaces them with the controls' selections. A refused
    // command returns the value text unchanged.
    m_nFixtureCommand = fixtureCommand;
    m_nArgument = argumentIndex;
    OnAtfExecute();
    return m_strValue;
}

void CMBatDlg::OnAtfExecute() {
    // In silent mode no control is read or touched.
    const bool silent = host_.IsSilent();
    if (!silent) UpdateData(true);
    const FixtureCommand* command = SelectedCommand();
    if (!command) {
        exchange::Show(host_, table_.noCommandSelected);
        return;
    }
    if (!silent) EnableDlgItem(IDC_ATF_EXECUTE, false);
    if (const auto words = BuildWords(*command)) {
        // Empties the old value and shows it empty before the exchange starts.
        if (command->clearsValueFirst) {
            m_strValue.clear();
            if (!silent) UpdateData(false);
        }
        const auto block = SendTestCommand(command->code, (*words)[0], (*words)[1], (*words)[2], (*words)[3]);
        // A reply that did not arrive shows no value: none of an earlier command's may stand.
        if (command->result.kind != ResultKind::None)
            m_strValue = replyReceived_ ? FormatResult(*command, block) : std::string();
        if (!silent) UpdateData(false);
    }
    if (!silent) EnableDlgItem(IDC_ATF_EXECUTE, true);
}

std::optional<std::array<int, 4>> CMBatDlg::BuildWords(const FixtureCommand& command) {
    // The value edit's own text where the command reads it, and it exists.
    const std::string value =
        command.valueFromEdit && !host_.IsSilent() && HasWindow() ? GetDlgItemText(IDC_VALUE) : m_strValue;
    // The length check comes before any word is built. The first word that fails shows its message
    // and refuses the whole command, so nothing is sent.
    if (static_cast<int>(value.size()) < command.minimumValueLength) {
        exchange::Show(host_, command.valueTooShort);
        return std::nullopt;
    }
    std::array<int, 4> words{};
    for (std::size_t i = 0; i < words.size(); ++i) {
        const Word& word = command.words[i];
        switch (word.source) {
        case WordSource::Zero:
            break;
        case WordSource::Constant:
            words[i] = word.value;
            break;
        case WordSource::Argument:
            if (m_nArgument < 0 || m_nArgument >= static_cast<int>(command.arguments.size())) {
                exchange::Show(host_, table_.noArgumentSelected);
                return std::nullopt;
            }
            // For example, argument index 2 with value 1 sends 3.
            words[i] = m_nArgument + word.value;
            break;
        case WordSource::ArgumentValue: {
            const int columns = std::max(command.argumentColumns, 1);
            // argumentValues is read as rows of `columns` values, and a partial last row is
            // dropped. With 2 columns and 6 values there are 3 rows; argument 1 with word value 1
            // takes entry 1*2+1 = 3. Using at least one column avoids a division by zero.
            const int rows = static_cast<int>(command.argumentValues.size()) / columns;
            if (m_nArgument < 0 || m_nArgument >= rows || word.value < 0 || word.value >= columns) {
                exchange::Show(host_, command.unknownArgument);
                return std::nullopt;
            }
            words[i] = command.argumentValues[static_cast<std::size_t>(m_nArgument * columns + word.value)];
            break;
        }
        case WordSource::HexValue: {
            // The word goes to the device's hardware as it is: a value that is no number is
            // refused rather than sent as 0.
            const auto hex = ReadHex16(value);
            if (!hex) {
                exchange::Show(host_, table_.invalidHexValue);
                return std::nullopt;
            }
            words[i] = *hex;
            break;
        }
        case WordSource::DecimalWord: {
            const auto number = ReadDecimal16(value);
            if (!number) {
                exchange::Show(host_, table_.invalidDecimalValue);
                return std::nullopt;
            }
            words[i] = *number;
            break;
        }
        case WordSource::ValueCharacters: {
            // Word value k takes text bytes 2k and 2k+1, the first in the low byte; bytes past the
            // end count as 0. For example, "ABC" with k = 1 gives 0x0043.
            const std::size_t first = 2 * static_cast<std::size_t>(word.value);
            auto at = [&value](std::size_t n) { return n < value.size() ? static_cast<std::uint8_t>(value[n]) : 0; };
            words[i] = at(first) | at(first + 1) << 8;
            break;
        }
        }
    }
    return words;
}

std::string CMBatDlg::FormatResult(const FixtureCommand& command, std::span<const std::uint8_t, 512> block) const {
    const Result& result = command.result;
    if (result.kind == ResultKind::Fields) {
        std::string out;
        for (const ResultField& field : result.fields) {
            // A field reaching past the first 128 bytes empties the whole result, not just that
            // field.
            if (field.offset < 0 || field.offset + field.size > 128) return {};
            const auto at = static_cast<std::size_t>(field.offset);
            const unsigned value = field.size == 4 ? link::GetLe32(block, at) : link::GetLe16(block, at);
            char text[16];
            // Gives lower-case hex, zero-padded to at least `digits`; for example, bytes 34 12 at
            // the field's offset with 4 digits give "1234" after the label.
            std::snprintf(text, sizeof text, "%0*x", field.digits, value);
            out += field.label;
            out += text;
        }
        return out;
    }
    // For example, offset 10 with argument index 3 reads the word at byte 16.
    const int offset = result.offset + (result.byArgument ? 2 * m_nArgument : 0);
    const int size = result.kind == ResultKind::Word ? 2 : 1;
    // Only the reply's 128 bytes hold values.
    if (offset < 0 || offset + size > 128) return {};
    const unsigned value = result.kind == ResultKind::Word ? link::GetLe16(block, static_cast<std::size_t>(offset))
                                                            : block[static_cast<std::size_t>(offset)];
    char text[16];
    std::snprintf(text, sizeof text, "%0*x", result.digits, value);
    return text;
}

std::span<const std::uint8_t, 512> CMBatDlg::SendTestCommand(int code, int w1, int w2, int w3, int w4) {
    auto& block = host_.ConsoleState().testBlock;
    // Zeroing the block first means no byte of a previous command or reply survives into this one.
    block.fill(0);
    const auto byte = [](int v) { return static_cast<std::uint8_t>(v); };
    const auto word = [](int v) { return static_cast<std::uint16_t>(v); };
    block[0] = byte(code);
    // Everything is little-endian after the code byte. The byte-layout code sends w1 as one byte
    // at 1 and words at 2, 4 and 6. Any other code sends four words at 1, 3, 5 and 7, so code 0x10
    // with w1 0x1234 starts 10 34 12. Values are cut to 8 or 16 bits.
    if (block[0] == kByteLayoutCode) {
        block[1] = byte(w1);
        link::PutLe16(block, 2, word(w2));
        link::PutLe16(block, 4, word(w3));
        link::PutLe16(block, 6, word(w4));
    } else {
        link::PutLe16(block, 1, word(w1));
        link::PutLe16(block, 3, word(w2));
        link::PutLe16(block, 5, word(w3));
        link::PutLe16(block, 7, word(w4));
    }
    exchange::Block command{};
    // Only the first command.size() bytes of the 512-byte test block go out as the command.
    std::copy_n(block.begin(), command.size(), command.begin());

    const bool silent = host_.IsSilent();
    if (!silent) EnableDlgItem(IDC_ATF_EXECUTE, false);
    // One command block goes out, and one reply block is read through the error file into the
    // start of the test block.
    const exchange::ExchangeSteps steps{.replyFile = exchange::ReplyFile::Error, .replyBlocks = 1};
    const auto outcome = exchange::RunExchange(host_, std::span(&command, 1), steps,
                                               [&block](std::span<const std::uint8_t, 128> reply) {
                                                   std::copy(reply.begin(), reply.end(), block.begin());
                                               });
    replyWhole_ = outcome == exchange::ExchangeOutcome::Replied;
    // A short reply still counts as received, so its header values are shown even though
    // ReplyWhole is false.
    replyReceived_ = replyWhole_ || outcome == exchange::ExchangeOutcome::ShortReply;
    if (replyReceived_) {
        // Values stand in the reply header whenever it echoes the code.
        const auto header = host_.ReplyHeader();
        // The header is used only when it covers a whole command block and its first byte matches
        // the code sent.
        if (header.size() >= command.size() && header[0] == command[0])
            std::copy_n(header.begin(), command.size(), block.begin());
    }
    if (!silent) EnableDlgItem(IDC_ATF_EXECUTE, true);
    // The span refers to the host's buffer: it outlives the dialog but is overwritten by the next
    // SendTestCommand.
    return block;
}

std::optional<std::uint16_t> CMBatDlg::ReadHex16(std::string_view text) {
    // Allowing at most four digits keeps the result within 16 bits; for example, "1aF" gives
    // 0x1AF.
    if (text.empty() || text.size() > 4) return std::nullopt;
    std::uint16_t value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else return std::nullopt;
        value = static_cast<std::uint16_t>(value << 4 | digit);
    }
    return value;
}

// An invalid text and "0" both give 0; callers that must tell them apart use ReadHex16.
std::uint16_t CMBatDlg::ParseHex16(std::string_view text) { return ReadHex16(text).value_or(0); }

std::optional<std::uint16_t> CMBatDlg::ReadDecimal16(std::string_view text) {
    // No sign or spaces are accepted: "000042" gives 42, while "65536" is refused at its last
    // digit.
    if (text.empty()) return std::nullopt;
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > 0xFFFF) return std::nullopt;  // also keeps a long text from overflowing
    }
    return static_cast<std::uint16_t>(value);
}

}  // namespace qorvel::factory
