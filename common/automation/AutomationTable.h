#pragma once
// What a module's automation command line offers: its numbered commands, what the reading
// fixture commands write to their result file, the runner's own messages and the version text
// of the error log's dated entry. Which commands only a factory host may run is one list for
// both modules (FactoryGate.h).
#include "common/exchange/MessageRef.h"

#include <span>
#include <string>
#include <string_view>

namespace qorvel::parameters {
class ParameterDocument;
}

namespace qorvel::automation {

using exchange::MessageRef;

enum class Action {
    None,         // runs nothing; the run result stays 0
    GetToFile,    // the AED's configuration into the parameter text file the argument names
    SetFromFile,  // the parameter text file the argument names into the AED
    Battery,      // a battery mode (`code`), or the lot number when the argument gives it
    Mbat,         // an MBat test (`code`)
    Fixture,      // a fixture command (`code`) with an argument index and a value text
    Calibration,  // the calibration file the argument names: read from the AED (`code` 3) or
                  // written into it (`code` 4), through the host
};

// What the argument field holds for a command.
enum class Argument {
    Unused,
    ReadFile,     // a file the command reads: the parameter or calibration file to send
    WrittenFile,  // a file the command writes: the parameter or calibration file read from the
                  // AED, or the result file of a fixture command
    Number,       // a decimal number: the battery lot number
};

struct AutomationCommand {
    int number = 0;
    Action action = Action::None;
    int code = 0;               // battery mode, MBat test or fixture command
    int argumentIndex = 0;      // fixture commands
    std::string_view value{};   // fixture commands: the value text; empty keeps the dialog's
    Argument argument = Argument::Unused;
};

// What a fixture command's result file holds of the value text.
enum class ResultText { Nothing, Whole, FirstTwoCharacters };
struct ResultFileRule {
    int fixtureCommand = 0;
    ResultText text = ResultText::Nothing;
};

// The module's texts of the run; those given here are the same in both modules.
struct AutomationTexts {
    MessageRef logNotOpened{};
    // Shown after a get that failed; an empty reference shows nothing.
    MessageRef getFailed{};
    // Shown after a get that failed and logged no message of its own, so that the log says
    // why the run failed; an empty reference shows nothing.
    MessageRef getFailedUnreported{};
    // The parameter file cannot be opened (for reading or writing).
    MessageRef fileNotOpened{};
    // A file the argument names is no file (a directory, FIFO, device or socket) and the
    // command does not run; "%1" is the path, "%2" what it is.
    MessageRef fileRefused{0, "%1: %2.\nNothing was sent to the AED."};
    // A file the command wrote did not take its text whole (a full disk); "%1" is the path,
    // "%2" the system's reason.
    MessageRef fileNotWritten{0, "%1 was not written whole: %2."};
    // A device text the parameter file cannot carry as it stands (it holds a line end, a tab,
    // or more after a zero byte), so that the get writes no file; "%1" names the field by its
    // key in the file, "%2" is the path.
    MessageRef textNotCarried{0, "The AED's %1 holds a line break, a tab, a zero byte or blanks at its end that a "
                                 "parameter file cannot carry: %2 was not written."};
    // A result file that cannot be created: the first text, the path and the second text, run
    // together.
    MessageRef resultFileBefore{};
    MessageRef resultFileAfter{};
    // A reading fixture command the device did not answer; "%1" is the result file's path.
    MessageRef noResult{0, "The AED did not answer: no result was written to %1."};
    // A reading fixture command whose answer ended after its header; "%1" is the result file's
    // path.
    MessageRef incompleteResult{0, "The AED's answer was incomplete: no result was written to %1."};
    // A lot number that is no number from 0 to 4294967295; "%1" is the argument.
    MessageRef badLotNumber{0, "The lot number \"%1\" is not a number from 0 to 4294967295.\n"
                               "Nothing was sent to the AED."};
    // A factory command outside factory mode; "%1" is the command number.
    MessageRef factoryOnly{0, "Command %1 runs only in factory mode.\nNothing was sent to the AED."};
    // The user cancelled an exchange of the run in the progress meter.
    MessageRef cancelled{0, "The user cancelled the run in the progress meter: the command did not run to its end."};
    // A parameter file that did not load whole; "%1" is its path, "%2" the first bad line.
    MessageRef damagedFile{0, "The parameter file %1 is incomplete or damaged at line %2.\n"
                              "Nothing was sent to the AED."};
    // A parameter file whose read failed; "%1" is its path, "%2" the system's reason.
    MessageRef fileNotRead{0, "The parameter file %1 could not be read: %2.\nNothing was sent to the AED."};
    // Another run holds the folder (its log and temporary files) for longer than a run waits;
    // "%1" is the wait in seconds. Said on standard error: the log is the other run's.
    MessageRef folderBusy{0, "Another automation run in this folder did not end within %1 seconds: "
                             "nothing was run."};
    // Another run holds the identification files' folder (the program path, when it is not the
    // current directory) for longer than a run waits; "%1" is the folder, "%2" the wait in
    // seconds. Said on standard error.
    MessageRef identificationFolderBusy{0, "Another automation run using the identification files in %1 "
                                           "did not end within %2 seconds: nothing was run."};
};

struct AutomationTable {
    // Numbers without a row name no command.
    std::span<const AutomationCommand> commands{};
    // Fixture commands not listed write nothing into their result file.
    std::span<const ResultFileRule> resultFiles{};
    AutomationTexts texts{};
    // The third field of the dated entry's second line.
    std::string (*versionField)(const parameters::ParameterDocument& document) = nullptr;
};

}  // namespace qorvel::automation
