/*
 * Builds the module's test console table from the fixture commands, their argument lists, the
 * flash-sector encoding and the result layouts, together with the dialog caption and the refusal
 * messages. Each FixtureCommand pairs a command code with the words it sends and says how the
 * reply is shown. Each word comes from a source such as the selected argument, a fixed value, a
 * typed hex value or a column of argumentValues. ModuleConsoleTable builds the table once as a
 * function-local static, and it refers to this file's constant arrays.
 */
#include "Qorvel32/data/CommandTables.h"

#include "common/factory/DeviceTestLists.h"

#include <string_view>

namespace qorvel32 {
namespace {

using namespace qorvel::factory;
using W = WordSource;

using namespace qorvel::factory::lists;

// There are twenty lines: data flash sectors 0 to 10, then code flash sectors 2 to 10.
// kFlashSectorWords holds two words per line, in the same order.
constexpr std::string_view kFlashSectors[] = {
    "Data Flash Sector 0", "Data Flash Sector 1", "Data Flash Sector 2", "Data Flash Sector 3",
    "Data Flash Sector 4", "Data Flash Sector 5", "Data Flash Sector 6", "Data Flash Sector 7",
    "Data Flash Sector 8", "Data Flash Sector 9", "Data Flash Sector 10", "Code Flash Sector 2",
    "Code Flash Sector 3", "Code Flash Sector 4", "Code Flash Sector 5", "Code Flash Sector 6",
    "Code Flash Sector 7", "Code Flash Sector 8", "Code Flash Sector 9", "Code Flash Sector 10",
};
// Per line: the section (0 data, 1 code) and the sector number within it.
constexpr int kFlashSectorWords[] = {
    0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0, 9, 0, 10,
    1, 2, 1, 3, 1, 4, 1, 5, 1, 6, 1, 7, 1, 8, 1, 9, 1, 10,
};
static_assert(std::size(kFlashSectorWords) == 2 * std::size(kFlashSectors));
// The device answers a 16-bit status and three 32-bit addresses.
constexpr ResultField kFlashFields[] = {
    {"Status:", 1, 2, 4},
    {" Start Address:", 3, 4, 8},
    {" Sector Length:", 7, 4, 8},
    {" Failure Address:", 11, 4, 8},
};

// The sub-tests of the UI board, by the index the device knows them by.
constexpr std::string_view kProUiTests[] = {"Read Port Data", "Write Port_data", "Memory Write", "Memory Read",
                                            "VComm Duty Cycle", "Test LCD", "Test Flash Area",
                                            "Watchdog disable tick", "Version", "A/D Read", "Passthru",
                                            "Startup Status"};

// Word sources: kArg takes the selected argument, kHex takes the typed hexadecimal value, Fixed
// takes a constant and Column takes one column of the selected line's argumentValues.
constexpr Word kArg{W::Argument};
constexpr Word kHex{W::HexValue};
constexpr Word Fixed(int value) { return {W::Constant, value}; }
constexpr Word Column(int column) { return {W::ArgumentValue, column}; }

// The message is given by its literal text, with 0 in the id slot.
constexpr MessageRef Text(std::string_view text) { return {0, text}; }
// A one-word result with width 4. byArgument is set only by Read ADC.
constexpr Result Word04(bool byArgument = false) { return {ResultKind::Word, 1, byArgument, 4}; }

// The index is the fixture command number, as the automation command line names it too.
const FixtureCommand kFixtureCommands[] = {
    {.name = "Read Port Data", .code = 0x60, .words = {kArg}, .arguments = kReadPorts,
     .caption = Text("Port Data Value"), .result = Word04()},
    {.name = "Write Port Data - Set Whole Port", .code = 0x61, .words = {Fixed(2), kArg, kHex},
     .arguments = kWritePorts, .caption = Text("Enter Port Data Value in HEX Format")},
    {.name = "Write Port Data - Set Bits", .code = 0x61, .words = {Fixed(1), kArg, kHex},
     .arguments = kWritePorts, .caption = Text("Enter Port Data Value in HEX Format")},
    {.name = "Write Port Data - Clear Bits", .code = 0x61, .words = {Fixed(0), kArg, kHex},
     .arguments = kWritePorts, .caption = Text("Enter Port Data Value in HEX Format")},
    // At most eight characters are sent; a seven-character serial number goes with a zero
    // eighth byte, anything shorter is refused rather than padded.
    {.name = "Write Serial Number", .code = 0x62,
     .words = {Word{W::ValueCharacters, 0}, Word{W::ValueCharacters, 1}, Word{W::ValueCharacters, 2},
               Word{W::ValueCharacters, 3}},
     .minimumValueLength = 7,
     .valueTooShort = Text("The serial number must have at least seven characters.\nNothing was sent."),
     .caption = Text("Enter 8 digit (0 - 9) Serial Number")},
    {.name = "Dump Cap Charge", .code = 0x63, .words = {kArg}, .arguments = kDumps, .remembersArgument = false},
    {.name = "Sound 1KHZ Tone", .code = 0x64, .words = {kArg}, .arguments = kOffOn},
    {.name = "Read ADC", .code = 0x65, .words = {kArg}, .arguments = kAdcChannels, .caption = Text("ADC Value"),
     .result = Word04(true)},
    {.name = "Shock", .code = 0x66},
    {.name = "Charge and Shock", .code = 0x67, .words = {Column(0)}, .arguments = kEnergies,
     .argumentValues = kEnergyValues, .unknownArgument = Text("Unknown energy-can't charge/shock")},
    {.name = "Interlock Test", .code = 0x68, .words = {kArg}, .arguments = kInterlockPaths,
     .caption = Text("ADC Cap Reference Value"), .result = Word04()},
    {.name = "Read CPU Register Word", .code = 0x6A, .words = {kHex},
     .caption = Text("Enter CPU Register to Read in HEX Format"), .result = Word04()},
    {.name = "Execute Weekly Selftest", .code = 0x21},
    {.name = "Execute Monthly Selftest", .code = 0x23},
    {.name = "Read Last Error", .code = 0x6B, .caption = Text("Last Error"),
     .result = {ResultKind::Word, 1, false, 2}},
    {.name = "Clear All Errors", .code = 0x09, .caption = Text("Error Status"),
     .result = {ResultKind::Byte, 127, false, 4}},
    {.name = "Test Flash Sector", .code = 0x6C, .words = {Column(0), Column(1)}, .arguments = kFlashSectors,
     .argumentValues = kFlashSectorWords,
     .unknownArgument = Text("No flash sector selected!\nNothing was sent."), .argumentColumns = 2, .clearsValueFirst = true,
     .caption = Text("Flash Status"), .result = {.kind = ResultKind::Fields, .fields = kFlashFields}},
    {.name = "Test LCD", .code = 0x6D, .words = {kArg}, .arguments = kOffOn},
    // The value goes to the device as a 16-bit number: anything else is refused, not sent as 0.
    {.name = "K7ProUI Test", .code = 0xA0, .words = {kArg, Word{W::DecimalWord}}, .arguments = kProUiTests,
     .valueFromEdit = true},
};

}  // namespace

// The table is built on the first call, and every later call returns the same object.
const TestConsoleTable& ModuleConsoleTable() {
    static const TestConsoleTable table{
        .dialogCaption = "MBat / Auto Test Fixture Control",
        .mbatCode = 0x69,
        .mbatTests = kMbatTests,
        .testNotSupported = Text("Not supported-serial port in use"),
        .fixtureCommands = kFixtureCommands,
        .noCommandSelected = Text("No ATF command selected!"),
        .invalidHexValue = Text("The value must be one to four hexadecimal digits (0-9, A-F).\nNothing was sent."),
        .invalidDecimalValue = Text("The value must be a decimal number from 0 to 65535.\nNothing was sent."),
        .noArgumentSelected = Text("No argument selected!\nNothing was sent."),
    };
    return table;
}

}  // namespace qorvel32
