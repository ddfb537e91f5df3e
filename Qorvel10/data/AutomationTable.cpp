/*
 * Maps this module's automation command numbers (1 to 19 and 30 to 35) to a shared action, a
 * battery, MBat or fixture code, an argument index, a fixed hex text and an argument kind, and
 * ties the runner's messages to string ids 9552 to 9568. Result-file rules set how much of a
 * written result each fixture code keeps, and CodeVersionField cuts the version text.
 * ModuleAutomationTable bundles all of it into one static table for the shared automation code.
 * Commands 3 and 4 name only their number, so every other field keeps its default.
 */
#include "Qorvel10/data/AutomationTable.h"

#include "common/factory/CBatterySettingDlg.h"
#include "common/parameters/ParameterDocument.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace qorvel10 {
namespace {

using namespace qorvel::automation;

// Battery modes, MBat tests and fixture commands by their numbers in this module's dialogs.
constexpr int kBatteryFixtureTest = 6, kBatteryNormal = 7, kBatteryReset3Year = 0, kBatteryReset1Year = 1,
              kBatteryFactoryTest = 10;
// Command 11 sends the battery dialog's own lot-number mode, and it is the only command that takes
// a number as its argument.
constexpr int kLotNumber = qorvel::factory::CBatterySettingDlg::kLotNumberMode;
constexpr int kMbatAudio = 2, kMbatLed = 15;
// kTestLcd serves commands 12 and 13, which differ only in argument index 1 or 0. kWriteWholePort
// serves 19, 30 and 31, each with its own index and hex text: four digits for 19 and two for 30
// and 31. kReadAdc serves 32 and 33, at index 3 and 4.
constexpr int kWriteWholePort = 1, kClearPortBits = 3, kReadAdc = 7, kShock = 8, kWeeklySelfTest = 12,
              kMonthlySelfTest = 13, kReadLastError = 14, kClearAllErrors = 15, kTestLcd = 16;

// Which of them only a factory host may run is the shared gate's (common/automation/FactoryGate.h).
constexpr AutomationCommand kCommands[] = {
    {.number = 1, .action = Action::GetToFile, .argument = Argument::WrittenFile},
    {.number = 2, .action = Action::SetFromFile, .argument = Argument::ReadFile},
    {.number = 3},
    {.number = 4},
    {.number = 5, .action = Action::Battery, .code = kBatteryFixtureTest},
    {.number = 6, .action = Action::Battery, .code = kBatteryNormal},
    {.number = 7, .action = Action::Mbat, .code = kMbatAudio},
    {.number = 8, .action = Action::Mbat, .code = kMbatLed},
    {.number = 9, .action = Action::Battery, .code = kBatteryReset3Year},
    {.number = 10, .action = Action::Battery, .code = kBatteryReset1Year},
    {.number = 11, .action = Action::Battery, .code = kLotNumber, .argument = Argument::Number},
    {.number = 12, .action = Action::Fixture, .code = kTestLcd, .argumentIndex = 1},
    {.number = 13, .action = Action::Fixture, .code = kTestLcd, .argumentIndex = 0},
    {.number = 14, .action = Action::Fixture, .code = kWeeklySelfTest},
    {.number = 15, .action = Action::Fixture, .code = kMonthlySelfTest},
    {.number = 16, .action = Action::Fixture, .code = kClearAllErrors},
    {.number = 17, .action = Action::Fixture, .code = kReadLastError, .argument = Argument::WrittenFile},
    {.number = 18, .action = Action::Fixture, .code = kClearPortBits, .argumentIndex = 4, .value = "0020"},
    {.number = 19, .action = Action::Fixture, .code = kWriteWholePort, .argumentIndex = 3, .value = "00FF"},
    {.number = 30, .action = Action::Fixture, .code = kWriteWholePort, .argumentIndex = 3, .value = "EF"},
    {.number = 31, .action = Action::Fixture, .code = kWriteWholePort, .argumentIndex = 0, .value = "84"},
    {.number = 32, .action = Action::Fixture, .code = kReadAdc, .argumentIndex = 3, .argument = Argument::WrittenFile},
    {.number = 33, .action = Action::Fixture, .code = kReadAdc, .argumentIndex = 4, .argument = Argument::WrittenFile},
    // The argument index plays no part in this command.
    {.number = 34, .action = Action::Fixture, .code = kShock, .argumentIndex = 4},
    {.number = 35, .action = Action::Battery, .code = kBatteryFactoryTest},
};

// The fixture rows with Argument::WrittenFile are 17, 32 and 33, and each of their codes has a
// rule here: kReadAdc keeps the whole text, and kReadLastError keeps only its first two
// characters.
constexpr ResultFileRule kResultFiles[] = {
    {kReadAdc, ResultText::Whole},
    {kReadLastError, ResultText::FirstTwoCharacters},
};

// The first four characters of the code version the device reported.
std::string CodeVersionField(const qorvel::parameters::ParameterDocument& document) {
    const std::string_view text = document.m_codeVersionText;
    // The cut stops at the first NUL or after four characters, whichever comes first. When there
    // is no NUL, find returns npos, so min yields 4, and substr clamps to the text's length. For
    // example "ABCDEF" gives "ABCD", "AB" followed by a NUL gives "AB", and "A1" gives "A1".
    return std::string(text.substr(0, std::min(text.find('\0'), std::size_t{4})));
}

}  // namespace

const AutomationTable& ModuleAutomationTable() {
    // Built once on the first call, with thread-safe initialization of the local static; every
    // later call returns the same object. The text ids refer to the entries in
    // AutomationStrings.cpp.
    static const AutomationTable table{
        .commands = kCommands,
        .resultFiles = kResultFiles,
        .texts = {.logNotOpened = {9552},
                  .getFailed = {9553},
                  .fileNotOpened = {9554},
                  .resultFileBefore = {9567},
                  .resultFileAfter = {9568}},
        .versionField = CodeVersionField,
    };
    return table;
}

}  // namespace qorvel10
