// The shared command dialogs driven by a second module's tables, as the earlier-generation module
// will drive them: eleven battery modes and two battery types, a console whose messages are
// texts of its own and whose sub-test index is sent unchanged, and a shorter user text. The
// exchange goes through the current module's link to the simulated AED.
#include "Qorvel10/ModuleCommandHost.h"
#include "common/factory/BatteryWords.h"
#include "common/factory/CBatterySettingDlg.h"
#include "common/factory/CMBatDlg.h"
#include "common/identifiers/CUserInfo.h"
#include "tests/command_dialogs/ModuleDevice.h"

#include <QLineEdit>

namespace {

using namespace qorvel::factory;
using qorvel::identifiers::IdentifierSettings;
using qvtest::ModuleDevice;
namespace word = battery_word;

// Eleven modes; the dialog's mode index picks the battery word by position in this table, so index
// 5 sends kFixtureTest, index 6 sends kNormal, and index 11, one past the end, sends nothing and
// shows the nonspecified-request text.
constexpr BatteryMode kModes[] = {
    {"Reset 3 Year", word::kReset3Year},
    {"Reset 1 Year", word::kReset1Year},
    {"Burn In", word::kBurnIn},
    {"Manufacturing Burn In", word::kManufacturingBurnIn},
    {"MBAT", word::kMbat},
    {"Fixture Test ( Formerly Auto Test )", word::kFixtureTest},
    {"Normal", word::kNormal, true},
    {"30 Min Monthly SelfTest", word::kMonthlySelfTest30Min},
    {"30 Sec SelfTest", word::kSelfTest30Sec},
    {"Factory Test ( Closed box test )", word::kFactoryTest},
    {"MFG 30 Sec SelfTest", word::kMfgSelfTest30Sec},
};
constexpr BatteryType kTypes[] = {{"Standard (1 yr)", 1}, {"Extended Life (3 yrs)", 0}};

// startMode 6 selects "Normal" and startType 1 selects "Extended Life" when the dialog opens. With
// lotNumberLimit 0 and digits not enforced, the lot edit accepts any text of any length, and only
// the number check on OK refuses it.
const BatterySettingTable kBattery{
    .modes = kModes,
    .startMode = 6,
    .types = kTypes,
    .startType = 1,
    .lotNumberLimit = 0,
    .lotNumberDigitsOnly = false,
    .reservedLotNumber = "reserved",
    .zeroLotNumber = "zero",
    .nonspecifiedRequest = "Nonspecified request",
    .flashWriteError = "Flash write error.",
    .badDataError = "Bad data in command error",
};

// Twelve sub-tests, sent by index without translation: picking "Startup Status" puts 11 in byte 1
// of the command block.
constexpr std::string_view kSubTests[] = {"Read Port Data", "Write Port_data", "Memory Write", "Memory Read",
                                          "VComm Duty Cycle", "Test LCD", "Test Flash Area",
                                          "Watchdog disable tick", "Version", "A/D Read", "Passthru",
                                          "Startup Status"};
// Indexes past these three energies show the unknownArgument text of "Charge and Shock" instead of
// sending, so argument 5 sends nothing.
constexpr int kEnergies[] = {150, 200, 270};
constexpr MbatTest kTests[] = {{"MBat Tests: Use shck"}, {"Comms Test", false}};

// The serial number takes its bytes from the value text with no length check: with seven
// characters, byte 7 holds '7' and byte 8 is 0. For "K7ProUI Test", the sub-test index fills byte
// 1 and the decimal value from the edit fills byte 2, so "12" gives 12.
const FixtureCommand kCommands[] = {
    {.name = "Write Serial Number", .code = 0x62,
     .words = {Word{WordSource::ValueCharacters, 0}, Word{WordSource::ValueCharacters, 1},
               Word{WordSource::ValueCharacters, 2}, Word{WordSource::ValueCharacters, 3}}},
    {.name = "Charge and Shock", .code = 0x67, .words = {Word{WordSource::ArgumentValue}},
     .argumentValues = kEnergies, .unknownArgument = {0, "Unknown energy-can't charge/shock"}},
    {.name = "K7ProUI Test", .code = 0xA0, .words = {Word{WordSource::Argument}, Word{WordSource::DecimalValue}},
     .arguments = kSubTests, .valueFromEdit = true},
};

// mbatCode 105 is 0x69. A command index outside kCommands, such as 3 here, shows noCommandSelected
// and sends nothing.
const TestConsoleTable kConsole{
    .dialogCaption = "MBat / Auto Test Fixture Control",
    .mbatCode = 105,
    .mbatTests = kTests,
    .testNotSupported = {0, "Not supported-serial port in use"},
    .fixtureCommands = kCommands,
    .noCommandSelected = {0, "No ATF command selected!"},
    .invalidHexValue = {0, "bad hex"},
};

// The user text is cut to 51 bytes: a 52-character text fills bytes 0 to 50, and byte 51 stays 0.
const IdentifierSettings kIdentifiers{.userInfoSendLimit = 51, .currentIdUnreadable = "unreadable"};

// The second module's data on the current module's link.
class SecondModuleHost final : public FactoryHost, public qorvel::identifiers::IdentifierHost {
public:
    // Messages, texts and the link all go to the current module's command host, so the simulated
    // AED and the message recorder see this host's traffic.
    int ShowMessage(unsigned id, unsigned style, unsigned help) override { return link().ShowMessage(id, style, help); }
    int ShowMessageText(std::string_view text, unsigned style, unsigned help) override {
        return link().ShowMessageText(text, style, help);
    }
    std::string LoadText(unsigned id) const override { return link().LoadText(id); }
    bool IsSilent() const override { return link().IsSilent(); }
    int OpenDeviceLink(int renegotiate) override { return link().OpenDeviceLink(renegotiate); }
    qorvel::link::CComm& Link() override { return link().Link(); }
    std::span<const std::uint8_t> ReplyHeader() const override { return link().ReplyHeader(); }
    std::filesystem::path ParameterFilePath() const override { return link().ParameterFilePath(); }
    std::filesystem::path ErrorFilePath() const override { return link().ErrorFilePath(); }

    // Only these four tables and the console state differ from the current module.
    const BatterySettingTable& BatteryTable() const override { return kBattery; }
    const TestConsoleTable& ConsoleTable() const override { return kConsole; }
    TestConsoleState& ConsoleState() override { return state; }
    const IdentifierSettings& Identifiers() const override { return kIdentifiers; }

    // Public so that tests can read the per-command arguments the console keeps; after three
    // commands run, it holds three.
    TestConsoleState state;

private:
    // Static and looked up on each call, so every forwarding method reaches the same module-wide
    // host that the fixture set up.
    static qorvel::module::AppCommandHost& link() { return qorvel10::CommandHost(); }
};

class SecondModuleTables : public ModuleDevice {
protected:
    SecondModuleHost host;
};

TEST_F(SecondModuleTables, BatteryModesAreNumberedByTheirOwnTable) {
    CBatterySettingDlg dialog(host);
    EXPECT_EQ(dialog.m_strModes.size(), 11u);
    // Indices 5 and 6 reach the device and 11 does not, so exactly two battery words arrive.
    dialog.SendBatteryRequest(5);
    dialog.SendBatteryRequest(6);
    dialog.SendBatteryRequest(11);
    EXPECT_EQ(aed.model.batteryWords, (std::vector<std::uint32_t>{word::kFixtureTest, word::kNormal}));
    EXPECT_EQ(dialog.m_nLotNumber, word::kNormal);  // "Normal" is also the lot number there
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"Nonspecified request"});
}

TEST_F(SecondModuleTables, TheBatteryDialogHasTwoTypesAndAnyTextInTheLotEdit) {
    CBatterySettingDlg dialog(host);
    ASSERT_TRUE(dialog.Create());
    EXPECT_TRUE(dialog.HasControl(1064));
    EXPECT_FALSE(dialog.HasControl(1065));
    EXPECT_EQ(dialog.GetCurSel(CBatterySettingDlg::IDC_MODE_LIST), 6);
    // The handler falls back to startType because the table has only two types, leaving 1064
    // checked.
    dialog.OnThirdBatteryType();  // no such type: the start type stands in
    EXPECT_TRUE(dialog.IsDlgButtonChecked(1064));
    auto* edit = qobject_cast<QLineEdit*>(dialog.GetDlgItem(CBatterySettingDlg::IDC_LOT_NUMBER));
    ASSERT_NE(edit, nullptr);
    edit->clear();
    // Characters are inserted one at a time to pass the edit's per-keystroke filtering the way
    // typing would.
    for (char c : std::string("12a4567890123")) edit->insert(QString(QChar::fromLatin1(c)));
    EXPECT_EQ(dialog.GetDlgItemText(CBatterySettingDlg::IDC_LOT_NUMBER), "12a4567890123");
    dialog.ClickButton(1);  // the number check refuses it
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"Please enter a positive integer."});
    // The button 1063 is clicked before a numeric lot is entered, and the words that arrive are
    // kReset1Year followed by 77.
    dialog.ClickButton(1063);
    dialog.SetDlgItemText(CBatterySettingDlg::IDC_LOT_NUMBER, "77");
    dialog.ClickButton(1);
    EXPECT_EQ(aed.model.batteryWords, (std::vector<std::uint32_t>{word::kReset1Year, 77}));
}

TEST_F(SecondModuleTables, TheConsoleShowsItsOwnTextsAndSendsTheSubTestAsIs) {
    CMBatDlg console(host);
    EXPECT_EQ(console.Template().caption, "MBat / Auto Test Fixture Control");
    console.m_strValue = "1234567";  // no length check: the eighth byte is 0
    // The argument -1 is ignored because this command has no Argument words.
    console.ExecuteFixtureCommand(0, -1);
    console.m_strValue = "12";
    console.ExecuteFixtureCommand(2, 11);  // "Startup Status"
    // Argument 5 is out of the energy range and command 3 does not exist, so each one adds a
    // message and no block.
    console.ExecuteFixtureCommand(1, 5);
    console.ExecuteFixtureCommand(3, 0);
    ASSERT_EQ(aed.model.fixtureBlocks.size(), 2u);
    EXPECT_EQ(aed.model.fixtureBlocks[0][8], 0);
    EXPECT_EQ(aed.model.fixtureBlocks[0][7], '7');
    EXPECT_EQ(aed.model.fixtureBlocks[1][1], 11);
    EXPECT_EQ(aed.model.fixtureBlocks[1][2], 12);
    EXPECT_EQ(recorder.Texts(),
              (std::vector<std::string>{"Unknown energy-can't charge/shock", "No ATF command selected!"}));
    // The console keeps one remembered argument for each of the three fixture commands.
    EXPECT_EQ(host.state.lastArgument.size(), 3u);
}

TEST_F(SecondModuleTables, TheUserTextIsSentUpToItsOwnLimit) {
    qorvel::identifiers::CUserInfo page(host);
    page.m_strUserInfo = std::string(52, 'u');
    std::array<std::uint8_t, 128> block{};
    // The returned count is the number of bytes copied, so it equals the limit and not the text's
    // 52 characters.
    EXPECT_EQ(page.TextToBlock(block, 0), 51);
    EXPECT_EQ(block[50], 'u');
    EXPECT_EQ(block[51], 0);
}

}  // namespace
