// Every dialog of both modules, rendered offscreen with its longest texts, those of its template
// and those it shows at run time (results, list entries, edit contents): each text must fit the
// control that shows it, without a control cut by the window or lying over another, and dialogs
// whose texts are fixed keep the size their template gives them.
#include "Qorvel10/CQorvel10App.h"
#include "Qorvel10/CommandDialogs.h"
#include "Qorvel10/ModuleCommandHost.h"
#include "Qorvel10/ModuleHost.h"
#include "Qorvel10/ModuleMainDialogHost.h"
#include "Qorvel10/data/CommandTables.h"
#include "Qorvel10/data/MainDialogData.h"
#include "Qorvel10/data/ModuleTables.h"
#include "Qorvel32/CCalibrationData.h"
#include "Qorvel32/CChangePasswordDlg.h"
#include "Qorvel32/CDriveDlg.h"
#include "Qorvel32/CQorvel32App.h"
#include "Qorvel32/CardMeterTexts.h"
#include "Qorvel32/CommandDialogs.h"
#include "Qorvel32/DataLocationDlg.h"
#include "Qorvel32/ModuleCommandHost.h"
#include "Qorvel32/ModuleHost.h"
#include "Qorvel32/ModuleMainDialogHost.h"
#include "Qorvel32/ModuleStrings.h"
#include "Qorvel32/data/CommandTables.h"
#include "Qorvel32/data/MainDialogData.h"
#include "Qorvel32/data/ModuleTables.h"
#include "Qorvel32/data/OpParmsDoc.h"
#include "Qorvel32/data/TransactionRules.h"
#include "common/exchange/ExchangeStrings.h"
#include "common/link/CBaudDlg.h"
#include "common/link/CComm.h"
#include "common/link/CMeterDlg.h"
#include "common/link/LinkSetupStrings.h"
#include "common/link/LinkStrings.h"
#include "common/link/PortDialogs.h"
#include "common/link/PortSettingsHost.h"
#include "common/maindialog/CAboutDlg.h"
#include "common/module/AppCommandHost.h"
#include "common/parameters/CParametersDlg.h"
#include "platform/ui/GuiApplication.h"
#include "tests/link/FakeLinkHost.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TextFit.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace qorvel::link;
using platform::ui::Dialog;

using qvtest::TextProblems;

// A port settings host that always reports port 8 and more-ports value 1, so the port dialog can
// be built and checked without any stored settings behind it.
class PortSettings : public PortSettingsHost {
public:
    int Port() const override { return 8; }
    // The setters, WriteSetting and both Run calls do nothing, and Port keeps returning 8 whatever
    // the dialog asks to change.
    void SetPort(int) override {}
    std::uint32_t MoreComPorts() const override { return 1; }  // all eight ports shown
    void SetMoreComPorts(std::uint32_t) override {}
    void SetUartType(std::uint8_t) override {}
    void WriteSetting(int) override {}
    void RunComPortDlg() override {}
    void RunResultsDlg() override {}
};

// Every name and every value the Selectable Options list can show, over the choices that
// change them.
std::pair<std::set<std::string>, std::set<std::string>> SelectableOptionTexts() {
    // Sets keep each distinct text once, however many combinations produce it. They also sort the
    // texts, and that sorted order is the order in which rows are inserted later.
    std::set<std::string> names, values;
    // The loops cover 3 prompt sets, 6 choices, 2 second-shock energies, both CPR prompt lengths
    // and 2 device types: 3 × 6 × 2 × 2 × 2 = 144 records.
    for (int set = 0; set <= 2; ++set)
        for (int choice = 0; choice <= 5; ++choice)
            for (int energy : {200, 300})
                for (bool thirty : {false, true})
                    for (int type : {3, 6}) {
                        // A fresh record for each combination, so no setting from an earlier pass
                        // carries into this one.
                        qorvel::parameters::OpParms record;
                        // Eight '8's are copied to the start of the serial and model fields, so
                        // each field must hold at least eight characters.
                        const std::string eight = "88888888";
                        std::copy(eight.begin(), eight.end(), record.MutableSerialField().begin());
                        std::copy(eight.begin(), eight.end(), record.MutableModelField().begin());
                        record.SetCprPromptSet(static_cast<std::uint16_t>(set));
                        record.SetCprPrompt(static_cast<std::uint16_t>(choice));
                        // The modulo folds choice 0 to 5 onto 0, 1, 2, 3, 0, 1; choice 5 gives 1
                        // here and for the energy protocol.
                        record.SetStartupPrompt(static_cast<std::uint16_t>(choice % 4));
                        record.SetEnergyProtocol(static_cast<std::uint16_t>(choice % 4));
                        record.SetSecondShockEnergy(static_cast<std::uint16_t>(energy));
                        // Picks 330, 0 or 65535 by choice % 3; for example, choice 4 gives index 1
                        // and so 0.
                        record.SetSvtRate(std::array<std::uint16_t, 3>{330, 0, 65535}[choice % 3]);
                        record.SetPromptSoundLevel(static_cast<std::uint16_t>(choice));
                        record.SetRemainInManualMode(static_cast<std::uint16_t>(choice));
                        // 65535 is the largest 16-bit value, which makes the number as long as
                        // these fields can show it.
                        record.SetCprTime(65535);
                        record.SetMaxShocks(65535);
                        record.SetVfVtRate(65535);
                        record.SetLcdContrast(100);
                        record.SetDaylightSaving(static_cast<std::uint16_t>(choice % 2));
                        // Odd choices set all sixteen config bits and even ones clear them, so
                        // both extremes reach the builder.
                        record.SetCprConfigBits(choice % 2 ? 0xFFFF : 0);
                        // Every option is reported as supported and factory mode is on, so the
                        // builder is not told to leave out any row; the device type comes from the
                        // loop through the captured lambda.
                        const auto rows = qorvel10::BuildSelectableOptions({
                            .record = record,
                            .isSupported = [](int) { return true; },
                            .factoryMode = true,
                            .thirtySecondCprPrompts = thirty,
                            .aedType = [type] { return type; },
                        });
                        // Only the texts are kept, not which record produced them; the list test
                        // pairs them up again by position.
                        for (const auto& row : rows) {
                            names.insert(row.name);
                            values.insert(row.value);
                        }
                    }
    return {names, values};
}

class DialogTexts : public ::testing::Test {
protected:
    // Each test needs a GUI application before any dialog is created; an ASSERT here stops the
    // test at once if none can be made.
    void SetUp() override { ASSERT_TRUE(platform::ui::EnsureGuiApplication()); }
    // After every test the recorder must hold no texts, so a message raised by any dialog fails
    // the test, and the failure shows that message's text.
    void TearDown() override { EXPECT_EQ(recorder.Texts(), std::vector<std::string>{}); }

    qvtest::MessageRecorder recorder;  // a message would stop the test: none is expected
};

// The meter is opened over a CComm that runs on the test's link host and a manual clock. It is
// then given every status text the link, both modules and their exchanges can show.
TEST_F(DialogTexts, TheMeterShowsEveryStatusWhole) {
    platform::time::ManualClock clock;
    qvtest::FakeLinkHost host;
    CComm comm{host, LinkSettings{}, clock};
    auto meter = CMeterDlg::Open(comm);
    // Open can return null, and the cast below needs a dialog, so the test stops here if there is
    // none.
    ASSERT_NE(meter, nullptr);
    // The static_cast relies on Open returning a CMeterDlg behind the base pointer.
    auto& dialog = static_cast<CMeterDlg&>(*meter);
    std::vector<std::string> statuses;
    // Every entry of the link's string table is taken as a status, whatever its id.
    for (std::size_t i = 0; i < kLinkStringCount; ++i) statuses.emplace_back(kLinkStrings[i].text);
    // Only the two setup steps are taken from the setup table. The whole table is scanned for each
    // id, so an id listed twice would add its text twice.
    for (unsigned step : {TXT_SENDING_COMMAND, TXT_RECEIVING_DEVICE_ID})
        for (std::size_t i = 0; i < kLinkSetupStringCount; ++i)
            if (kLinkSetupStrings[i].id == step) statuses.emplace_back(kLinkSetupStrings[i].text);
    // The steps of the command dialogs' exchanges.
    for (unsigned step : {9530u, 9531u, 9539u}) statuses.push_back(qorvel10::CommandHost().LoadText(step));
    // The earlier module's own wording of the link's texts, its transactions' and its PC card's.
    for (std::size_t i = 0; i < qorvel32::kLinkTextCount; ++i) statuses.emplace_back(qorvel32::kLinkTexts[i].text);
    // The wording the earlier module's transaction rules give the meter: sending, completed and
    // the receiving steps.
    const auto& words = qorvel32::ModuleTransactionRules().meterWords;
    for (std::string_view text : {words.sending, words.completed, words.receivingParameters,
                                  words.receivingVerification, qorvel32::kReadingUtilityBlock,
                                  qorvel32::kReceivedUtilityBlock, qorvel32::kClearingCard,
                                  qorvel32::kCreatingParameterCard})
        statuses.emplace_back(text);
    // The dialog is checked once as it opens, passing false, before any status has been set.
    EXPECT_EQ(TextProblems(dialog, false), std::vector<std::string>{}) << "as it opens";
    // Each status is set together with "100%", the longest text a percentage up to a hundred
    // takes. After each one the dialog is checked again, passing true, and a failure names the
    // status.
    for (const std::string& status : statuses) {
        dialog.SetStatusText(status);
        dialog.SetPercentText("100%");
        EXPECT_EQ(TextProblems(dialog, true), std::vector<std::string>{}) << status;
    }
}

TEST_F(DialogTexts, TheLinksOtherDialogsKeepTheirSizeAndShowTheirTextsWhole) {
    qvtest::FakeLinkHost host;
    PortSettings settings;
    // COptionsDlg is given this choice, and the lambda captures it by reference; it stays in scope
    // for the whole loop.
    int choice = 0;
    struct Case {
        const char* name;
        std::function<std::unique_ptr<Dialog>()> make;
    };
    // Returns a maker for a results dialog whose five entries all carry the same status byte. The
    // cases use it for statuses 0, 1, 2 and 4.
    const auto results = [&host](std::uint8_t status) {
        return [&host, status] {
            const std::array<std::uint8_t, 5> all{status, status, status, status, status};
            return std::make_unique<CComResultsDlg>(host, std::span<const std::uint8_t, 5>(all));
        };
    };
    // Each case builds its dialog only when the loop calls make, so only one dialog of this list
    // exists at a time.
    const Case cases[] = {
        {"baud", [] { return std::make_unique<CBaudDlg>(); }},
        {"options", [&] { return std::make_unique<COptionsDlg>(choice); }},
        {"port", [&] { return std::make_unique<CComPortDlg>(settings); }},
        {"selection method", [] { return std::make_unique<CAutoDetectDlg>(nullptr); }},
        {"results, not set", results(0)},
        {"results, available", results(1)},
        {"results, not available", results(2)},
        {"results, detected", results(4)},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Dialog> dialog = c.make();
        // Create must succeed before the texts can be measured; the case name tags any failure.
        ASSERT_TRUE(dialog->Create()) << c.name;
        EXPECT_EQ(TextProblems(*dialog, false), std::vector<std::string>{}) << c.name;
    }
}

TEST_F(DialogTexts, SelectableOptionsShowsTheLongestNamesAndValuesWithoutScrollingSideways) {
    qorvel::parameters::CParametersDlg dialog(qorvel10::ParameterHost());
    ASSERT_TRUE(dialog.Create());
    // The list control's id inside the parameters dialog; rows are added and set through it.
    constexpr int list = qorvel::parameters::CParametersDlg::IDC_PARAMETER_LIST;
    // The list is emptied first, so only the test's rows are measured.
    dialog.DeleteAllItems(list);
    const auto [nameSet, valueSet] = SelectableOptionTexts();
    const std::vector<std::string> names(nameSet.begin(), nameSet.end()), values(valueSet.begin(), valueSet.end());
    // At least 20 distinct names must have been collected, so the check below cannot pass on a
    // nearly empty list.
    ASSERT_GE(names.size(), 20u);
    // There are as many rows as the longer of the two sets, and the shorter one wraps by modulo.
    // With 25 names and 40 values there are 40 rows, and row 30 shows name 5 beside value 30.
    for (std::size_t row = 0; row < std::max(names.size(), values.size()); ++row) {
        // The value goes into column 1 of the index InsertItem returned, not of row, in case the
        // list placed the item elsewhere.
        const int at = dialog.InsertItem(list, static_cast<int>(row), names[row % names.size()]);
        dialog.SetItemText(list, at, 1, values[row % values.size()]);
    }
    // A single check of the whole filled list; the test's name sets the rule that no column may
    // need scrolling sideways.
    EXPECT_EQ(TextProblems(dialog, false), std::vector<std::string>{});
}

// What the two modules' command dialogs are made of.
struct CommandDialogs {
    const char* module;
    // The dialogs are kept as factories, so each pass makes them fresh for its module.
    std::function<std::unique_ptr<qorvel::factory::CBatterySettingDlg>()> battery;
    std::function<std::unique_ptr<qorvel::factory::CMBatDlg>()> console;
    // The module's command host, which also backs the identifier pages, and the two tables its
    // console and battery dialogs are built from.
    qorvel::module::AppCommandHost& host;
    const qorvel::factory::TestConsoleTable& consoleTable;
    const qorvel::factory::BatterySettingTable& batteryTable;
};

// One entry per module, in the order the test visits them.
std::vector<CommandDialogs> BothModules() {
    return {
        {"Qorvel10", [] { return std::make_unique<qorvel10::CBatterySettingDlg>(); },
         [] { return std::make_unique<qorvel10::CMBatDlg>(); }, qorvel10::CommandHost(),
         qorvel10::ModuleConsoleTable(), qorvel10::ModuleBatteryTable()},
        {"Qorvel32", [] { return std::make_unique<qorvel32::CBatterySettingDlg>(); },
         [] { return std::make_unique<qorvel32::CMBatDlg>(); }, qorvel32::CommandHost(),
         qorvel32::ModuleConsoleTable(), qorvel32::ModuleBatteryTable()},
    };
}

// The texts the value edit of the console holds for a fixture command: the value the user gives
// the command and the result it shows, each with one digit throughout, since which digit is the
// widest depends on the font.
std::vector<std::string> ConsoleValues(const qorvel::factory::FixtureCommand& command) {
    using qorvel::factory::ResultKind;
    using qorvel::factory::WordSource;
    // Both letter cases are listed, so a hex value is tried with each of its 22 characters.
    constexpr std::string_view kHex = "0123456789abcdefABCDEF";
    constexpr std::string_view kDecimal = "0123456789";
    std::vector<std::string> values;
    for (const auto& word : command.words) {
        std::size_t length = 0;
        std::string_view digits = kDecimal;
        switch (word.source) {
        // Hex words take 4 characters and decimal words 5. A source matched by no case keeps
        // length 0 and adds nothing. A single HexValue word gives 22 texts, "0000" to "FFFF".
        case WordSource::HexValue: length = 4, digits = kHex; break;
        case WordSource::DecimalWord: length = 5; break;
        case WordSource::ValueCharacters: length = 8; break;  // the eight digits of a serial number
        default: break;
        }
        for (char digit : digits)
            if (length) values.emplace_back(length, digit);
    }
    const auto& result = command.result;
    // Results use only the first 16 characters: 0 to 9, then a to f. Kind None adds nothing here.
    for (char digit : kHex.substr(0, 16)) {
        if (result.kind == ResultKind::Fields) {
            std::string text;
            for (const auto& field : result.fields)
                text += std::string(field.label) + std::string(static_cast<std::size_t>(field.digits), digit);
            values.push_back(text);
        } else if (result.kind != ResultKind::None) {
            // Any other kind gives one run of result.digits copies of the digit, so 16 texts per
            // command.
            values.emplace_back(static_cast<std::size_t>(result.digits), digit);
        }
    }
    return values;
}

// The same for the earlier module's list: over the device types, the choices that change a row's
// text and the largest numbers a record can hold.
std::pair<std::set<std::string>, std::set<std::string>> EarlierSelectableOptionTexts() {
    using F = qorvel32::OpParmsDoc;
    // 12 device types × 3 prompt sets × 4 choices × both CPR prompt lengths = 288 records.
    std::set<std::string> names, values;
    for (int type = 1; type <= 12; ++type)
        for (int set = 0; set <= 2; ++set)
            for (int choice = 0; choice <= 3; ++choice)
                for (bool thirty : {false, true}) {
                    qorvel::parameters::OpParms record;
                    const std::string eight = "88888888";
                    // This record is written through raw byte offsets, so the byte buffer must
                    // reach at least eight bytes past each offset.
                    std::copy(eight.begin(), eight.end(), record.MutableBytes().begin() + F::kModelNumber);
                    std::copy(eight.begin(), eight.end(), record.MutableBytes().begin() + F::kSerialNumber);
                    // Writes a 16-bit word at an offset. The cast truncates anything above 65535,
                    // though every value given here fits.
                    const auto word = [&record](std::size_t offset, int value) {
                        record.SetU16(offset, static_cast<std::uint16_t>(value));
                    };
                    word(F::kCprPromptSet, set);
                    word(F::kContinueCprPrompt, choice);
                    word(F::kEnergyProtocol, choice % 3);
                    // Odd choices give 300 and even ones 200; the SVT rate, voice recording, sound
                    // level and manual-mode words below alternate on choice % 2 the same way.
                    word(F::kSecondShockEnergy, choice % 2 ? 300 : 200);
                    word(F::kCprTime, 65535);
                    word(F::kMaxShocks, 65535);
                    word(F::kVfVtRate, 65535);
                    word(F::kSvtRate, choice % 2 ? 330 : 65535);
                    word(F::kVoiceRecording, choice % 2 ? 255 : 0);
                    word(F::kPromptSoundLevel, choice % 2 ? 3 : 6);
                    // choice % 3 gives 0, 1, 2, 0 over the four choices, as for the energy
                    // protocol.
                    word(F::kInitialPrompt, choice % 3);
                    word(F::kRemainInManualMode, choice % 2 ? 2 : 1);
                    // The largest 16-bit version number, for its longest shown text.
                    word(F::kParameterVersion, 65535);
                    record.SetU32(F::kLcdContrast, 0x80000000);  // shown signed: the longest number
                    // Odd choices turn the white screen on; even ones write 0.
                    record.SetU32(F::kWhiteScreen, choice % 2 ? F::kWhiteScreenOn : 0);
                    const auto rows = qorvel32::BuildSelectableOptions({
                        .record = record,
                        .isSupported = [](int) { return true; },
                        .factoryMode = true,
                        .thirtySecondCprPrompts = thirty,
                        .aedType = [type] { return type; },
                    });
                    for (const auto& row : rows) {
                        names.insert(row.name);
                        values.insert(row.value);
                    }
                }
    return {names, values};
}

TEST_F(DialogTexts, TheEarlierModulesSelectableOptionsShowItsLongestNamesAndValues) {
    // The same list check as for the current module, run over the earlier module's parameter host
    // and its row texts.
    qorvel::parameters::CParametersDlg dialog(qorvel32::ParameterHost());
    ASSERT_TRUE(dialog.Create());
    constexpr int list = qorvel::parameters::CParametersDlg::IDC_PARAMETER_LIST;
    dialog.DeleteAllItems(list);
    const auto [nameSet, valueSet] = EarlierSelectableOptionTexts();
    const std::vector<std::string> names(nameSet.begin(), nameSet.end()), values(valueSet.begin(), valueSet.end());
    // Here at least 15 distinct names must have been collected.
    ASSERT_GE(names.size(), 15u);
    for (std::size_t row = 0; row < std::max(names.size(), values.size()); ++row) {
        const int at = dialog.InsertItem(list, static_cast<int>(row), names[row % names.size()]);
        dialog.SetItemText(list, at, 1, values[row % values.size()]);
    }
    EXPECT_EQ(TextProblems(dialog, false), std::vector<std::string>{});
}

TEST_F(DialogTexts, TheCommandDialogsOfBothModulesShowTheirTextsWhole) {
    using qorvel::factory::CBatterySettingDlg;
    using qorvel::factory::CMBatDlg;
    for (const CommandDialogs& m : BothModules()) {
        // The trace adds the module's name to every failure in this pass.
        SCOPED_TRACE(m.module);
        {
            // Each block ends its dialog's lifetime, so the battery and console dialogs are
            // destroyed before the next one is made.
            auto battery = m.battery();
            ASSERT_TRUE(battery->Create());
            // The longest lot number the dialog takes: the largest 32-bit number.
            battery->SetDlgItemText(CBatterySettingDlg::IDC_LOT_NUMBER, "4294967295");
            EXPECT_EQ(TextProblems(*battery, false), std::vector<std::string>{}) << "battery, lot number";
            // The second check, labelled "modes", covers the dialog as it stands after the Set
            // click.
            battery->ClickButton(CBatterySettingDlg::IDC_SET_LOT_NUMBER);
            EXPECT_EQ(TextProblems(*battery, false), std::vector<std::string>{}) << "battery, modes";
        }
        {
            auto console = m.console();
            ASSERT_TRUE(console->Create());
            EXPECT_EQ(TextProblems(*console, false), std::vector<std::string>{}) << "console";
            // Each fixture command as its selection shows it (caption, argument list), with every
            // value it is given or shows.
            for (std::size_t i = 0; i < m.consoleTable.fixtureCommands.size(); ++i) {
                const auto& command = m.consoleTable.fixtureCommands[i];
                // The change handler is called directly after the selection is set, so the caption
                // and argument list shown are those of command i.
                console->SetCurSel(CMBatDlg::IDC_ATF_LIST, static_cast<int>(i));
                console->OnSelChangeAtfList();
                EXPECT_EQ(TextProblems(*console, false), std::vector<std::string>{}) << command.name;
                // Each value replaces the edit's text in turn, and the dialog is checked after
                // every one.
                for (const std::string& value : ConsoleValues(command)) {
                    console->SetDlgItemText(CMBatDlg::IDC_VALUE, value);
                    EXPECT_EQ(TextProblems(*console, false), std::vector<std::string>{}) << command.name;
                }
            }
        }
        // The pages with the most the device can hold.
        qorvel::identifiers::CUserInfo userInfo(m.host);
        // Both identifier pages are built over the module's command host.
        qorvel::identifiers::CUserBattID batteryId(m.host);
        ASSERT_TRUE(userInfo.Create());
        ASSERT_TRUE(batteryId.Create());
        // The user text is filled to its full length with 'W', a wide letter in common fonts.
        userInfo.SetDlgItemText(qorvel::identifiers::CUserInfo::IDC_USER_INFO,
                                std::string(qorvel::identifiers::CUserInfo::kTextLength, 'W'));
        // The largest battery id is written in decimal.
        batteryId.SetDlgItemText(qorvel::identifiers::CUserBattID::IDC_BATTERY_ID,
                                 std::to_string(qorvel::identifiers::CUserBattID::kLastId));
        // A failure is tagged with the page's template caption.
        for (Dialog* page : std::initializer_list<Dialog*>{&userInfo, &batteryId})
            EXPECT_EQ(TextProblems(*page, false), std::vector<std::string>{}) << page->Template().caption;
    }
}

// The earlier module's own dialogs with what they show at run time.
TEST_F(DialogTexts, TheEarlierModulesOwnDialogsShowTheirTextsWhole) {
    {
        // The longest values (signed 16-bit) and each line the calibration reports.
        using D = qorvel32::CCalibrationData;
        // Calibration is checked first with its edits full, then with each status line it can
        // report.
        D calibration;
        ASSERT_TRUE(calibration.Create());
        // -32768 is the longest signed 16-bit value as text: six characters with the sign.
        for (int edit : {D::IDC_OPERATION_WEIGHT, D::IDC_SHOCK_CHARGES_WEIGHT, D::IDC_STANDBY_DAYS_WEIGHT,
                         D::IDC_PHASE1_CAPACITANCE, D::IDC_ECG_ADC_OFFSET})
            calibration.SetDlgItemText(edit, "-32768");
        EXPECT_EQ(TextProblems(calibration, false), std::vector<std::string>{}) << "calibration";
        // Each status control is paired with the text ids it reports, loaded through the earlier
        // module's command host.
        const std::pair<int, std::vector<unsigned>> lines[] = {
            {D::IDC_BATTERY_STATUS, {6733, 6734, 6735, 6739, 6742}},
            {D::IDC_BIPHASIC_STATUS, {6736, 6737, 6738, 6740, 6743}},
        };
        for (const auto& [control, texts] : lines) {
            // The control is shown before its lines are tried and is never hidden again, so the
            // second control's lines are measured with the first still showing.
            calibration.ShowDlgItem(control, true);
            for (unsigned text : texts) {
                calibration.SetDlgItemText(control, qorvel32::CommandHost().LoadText(text));
                EXPECT_EQ(TextProblems(calibration, false), std::vector<std::string>{}) << text;
            }
        }
    }
    {
        qorvel32::CChangePasswordDlg password;
        ASSERT_TRUE(password.Create());
        // The password dialog shows only its template texts.
        EXPECT_EQ(TextProblems(password, false), std::vector<std::string>{}) << "password";
    }
    // Both location dialogs are given the same location variable, which starts at 0.
    std::uint8_t location = 0;
    qorvel32::CDataLocationDlg setLocation(location);
    qorvel32::CData2LocationDlg getLocation(location);
    for (Dialog* dialog : std::initializer_list<Dialog*>{&setLocation, &getLocation}) {
        ASSERT_TRUE(dialog->Create());
        // A failure is tagged with the dialog's template caption.
        EXPECT_EQ(TextProblems(*dialog, false), std::vector<std::string>{}) << dialog->Template().caption;
    }
    {
        // Mount points as a desktop mounts a card for its user; longer ones scroll sideways.
        qorvel32::CardSearch search;
        // Two mount points, one under each common mount root, the second with a space in its name.
        search.foundDrives[0] = "/media/technician/PCMCIA_CARD";
        search.foundDrives[1] = "/run/media/technician/NO NAME";
        // The count matches the two entries filled.
        search.foundCount = 2;
        qorvel32::CDriveDlg drives(search);
        ASSERT_TRUE(drives.Create());
        EXPECT_EQ(TextProblems(drives, false), std::vector<std::string>{}) << "drives";
    }
}

TEST_F(DialogTexts, TheAboutBoxesOfBothModulesShowTheirTextsWhole) {
    // The current module's about box is built from its main dialog host.
    qorvel::maindialog::CAboutDlg current(qorvel10::MainDialogHost(),
                                          qorvel10::MainDialogAboutBox(qorvel10::MainDialogHost()), nullptr);
    // The earlier module's about box takes its content from the parameter host rather than the
    // main dialog host.
    qorvel::maindialog::CAboutDlg earlier(qorvel32::MainDialogHost(),
                                          qorvel32::MainDialogAboutBox(qorvel32::ParameterHost()), nullptr);
    for (Dialog* about : std::initializer_list<Dialog*>{&current, &earlier}) {
        ASSERT_TRUE(about->Create());
        // A failure is tagged with the version text the box shows, which tells the two boxes
        // apart.
        EXPECT_EQ(TextProblems(*about, false), std::vector<std::string>{}) << about->GetDlgItemText(
                                                                             qorvel::maindialog::CAboutDlg::IDC_VERSION);
    }
}

}  // namespace
