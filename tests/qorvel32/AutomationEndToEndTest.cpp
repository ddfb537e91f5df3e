// The earlier-generation module's automation command line end to end: the test host creates
// libQorvel32.so through the component layer and calls Start3 with a command line and
// isfactory, against the simulator program on a pseudo-terminal behind the port the line names
// (the other port leads nowhere). One table of cases: the run result, the error log, the files,
// and what the simulator received.
#include "common/factory/BatteryWords.h"
#include "platform/doc/FileLock.h"
#include "tests/support/AedsimProcess.h"
#include "tests/support/BabblingLine.h"
#include "tests/support/EarlierRecords.h"
#include "tests/support/Fifo.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TempDir.h"
#include "tools/aedsim/EarlierGenerationAed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace word = qorvel::factory::battery_word;

constexpr int kLogged = 3;
constexpr int kNoCommand = 1;
constexpr int kRefused = 0x7F00;

// The lines aedsim's --block-log writes: the command code and the first seven bytes of its block.
std::string Block(std::uint8_t code, std::uint16_t w1 = 0, std::uint16_t w2 = 0, std::uint16_t w3 = 0) {
    char line[16];
    std::snprintf(line, sizeof line, "%02x%02x%02x%02x%02x%02x%02x", code, w1 & 0xFF, w1 >> 8, w2 & 0xFF, w2 >> 8,
                  w3 & 0xFF, w3 >> 8);
    return line;
}
std::string Battery(std::uint32_t w) {
    return Block(0x80, static_cast<std::uint16_t>(w & 0xFFFF), static_cast<std::uint16_t>(w >> 16));
}
constexpr std::uint8_t kMbat = 0x69, kWritePort = 0x61, kReadAdc = 0x65, kShock = 0x66, kWeekly = 0x21,
                       kMonthly = 0x23, kReadLastError = 0x6B, kClearErrors = 0x09, kTestLcd = 0x6D;
constexpr std::uint8_t kGet = 0x11, kSet = 0x12;
constexpr std::uint8_t kGetCalibration = 26, kSetCalibration = 27;

const std::string kDated = "<date>\r\n";
const std::string kNotFactory = " runs only in factory mode.\nNothing was sent to the AED.\r\n";
// The record after the module's start values: no model, no serial number, and this module's
// empty third field.
const std::string kEmptyRecordEntry = kDated + "  \r\n\r\n";
// The link's last message when no device answers.
const std::string kNoLink = "Error Code 84\n\nConnection with the AED\nwas not established.\r\n";
// A file that did not take its text (a full disk; /dev/full stands in).
const std::string kFull = "/dev/full was not written whole: No space left on device.\r\n";
// A command line naming a FIFO.
const std::string kFifoRefused = "fifo.txt: Is a named pipe (FIFO), not a file.\nNothing was sent to the AED.\r\n";

// A calibration file as the module writes it: each value, a tab and the key, CR LF.
std::string Calibration(std::initializer_list<int> values) {
    std::string text;
    for (int v : values) text += std::to_string(v) + "\t#m_BattOperateWgt\r\n";
    return text;
}

// The parameter text file of the simulator's earlier-generation AED (--earlier-generation) with its
// LCD contrast at 77 and its white screen on (kDisplayOptions), as a get writes it; and the
// simulator's own record with other maximum shocks and CPR time.
const std::map<std::size_t, std::uint8_t> kDisplayOptions = {
    {48, 77}, {49, 0}, {50, 0}, {51, 0}, {52, 0xFF}, {53, 0xFF}, {54, 0xFF}, {55, 0xFF}};
const std::string kAedFile =
    "0\t#Asystole Prompt\r\n"
    "255\t#Check for Conversion\r\n"
    "H6.30\t#Code Version\r\n"
    "1\t#Continue CPR\r\n"
    "255\t#Continuous CPR Monitoring\r\n"
    "255\t#Daylight Savings\r\n"
    "0\t#dummy byte 1\r\n"
    "0\t#opparms.sizebytes\r\n"
    "0\t#opparmsVersion\r\n"
    "77\t#opparmsPwmpercent\r\n"
    "4294967295\t#White Screen\r\n"
    "\t#opparmsPad\r\n"
    "255\t#electrode test\r\n"
    "0\t#energy protocol\r\n"
    "120\t#european CPR\r\n"
    "99\t#max shocks\r\n"
    "00034400\t#model number\r\n"
    "300\t#second shock\r\n"
    "00001234\t#serial number\r\n"
    "330\t#svtRate\r\n"
    "160\t#vfvtRate\r\n"
    "255\t#voiceRecord\r\n"
    "0\t#checkBreathPrompt\r\n"
    "255\t#Manual Button\r\n"
    "2\t#Manual Button Captive\r\n"
    "3\t#Selftest Time\r\n"
    "0\t#CPR Prompt Set\r\n"
    "2\t#Initial prompt on lid opening\r\n"
    "3\t#Parameter version\r\n"
    "6\t#Prompt Sound Level. 6=Normal, 3=Low\r\n";
const std::string kEditedFile =
    "0\t#Asystole Prompt\r\n"
    "255\t#Check for Conversion\r\n"
    "H6.30\t#Code Version\r\n"
    "1\t#Continue CPR\r\n"
    "255\t#Continuous CPR Monitoring\r\n"
    "255\t#Daylight Savings\r\n"
    "0\t#dummy byte 1\r\n"
    "0\t#opparms.sizebytes\r\n"
    "0\t#opparmsVersion\r\n"
    "40\t#opparmsPwmpercent\r\n"
    "0\t#White Screen\r\n"
    "\t#opparmsPad\r\n"
    "255\t#electrode test\r\n"
    "0\t#energy protocol\r\n"
    "90\t#european CPR\r\n"
    "50\t#max shocks\r\n"
    "00034400\t#model number\r\n"
    "300\t#second shock\r\n"
    "00001234\t#serial number\r\n"
    "330\t#svtRate\r\n"
    "160\t#vfvtRate\r\n"
    "255\t#voiceRecord\r\n"
    "0\t#checkBreathPrompt\r\n"
    "0\t#Manual Button\r\n"
    "2\t#Manual Button Captive\r\n"
    "3\t#Selftest Time\r\n"
    "0\t#CPR Prompt Set\r\n"
    "2\t#Initial prompt on lid opening\r\n"
    "3\t#Parameter version\r\n"
    "6\t#Prompt Sound Level. 6=Normal, 3=Low\r\n";

// What the AED stores after a set from kEditedFile: the file's values where this module packs
// them for its type-10 record of parameter version 3, the model, serial number and version the
// AED keeps, zero elsewhere (the configuration words at the run's start value 0).
aedsim::Block EditedFileAsStored() {
    aedsim::Block r{};
    const std::pair<std::size_t, std::uint16_t> words[] = {
        {0, 300}, {2, 50},  {4, 255},  {6, 255},  {8, 255},   {10, 255}, {28, 1}, {30, 0}, {32, 90},
        {34, 0},  {36, 160}, {38, 330}, {40, 255}, {42, 0},   {90, 3},   {96, 2}, {98, 0}, {100, 3},
        {102, 2},
    };
    for (const auto& [at, value] : words) {
        r[at] = static_cast<std::uint8_t>(value);
        r[at + 1] = static_cast<std::uint8_t>(value >> 8);
    }
    r[48] = 40;    // LCD contrast; white screen 0
    r[88] = 0;     // manual button off
    r[89] = 0xFF;  // and what this module writes beside it
    const std::string identity = "0003440000001234";
    std::copy(identity.begin(), identity.end(), r.begin() + 12);
    return r;
}

struct Call {
    std::string line;
    int isfactory = 0;
};

struct Case {
    const char* name;
    std::vector<Call> calls;                       // in one host process; the last is judged
    std::vector<std::string> aedsim{};             // options on top of an earlier-generation AED
    std::map<std::size_t, std::uint8_t> record{};  // bytes of its record changed from the simulator's own
    std::optional<aedsim::Block> stored{};         // the record the AED stores after the run
    bool device = true;                            // false: COM1 leads nowhere
    std::map<std::string, std::string> before{};   // files in the current directory before the run
    std::map<std::string, std::string> links{};    // symbolic links there (name: what it names)
    std::optional<std::string> fifo{};             // a FIFO there
    std::optional<int> result{};                   // the last call's errCode
    std::optional<int> atLeast{};                  //   or its lower bound
    std::optional<std::string> log{};              // the error log, the date line as kDated
    std::vector<std::string> logHas{};             // texts the log holds
    std::optional<std::vector<std::string>> blocks{};  // what the AED received, identification left out
    std::optional<std::uint8_t> notSent{};         // a command code that must not have reached the AED
    std::map<std::string, std::string> files{};    // files after the run and what they hold
    std::vector<std::string> absent{};             // files that must not be there
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }


const Case kCases[] = {
    // Battery modes as this module's list numbers them; the factory's only.
    {.name = "FactoryTestBattery", .calls = {{"35 x 1", 1}}, .result = 0, .log = "",
     .blocks = std::vector{Battery(word::kFactoryTest)}},
    {.name = "FixtureTestBattery", .calls = {{"5 x 1", 1}}, .result = 0, .log = "",
     .blocks = std::vector{Battery(word::kFixtureTest)}},
    {.name = "NormalBattery", .calls = {{"6 x 1", 1}}, .result = 0, .log = "",
     .blocks = std::vector{Battery(word::kNormal)}},
    {.name = "Reset3YearBattery", .calls = {{"9 x 1", 1}}, .result = 0, .log = "",
     .blocks = std::vector{Battery(word::kReset3Year)}},
    {.name = "Reset1YearBattery", .calls = {{"10 x 1", 1}}, .result = 0, .log = "",
     .blocks = std::vector{Battery(word::kReset1Year)}},
    {.name = "LotNumberAsTheArgumentHoldsIt", .calls = {{"11 70000 1", 1}}, .result = 0, .log = "",
     .blocks = std::vector{Battery(70000)}},
    // Every unsigned 32-bit lot number reaches the battery as it is; a larger one is refused.
    {.name = "LotNumberAboveTheSignedRange", .calls = {{"11 2147483648 1", 1}}, .result = 0, .log = "",
     .blocks = std::vector{Battery(2147483648u)}},
    {.name = "LargestLotNumber", .calls = {{"11 4294967295 1", 1}}, .result = 0, .log = "",
     .blocks = std::vector{Battery(4294967295u)}},
    {.name = "LotNumberBeyond32Bits", .calls = {{"11 4294967296 1", 1}}, .result = kLogged,
     .log = "The lot number \"4294967296\" is not a number from 0 to 4294967295.\nNothing was sent to the AED.\r\n" +
            kEmptyRecordEntry,
     .blocks = std::vector<std::string>{}},
    {.name = "BatteryOutsideTheFactory", .calls = {{"35 x 1", 0}}, .result = kLogged,
     .log = "Command 35" + kNotFactory + kEmptyRecordEntry, .blocks = std::vector<std::string>{}},
    // MBat tests and the fixture commands, open ones in normal mode.
    {.name = "AudioTest", .calls = {{"7 x 1", 0}}, .result = 0, .log = "", .blocks = std::vector{Block(kMbat, 2)}},
    {.name = "LedTest", .calls = {{"8 x 1", 0}}, .result = 0, .log = "", .blocks = std::vector{Block(kMbat, 15)}},
    {.name = "TestLcdOnOverCom2", .calls = {{"12 x 2", 0}}, .result = 0, .log = "",
     .blocks = std::vector{Block(kTestLcd, 1)}},
    {.name = "TestLcdOff", .calls = {{"13 x 1", 0}}, .result = 0, .log = "", .blocks = std::vector{Block(kTestLcd, 0)}},
    {.name = "WeeklySelfTest", .calls = {{"14 x 1", 0}}, .result = 0, .log = "", .blocks = std::vector{Block(kWeekly)}},
    {.name = "MonthlySelfTest", .calls = {{"15 x 1", 0}}, .result = 0, .log = "",
     .blocks = std::vector{Block(kMonthly)}},
    // The result files hold what the AED answered: the first two characters of the last error,
    // the whole ADC value.
    {.name = "ReadLastError", .calls = {{"17 last error.txt 1", 0}}, .aedsim = {"--last-error", "0x1234"},
     .result = 0, .log = "", .blocks = std::vector{Block(kReadLastError)}, .files = {{"last error.txt", "12"}}},
    {.name = "ReadCapRef1", .calls = {{"32 adc.txt 1", 0}}, .aedsim = {"--adc", "3=0x0abc", "--adc", "4=0x04d2"},
     .result = 0, .log = "", .blocks = std::vector{Block(kReadAdc, 3)}, .files = {{"adc.txt", "0abc"}}},
    {.name = "ReadCapRef2", .calls = {{"33 adc.txt 1", 0}}, .aedsim = {"--adc", "3=0x0abc", "--adc", "4=0x04d2"},
     .result = 0, .log = "", .blocks = std::vector{Block(kReadAdc, 4)}, .files = {{"adc.txt", "04d2"}}},
    // A result file that cannot take the value fails the run; a reply that ended after its
    // header gives none; a FIFO is no result file.
    {.name = "LastErrorOnAFullDisk", .calls = {{"17 /dev/full 1", 0}}, .result = kLogged, .log = kFull + kEmptyRecordEntry,
     .blocks = std::vector{Block(kReadLastError)}},
    {.name = "CapRef1OnAFullDisk", .calls = {{"32 /dev/full 1", 0}}, .result = kLogged, .log = kFull + kEmptyRecordEntry,
     .blocks = std::vector{Block(kReadAdc, 3)}},
    {.name = "CapRef2OnAFullDisk", .calls = {{"33 /dev/full 1", 0}}, .result = kLogged, .log = kFull + kEmptyRecordEntry,
     .blocks = std::vector{Block(kReadAdc, 4)}},
    {.name = "HeaderOnlyReply", .calls = {{"32 adc.txt 1", 0}}, .aedsim = {"--header-only-reply", "0x65"},
     .result = kLogged,
     .log = "Error Code 42\n\nAn error has occurred while verifying data received from AED.\r\n"
            "The AED's answer was incomplete: no result was written to adc.txt.\r\n" + kEmptyRecordEntry,
     .blocks = std::vector{Block(kReadAdc, 3)}, .absent = {"adc.txt"}},
    {.name = "ResultIntoAFifo", .calls = {{"17 fifo.txt 1", 0}}, .fifo = "fifo.txt", .result = kLogged,
     .log = kFifoRefused + kEmptyRecordEntry, .blocks = std::vector<std::string>{}},
    // The factory's fixture commands.
    {.name = "ClearAllErrors", .calls = {{"16 x 1", 1}}, .result = 0, .log = "",
     .blocks = std::vector{Block(kClearErrors)}},
    {.name = "ClearPortBits", .calls = {{"18 x 1", 1}}, .result = 0, .log = "",
     .blocks = std::vector{Block(kWritePort, 0, 4, 0x0020)}},
    {.name = "HvDac", .calls = {{"19 x 1", 1}, {"30 x 1", 1}}, .result = 0, .log = "",
     .blocks = std::vector{Block(kWritePort, 2, 3, 0x00FF), Block(kWritePort, 2, 3, 0x00EF)}},
    {.name = "HvPort", .calls = {{"31 x 1", 1}}, .result = 0, .log = "",
     .blocks = std::vector{Block(kWritePort, 2, 0, 0x0084)}},
    {.name = "Shock", .calls = {{"34 x 1", 1}}, .result = 0, .log = "", .blocks = std::vector{Block(kShock)}},
    {.name = "ShockOutsideTheFactory", .calls = {{"34 x 1", 0}}, .result = kLogged,
     .log = "Command 34" + kNotFactory + kEmptyRecordEntry, .blocks = std::vector<std::string>{}},
    {.name = "PortWriteOutsideTheFactory", .calls = {{"31 x 1", 0}}, .result = kLogged,
     .log = "Command 31" + kNotFactory + kEmptyRecordEntry, .blocks = std::vector<std::string>{}},
    // Lines that name no command: the main dialog, and an empty log.
    {.name = "NoCommand", .calls = {{"25 x 1", 0}}, .result = kNoCommand, .log = "",
     .blocks = std::vector<std::string>{}},
    // No device: the link's messages and the dated entry; a reading command writes no file.
    {.name = "NoDevice", .calls = {{"14 x 1", 0}}, .device = false, .atLeast = kLogged,
     .logHas = {"COM1 (", "/com): Error Code 77", kNoLink + kEmptyRecordEntry}, .blocks = std::vector<std::string>{}},
    {.name = "NoDeviceNoResultFile", .calls = {{"32 adc.txt 1", 0}}, .device = false, .atLeast = kLogged,
     .logHas = {kNoLink + "The AED did not answer: no result was written to adc.txt.\r\n" + kEmptyRecordEntry},
     .absent = {"adc.txt"}},

    // Get and set through the module's main dialog: the file holds the AED's record; a set from
    // an edited file is read back by a get into another file; a refused device is neither read
    // nor written.
    {.name = "GetToFile", .calls = {{"1 aed.txt 1", 0}}, .record = kDisplayOptions, .result = 0, .log = "",
     .blocks = std::vector{Block(kGet)}, .files = {{"aed.txt", kAedFile}}},
    {.name = "SetFromAFileAndReadBack", .calls = {{"2 edited.txt 1", 0}, {"1 back.txt 1", 0}},
     .before = {{"edited.txt", kEditedFile}}, .result = 0, .log = "",
     .blocks = std::vector{Block(kSet), Block(kGet)}, .files = {{"back.txt", kEditedFile}}},
    {.name = "SetThatTheAedStoresOtherwise", .calls = {{"2 aed.txt 1", 0}}, .aedsim = {"--change-set-reply", "32=90"},
     .before = {{"aed.txt", kAedFile}}, .atLeast = kLogged, .logHas = {"Error Code"}},
    {.name = "RefusedDevice", .calls = {{"1 aed.txt 1", 0}, {"2 edited.txt 1", 0}},
     .aedsim = {"--table-version", "5"}, .before = {{"edited.txt", kEditedFile}}, .result = kRefused,
     .blocks = std::vector<std::string>{}, .absent = {"aed.txt"}},
    {.name = "GetOnAFullDisk", .calls = {{"1 /dev/full 1", 0}}, .result = kLogged,
     .log = kFull + kDated + "00034400 00001234 \r\n\r\n", .blocks = std::vector{Block(kGet)}},
    // The user's files through their links: the get fills the link's target, the set reads it.
    {.name = "GetAndSetThroughLinks", .calls = {{"2 to-edited.txt 1", 0}, {"1 to-back.txt 1", 0}},
     .before = {{"edited.txt", kEditedFile}}, .links = {{"to-edited.txt", "edited.txt"}, {"to-back.txt", "back.txt"}},
     .result = 0, .log = "", .blocks = std::vector{Block(kSet), Block(kGet)}, .files = {{"back.txt", kEditedFile}}},
    // A FIFO is never sent, and ends the run at once. What follows the module's 30th line is not
    // read: the current module's 31st line, a blank line.
    {.name = "SetFromAFifo", .calls = {{"2 fifo.txt 1", 0}}, .fifo = "fifo.txt", .result = kLogged,
     .log = kFifoRefused + kEmptyRecordEntry, .blocks = std::vector<std::string>{}},
    {.name = "SetFromACurrentModuleFile", .calls = {{"2 current.txt 1", 0}},
     .stored = EditedFileAsStored(),
     .before = {{"current.txt", kEditedFile + "4\t#CPR config bits, bit0-CCC, bit1-CPR First, bit2 - UK CPR\r\n"}},
     .result = 0, .log = "", .blocks = std::vector{Block(kSet)}},
    {.name = "SetFromAFileWithABlankLineAfterItsLast", .calls = {{"2 blank.txt 1", 0}},
     .stored = EditedFileAsStored(), .before = {{"blank.txt", kEditedFile + "\r\n"}}, .result = 0, .log = "",
     .blocks = std::vector{Block(kSet)}},
    {.name = "SetFromAFileWithBlankLinesAfterItsLast", .calls = {{"2 blank.txt 1", 0}},
     .stored = EditedFileAsStored(), .before = {{"blank.txt", kEditedFile + "\r\n \t\r\n\r\n"}}, .result = 0,
     .log = "", .blocks = std::vector{Block(kSet)}},
    {.name = "NoDeviceForAGet", .calls = {{"1 aed.txt 1", 0}}, .device = false, .atLeast = kLogged,
     .logHas = {kNoLink + kDated + "34350  \r\n\r\n"}, .absent = {"aed.txt"}},
    {.name = "DamagedParameterFile", .calls = {{"2 bad.txt 1", 0}}, .before = {{"bad.txt", "99\t#max shocks\r\n"}},
     .atLeast = kLogged, .logHas = {"bad.txt is incomplete or damaged at line"},
     .blocks = std::vector<std::string>{}},
    // The calibration file read from the AED and written back, in factory mode; the second read
    // shows what the AED then holds.
    {.name = "CalibrationRead", .calls = {{"3 cal.txt 2", 1}}, .aedsim = {"--calibration", "1286,-323,5469,0,-20"},
     .result = 0, .log = "", .blocks = std::vector{Block(kGetCalibration)},
     .files = {{"cal.txt", Calibration({1286, -323, 5469, 0, -20})}}},
    {.name = "CalibrationWrittenAndReadBack", .calls = {{"4 cal.txt 2", 1}, {"3 back.txt 2", 1}},
     .aedsim = {"--calibration", "1,2,3,4,5"}, .before = {{"cal.txt", Calibration({-7, 300, 32767, -32768, 9})}},
     .result = 0, .log = "", .files = {{"back.txt", Calibration({-7, 300, 32767, -32768, 9})}}},
    {.name = "CalibrationStoredOtherwise", .calls = {{"4 cal.txt 2", 1}}, .aedsim = {"--calibration-stores-other"},
     .before = {{"cal.txt", Calibration({10, 20, 30, 40, 50})}}, .atLeast = kLogged,
     .logHas = {"does NOT MATCH", kEmptyRecordEntry}},
    {.name = "CalibrationReadWithoutDevice", .calls = {{"3 cal.txt 2", 1}}, .device = false, .atLeast = kLogged,
     .logHas = {kNoLink}, .absent = {"cal.txt"}},
    {.name = "DamagedCalibrationFile", .calls = {{"4 cal.txt 2", 1}}, .before = {{"cal.txt", "12\t#m_BattOperateWgt\r\n"}},
     .atLeast = kLogged, .blocks = std::vector<std::string>{}, .notSent = kSetCalibration},
    {.name = "CalibrationFileWithASixthLine", .calls = {{"4 cal.txt 2", 1}},
     .before = {{"cal.txt", Calibration({1, 2, 3, 4, 5, 6})}}, .result = kLogged,
     .logHas = {"The calibration file goes on after its last line: line 6 is one too many.\nNothing was sent.\r\n"},
     .notSent = kSetCalibration},
    {.name = "CalibrationOnAFullDisk", .calls = {{"3 /dev/full 2", 1}}, .aedsim = {"--calibration", "1,2,3,4,5"},
     .result = kLogged, .log = kFull + kEmptyRecordEntry, .blocks = std::vector{Block(kGetCalibration)}},
    {.name = "CalibrationWriteOutsideTheFactory", .calls = {{"4 cal.txt 1", 0}}, .result = kLogged,
     .log = "Command 4" + kNotFactory + kEmptyRecordEntry, .blocks = std::vector<std::string>{},
     .notSent = kSetCalibration},
};

// The log with its date line (month/day/year, two blanks, 12-hour time) written as kDated.
std::string WithoutDate(const std::string& log) {
    static const std::regex date(R"(\d\d/\d\d/\d{4}  \d\d:\d\d:\d\d [AP]M\r\n)");
    return std::regex_replace(log, date, kDated);
}

// The port field of a command line: its last word, "1" or "2" in the cases.
std::string PortOf(const std::string& line) { return line.substr(line.rfind(' ') + 1); }

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Qorvel32 registered in folders of the test's own; the test host runs in a current directory
// of its own.
class Qorvel32AutomationHost : public ::testing::Test {
protected:
    void SetUp() override {
        const auto registered = Run({QVREGSVR_PATH, QORVEL32_MODULE_PATH}, {});
        ASSERT_EQ(registered.status, 0) << registered.errors;
    }
    // A program that runs longer than a minute is killed (status -1), so that a run that hangs
    // fails the test instead of hanging it.
    qvtest::ProcessResult Run(const std::vector<std::string>& argv, std::map<std::string, std::string> env) {
        env.emplace("QORVEL_REGISTRY_DIR", registry.Path().string());
        env.emplace("QORVEL_CONFIG_DIR", config.Path().string());
        return qvtest::RunProcess(argv, env, cwd.Path().string(), qvtest::FileAccess::AsStarted,
                                  std::chrono::minutes(1));
    }
    std::string Read(const std::string& name) const { return fs::exists(cwd / name) ? cwd.Read(name) : ""; }

    qvtest::TempDir registry;
    qvtest::TempDir config;
    qvtest::TempDir cwd;
    qvtest::TempDir sim;
};

class Qorvel32AutomationEndToEnd : public Qorvel32AutomationHost, public ::testing::WithParamInterface<Case> {};

TEST_P(Qorvel32AutomationEndToEnd, Runs) {
    const Case& c = GetParam();

    for (const auto& [name, content] : c.before) cwd.Write(name, content);
    for (const auto& [name, target] : c.links) fs::create_symlink(target, cwd / name);
    std::optional<qvtest::Fifo> fifo;
    if (c.fifo) fifo.emplace(cwd / *c.fifo);

    const std::string link = (sim / "com").string();
    const std::string blockLog = (sim / "blocks.log").string();
    const std::string storedRecord = (sim / "stored.bin").string();
    std::vector<std::string> options = {"--earlier-generation", "--block-log", blockLog, "--record-out", storedRecord};
    options.insert(options.end(), c.aedsim.begin(), c.aedsim.end());
    if (!c.record.empty()) {
        aedsim::Block record = aedsim::EarlierGenerationAed().parameters;
        for (const auto& [at, byte] : c.record) record[at] = byte;
        sim.Write("record.bin", std::string(record.begin(), record.end()));
        options.insert(options.end(), {"--record", (sim / "record.bin").string()});
    }
    std::optional<qvtest::AedsimProcess> aed;
    if (c.device) {
        aed.emplace(AEDSIM_PATH, link, options);
        ASSERT_TRUE(aed->Ready());
    }
    // Only a line that names no command opens a window: the host ends it. Every other run goes
    // without a display, so that a window that should not open cannot wait for anyone.
    const bool dialog = c.result == kNoCommand;
    std::vector<std::string> argv{QVTESTHOST_PATH};
    if (dialog) argv.push_back("--exit-dialogs");
    for (const Call& call : c.calls)
        argv.insert(argv.end(), {"Qorvel32.Qorvel9", "Start3", call.line, std::to_string(call.isfactory)});
    // The AED is behind the port the lines name, and only there, so that a run on the wrong port
    // cannot reach it.
    const std::string port = PortOf(c.calls.front().line);
    for (const Call& call : c.calls) ASSERT_EQ(PortOf(call.line), port) << call.line;
    std::map<std::string, std::string> env{{"QORVEL_COM1", (sim / "nothing").string()},
                                           {"QORVEL_COM2", (sim / "nothing").string()}};
    env["QORVEL_COM" + port] = link;
    if (!dialog) env.insert({{"QT_QPA_PLATFORM", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
    qvtest::ProcessResult host;
    if (fifo) EXPECT_TRUE(fifo->EndsWithoutAPeer([&] { host = Run(argv, env); })) << "the run waited on the FIFO";
    else host = Run(argv, env);
    if (aed) aed->Terminate();
    ASSERT_EQ(host.status, 0) << host.errors;

    const std::vector<std::string> outputs = Lines(host.output);
    ASSERT_EQ(outputs.size(), c.calls.size()) << host.output;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(outputs.back(), m, std::regex("^Qorvel32\\.Qorvel9 Start3 errCode=(-?\\d+) ")))
        << outputs.back();
    const int result = std::stoi(m[1]);
    if (c.result) {
        EXPECT_EQ(result, *c.result);
    }
    if (c.atLeast) {
        EXPECT_GE(result, *c.atLeast);
    }

    const std::string log = WithoutDate(Read("CmdErrLog.txt"));
    if (c.log) {
        EXPECT_EQ(log, *c.log);
    }
    for (const std::string& text : c.logHas) EXPECT_NE(log.find(text), std::string::npos) << text << "\n" << log;

    std::vector<std::string> received;
    for (const std::string& line : Lines(fs::exists(blockLog) ? sim.Read("blocks.log") : ""))
        if (!line.starts_with("0c")) received.push_back(line);
    if (c.blocks) {
        EXPECT_EQ(received, *c.blocks);
    }
    if (c.notSent) {
        char code[3];
        std::snprintf(code, sizeof code, "%02x", *c.notSent);
        for (const std::string& line : received) EXPECT_FALSE(line.starts_with(code)) << line;
    }
    for (const auto& [name, content] : c.files) EXPECT_EQ(Read(name), content) << name;
    for (const std::string& name : c.absent) EXPECT_FALSE(fs::exists(cwd / name)) << name;
    if (c.stored) {
        const std::string stored = fs::exists(storedRecord) ? sim.Read("stored.bin") : "";
        ASSERT_EQ(stored.size(), c.stored->size());
        for (std::size_t i = 0; i < stored.size(); ++i)
            EXPECT_EQ(static_cast<std::uint8_t>(stored[i]), (*c.stored)[i]) << "byte " << i;
    }
}

// Another run, or another program, holding the log's lock (here the test, as `flock
// CmdErrLog.txt ...` would): the run waits until it is let go, and then runs with its log.
TEST_F(Qorvel32AutomationHost, ARunWaitsForTheFolderHeldByAnother) {
    using namespace std::chrono_literals;
    cwd.Write("CmdErrLog.txt", "another run's log");
    const std::string link = (sim / "com").string();
    qvtest::AedsimProcess aed(AEDSIM_PATH, link, {"--earlier-generation", "--command-log", (sim / "commands.log").string()});
    ASSERT_TRUE(aed.Ready());
    auto holder = std::make_unique<platform::FileLock>();
    ASSERT_TRUE(holder->TryLock(cwd / "CmdErrLog.txt"));
    std::thread lettingGo([&holder] {
        std::this_thread::sleep_for(1s);
        holder.reset();
    });
    const auto run = Run({QVTESTHOST_PATH, "Qorvel32.Qorvel9", "Start3", "14 x 1", "0"},
                         {{"QORVEL_COM1", link}, {"QT_QPA_PLATFORM", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
    lettingGo.join();
    aed.Terminate();
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.output.find("errCode=0 "), std::string::npos) << run.output;
    EXPECT_EQ(cwd.Read("CmdErrLog.txt"), "") << "the run wrote its own log";
    EXPECT_NE(sim.Read("commands.log").find("21"), std::string::npos) << "the self-test was sent";
}

// A line that never falls quiet (noise, or a wrong device: a byte every 0.1 s) ends every get
// and set by itself, with the transfer's failure in the log, and the run waits without burning
// the processor. A byte that is no answer fails the command's blocks; ACK lets the command go
// and then no reply comes.
TEST_F(Qorvel32AutomationHost, ALineThatNeverFallsQuietEndsEachRun) {
    using namespace std::chrono_literals;
    using Steady = std::chrono::steady_clock;
    cwd.Write("aed.txt", kAedFile);
    const std::string link = (sim / "com").string();
    for (std::uint8_t byte : {0x00, 0x06}) {
        for (const char* line : {"1 x.txt 1", "2 aed.txt 1"}) {
            SCOPED_TRACE(std::string(line) + " on a line sending " + std::to_string(byte));
            qvtest::BabblingLine babbling(link, byte, 100ms);
            ASSERT_TRUE(babbling.Ready());
            const auto started = Steady::now();
            const auto host = Run({QVTESTHOST_PATH, "Qorvel32.Qorvel9", "Start3", line, "0"},
                                  {{"QORVEL_COM1", link}, {"QT_QPA_PLATFORM", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
            const auto took = Steady::now() - started;
            ASSERT_EQ(host.status, 0) << host.errors;  // killed after a minute
            EXPECT_NE(host.output.find("errCode=3 "), std::string::npos) << host.output;
            EXPECT_LT(took, 60s);
            EXPECT_LT(host.cpuTime, took / 4);
            EXPECT_NE(Read("CmdErrLog.txt").find("Error Code 27\n\nCommunications could not be established with the AED.\r\n"),
                      std::string::npos)
                << Read("CmdErrLog.txt");
            EXPECT_GT(babbling.Sent(), 10);
        }
    }
    EXPECT_FALSE(fs::exists(cwd / "x.txt"));
}

// A device text that would end a line or a value of the parameter file (a line break, a tab) is
// never written into one: the get fails naming the field, a file at the path stays as it was, and
// so no set can write the shifted lines into the AED. The same texts without those characters go
// into the file and, through a factory host's set (which writes the model and serial number),
// back into the AED as they were.
TEST_F(Qorvel32AutomationHost, ADeviceTextTheFileCannotCarryWritesNoFile) {
    const qvtest::EarlierDevice& d = qvtest::EarlierDeviceNamed("type10v1");
    struct Case {
        const char* what;
        std::size_t offset;  // of the record's 8-character field
        const char* text;
        const char* field;   // named in the log; none: the file carries the text
    };
    const Case cases[] = {
        {"serial with a tab and CR LF", 20, "7\t#a\r\n99", "serial number"},
        {"model with a tab", 12, "34400\t#x", "model number"},
        {"serial without them", 20, "7 #a--99", nullptr},
        {"model without them", 12, "34400#-0", nullptr},
    };
    const std::string link = (sim / "com").string();
    const std::map<std::string, std::string> env{
        {"QORVEL_COM1", link}, {"QT_QPA_PLATFORM", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qvtest::EarlierRecord record = qvtest::DistinctiveRecord(d);
        std::copy_n(c.text, 8, record.begin() + static_cast<std::ptrdiff_t>(c.offset));
        sim.Write("record.bin", std::string(record.begin(), record.end()));
        cwd.Write("got.txt", "an earlier file\r\n");
        fs::remove(sim / "commands.log");
        qvtest::AedsimProcess aed(AEDSIM_PATH, link,
                                  {"--earlier-generation", "--model", std::string(d.model), "--code", std::string(d.code),
                                   "--record", (sim / "record.bin").string(), "--record-out",
                                   (sim / "stored.bin").string(), "--command-log", (sim / "commands.log").string()});
        ASSERT_TRUE(aed.Ready());
        qvtest::EarlierRecord expected = record;
        const auto get = Run({QVTESTHOST_PATH, "Qorvel32.Qorvel9", "Start3", "1 got.txt 1", "1"}, env);
        ASSERT_EQ(get.status, 0) << get.errors;
        if (c.field) {
            EXPECT_NE(get.output.find("errCode=3 "), std::string::npos) << get.output;
            EXPECT_EQ(Read("got.txt"), "an earlier file\r\n");
            const std::string log = Read("CmdErrLog.txt");
            EXPECT_TRUE(log.starts_with(std::string("The AED's ") + c.field +
                                        " holds a line break, a tab, a zero byte or blanks at its end that a parameter file cannot "
                                        "carry: got.txt was not written.\r\n"))
                << ::testing::PrintToString(log) << get.errors;
            EXPECT_TRUE(log.ends_with("\r\n\r\n")) << "the dated entry follows: " << ::testing::PrintToString(log);
        } else {
            EXPECT_NE(get.output.find("errCode=0 "), std::string::npos) << get.output << Read("CmdErrLog.txt");
            const auto set = Run({QVTESTHOST_PATH, "Qorvel32.Qorvel9", "Start3", "2 got.txt 1", "1"}, env);
            ASSERT_EQ(set.status, 0) << set.errors;
            EXPECT_NE(set.output.find("errCode=0 "), std::string::npos) << set.output << Read("CmdErrLog.txt");
            expected = qvtest::AfterLinkSet(record, d, true);
        }
        EXPECT_EQ(aed.Terminate(), 0);
        const std::string commands = sim.Read("commands.log");
        EXPECT_EQ(commands.find("\n13\n") != std::string::npos, c.field == nullptr) << commands;
        EXPECT_EQ(sim.Read("stored.bin"), std::string(expected.begin(), expected.end()));
    }
}

// Command 1 into a parameter file, then command 2 from it, each in a host process of its own,
// against the simulator program holding a distinctive record of each device type: the AED keeps
// every field of it except the configuration words, which no line of the file carries (a new
// process writes its start value 0 there), and the prompt fields and sound level of the earlier
// types (1 to 7 from version 3), which the get does not read and the set writes as the run
// starts with them; the bytes no field holds become zero. Type 9 only a factory host programs.
class Qorvel32AutomationRoundTrip : public Qorvel32AutomationHost,
                                    public ::testing::WithParamInterface<qvtest::EarlierDevice> {};

TEST_P(Qorvel32AutomationRoundTrip, TheAedKeepsItsRecord) {
    const qvtest::EarlierDevice& d = GetParam();
    const qvtest::EarlierRecord record = qvtest::DistinctiveRecord(d);
    sim.Write("record.bin", std::string(record.begin(), record.end()));
    const std::string link = (sim / "com").string();
    qvtest::AedsimProcess aed(AEDSIM_PATH, link,
                              {"--earlier-generation", "--model", std::string(d.model), "--serial",
                               std::string(qvtest::kEarlierSerial), "--code", std::string(d.code), "--record",
                               (sim / "record.bin").string(), "--record-out", (sim / "stored.bin").string()});
    ASSERT_TRUE(aed.Ready());
    const std::map<std::string, std::string> env{
        {"QORVEL_COM1", link}, {"QT_QPA_PLATFORM", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};
    const std::string factory = d.type == 9 ? "1" : "0";
    for (const char* line : {"1 g.txt 1", "2 g.txt 1"}) {
        SCOPED_TRACE(line);
        const auto host = Run({QVTESTHOST_PATH, "Qorvel32.Qorvel9", "Start3", line, factory}, env);
        ASSERT_EQ(host.status, 0) << host.errors;
        EXPECT_NE(host.output.find("errCode=0 "), std::string::npos) << host.output << Read("CmdErrLog.txt");
        EXPECT_EQ(Read("CmdErrLog.txt"), "");
    }
    EXPECT_EQ(aed.Terminate(), 0);
    qvtest::EarlierRecord expected = qvtest::AfterLinkSet(record, d, true);
    for (std::size_t at = 92; at < 96; ++at) expected[at] = 0;
    if (d.type < 8 && d.version >= 3) {
        // The get does not read the prompt fields of these types, so the file's lines for them
        // hold the values a new main dialog starts from, and the set writes those.
        qvtest::PutEarlierWord(expected, 96, 0);   // no initial prompt
        qvtest::PutEarlierWord(expected, 98, 0);   // the standard CPR prompt set
        qvtest::PutEarlierWord(expected, 100, 3);  // self-test time
        qvtest::PutEarlierWord(expected, 102, 1);  // not remaining in manual mode
        if (d.version >= 4) qvtest::PutEarlierWord(expected, 104, 6);  // normal prompt volume
    }
    const std::string stored = sim.Read("stored.bin");
    ASSERT_EQ(stored.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(static_cast<std::uint8_t>(stored[i]), expected[i]) << "byte " << i;
}

INSTANTIATE_TEST_SUITE_P(EachDeviceType, Qorvel32AutomationRoundTrip, ::testing::ValuesIn(qvtest::kEarlierDevices),
                         [](const ::testing::TestParamInfo<qvtest::EarlierDevice>& info) {
                             return std::string(info.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(CommandTable, Qorvel32AutomationEndToEnd, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
