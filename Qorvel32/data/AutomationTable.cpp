/*
 * Describes this module's automation commands as data for the shared runner. Each numbered command
 * names an action, a code and how its argument is used. The code is a battery mode, an MBat test,
 * a fixture command or a calibration direction. Result-file rules say how much of a command's
 * result text goes to its file. The version field reads the record's reserved characters.
 */
#include "Qorvel32/data/AutomationTable.h"

#include "Qorvel32/data/OpParmsDoc.h"
#include "common/factory/CBatterySettingDlg.h"
#include "common/parameters/DecimalText.h"
#include "common/parameters/ParameterDocument.h"

#include <string>

namespace qorvel32 {
namespace {

using namespace qorvel::automation;

// Battery modes, MBat tests and fixture commands by their numbers in this module's dialogs
// (data/BatteryTable.cpp, data/TestConsoleTable.cpp).
constexpr int kBatteryFixtureTest = 5, kBatteryNormal = 6, kBatteryReset3Year = 0, kBatteryReset1Year = 1,
              kBatteryFactoryTest = 9;
// The lot-number entry takes its number from the shared battery dialog, not from this module's
// mode list.
constexpr int kLotNumber = qorvel::factory::CBatterySettingDlg::kLotNumberMode;
constexpr int kMbatAudio = 2, kMbatLed = 15;
// One fixture code serves several commands. Commands 12 and 13 both test the LCD and differ only
// in argument index 1 and 0. Commands 18, 19, 30 and 31 pass fixed port values as hex text. No row
// uses numbers 20 to 29.
constexpr int kWriteWholePort = 1, kClearPortBits = 3, kReadAdc = 7, kShock = 8, kWeeklySelfTest = 12,
              kMonthlySelfTest = 13, kReadLastError = 14, kClearAllErrors = 15, kTestLcd = 17;
// Command 3 pairs the read with a file that it writes, and command 4 pairs the write with a file
// that it reads.
constexpr int kReadCalibration = 3, kWriteCalibration = 4;

// Which of them only a factory host may run is the shared gate's (common/automation/FactoryGate.h).
constexpr AutomationCommand kCommands[] = {
    {.number = 1, .action = Action::GetToFile, .argument = Argument::WrittenFile},
    {.number = 2, .action = Action::SetFromFile, .argument = Argument::ReadFile},
    {.number = 3, .action = Action::Calibration, .code = kReadCalibration, .argument = Argument::WrittenFile},
    {.number = 4, .action = Action::Calibration, .code = kWriteCalibration, .argument = Argument::ReadFile},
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

// Only the ADC read (commands 32 and 33) and the last-error read (command 17) have a rule. The
// ADC's result file gets the whole text, and the error's file gets its first two characters.
constexpr ResultFileRule kResultFiles[] = {
    {kReadAdc, ResultText::Whole},
    {kReadLastError, ResultText::FirstTwoCharacters},
};

// The text in the record's reserved four characters, which this generation always leaves zero:
// the field is empty.
std::string ReservedField(const qorvel::parameters::ParameterDocument& document) {
    // The four bytes come from the document's operating-parameter record at the reserved offset.
    // FieldText turns them into the text that the dated entry shows as the version.
    const auto reserved = document.m_opParms.Bytes().subspan(OpParmsDoc::kReserved, 4);
    return std::string(qorvel::parameters::FieldText(reserved));
}

}  // namespace

const AutomationTable& ModuleAutomationTable() {
    // The function-local static is built once, on the first call, and every later call returns the
    // same object, so callers may keep the reference.
    static const AutomationTable table{
        .commands = kCommands,
        .resultFiles = kResultFiles,
        // The get's own messages say why it failed; only a get that logged none gets this.
        .texts = {.logNotOpened = {0, "Couldn't open error log file"},
                  .getFailedUnreported = {0, "Failed to get AED parameters"},
                  .fileNotOpened = {0, "Failed to open specified file to read"},
                  .resultFileBefore = {0, "Failed to open "},
                  .resultFileAfter = {0, "  to write last AED error"}},
        .versionField = ReservedField,
    };
    return table;
}

}  // namespace qorvel32
