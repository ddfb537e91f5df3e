/*
 * Describes this module's test console as data. Each fixture command gives its command code and
 * how the words it sends are built: from the chosen argument, a hex or decimal value, fixed
 * constants or the value's characters. It also gives the argument list offered and how the reply
 * is shown. ModuleConsoleTable bundles these commands with the MBAT test list and the console's
 * messages into one table, built once.
 */
#include "Qorvel10/data/CommandTables.h"

#include "common/factory/DeviceTestLists.h"

#include <string_view>

namespace qorvel10 {
namespace {

using namespace qorvel::factory;
using W = WordSource;

using namespace qorvel::factory::lists;
// The one argument offered by the "K7ProUI Test" command.
constexpr std::string_view kLcdTests[] = {"Test LCD"};

// Shorthands for the word kinds most commands send. Fixed adds a constant word: the three port
// writes use 2, 1 and 0 to pick whole port, set bits or clear bits.
constexpr Word kArg{W::Argument};
constexpr Word kHex{W::HexValue};
constexpr Word Fixed(int value) { return {W::Constant, value}; }

// One result description shared by four commands. Only byArgument varies, and only Read ADC sets
// it.
constexpr Result Word04(bool byArgument = false) { return {ResultKind::Word, 1, byArgument, 4}; }

// The index is the fixture command number, as the automation command line names it too.
const FixtureCommand kFixtureCommands[] = {
    {.name = "Read Port Data", .code = 0x60, .words = {kArg}, .arguments = kReadPorts,
     .caption = {9558}, .result = Word04()},
    {.name = "Write Port Data - Set Whole Port", .code = 0x61, .words = {Fixed(2), kArg, kHex},
     .arguments = kWritePorts, .caption = {9559}},
    {.name = "Write Port Data - Set Bits", .code = 0x61, .words = {Fixed(1), kArg, kHex},
     .arguments = kWritePorts, .caption = {9559}},
    {.name = "Write Port Data - Clear Bits", .code = 0x61, .words = {Fixed(0), kArg, kHex},
     .arguments = kWritePorts, .caption = {9559}},
    {.name = "Write Serial Number", .code = 0x62,
     .words = {Word{W::ValueCharacters, 0}, Word{W::ValueCharacters, 1}, Word{W::ValueCharacters, 2},
               Word{W::ValueCharacters, 3}},
     .minimumValueLength = 8, .valueTooShort = {9550}, .caption = {9565}},
    {.name = "Dump Cap Charge", .code = 0x63, .words = {kArg}, .arguments = kDumps, .remembersArgument = false},
    {.name = "Sound 1KHZ Tone", .code = 0x64, .words = {kArg}, .arguments = kOffOn},
    {.name = "Read ADC", .code = 0x65, .words = {kArg}, .arguments = kAdcChannels, .caption = {9560},
     .result = Word04(true)},
    {.name = "Shock", .code = 0x66},
    {.name = "Charge and Shock", .code = 0x67, .words = {Word{W::ArgumentValue}}, .arguments = kEnergies,
     .argumentValues = kEnergyValues, .unknownArgument = {9551}},
    {.name = "Interlock Test", .code = 0x68, .words = {kArg}, .arguments = kInterlockPaths, .caption = {9561},
     .result = Word04()},
    {.name = "Read CPU Register Word", .code = 0x6A, .words = {kHex}, .caption = {9562}, .result = Word04()},
    {.name = "Execute Weekly Selftest", .code = 0x21},
    {.name = "Execute Monthly Selftest", .code = 0x23},
    {.name = "Read Last Error", .code = 0x6B, .caption = {9563}, .result = {ResultKind::Word, 1, false, 2}},
    {.name = "Clear All Errors", .code = 0x09, .caption = {9564}, .result = {ResultKind::Byte, 127, false, 4}},
    {.name = "Test LCD", .code = 0x6D, .words = {kArg}, .arguments = kOffOn},
    // Its one sub-test is the device's fifth. The value goes to the device as a 16-bit number:
    // anything else is refused, not sent as 0 or cut to 16 bits.
    {.name = "K7ProUI Test", .code = 0xA0, .words = {Word{W::Argument, 5}, Word{W::DecimalWord}},
     .arguments = kLcdTests, .valueFromEdit = true},
};

}  // namespace

// The table is a function-local static, built on the first call, so every caller gets the same
// object by reference. The last three messages give id 0 together with their own text.
const TestConsoleTable& ModuleConsoleTable() {
    static const TestConsoleTable table{
        .dialogCaption = "MBat/Auto Test Fixture Control",
        .mbatCode = 0x69,
        .mbatTests = kMbatTests,
        .testNotSupported = {9548},
        .fixtureCommands = kFixtureCommands,
        .noCommandSelected = {9549},
        .invalidHexValue = {0, "The value must be one to four hexadecimal digits (0-9, A-F).\nNothing was sent."},
        .invalidDecimalValue = {0, "The value must be a decimal number from 0 to 65535.\nNothing was sent."},
        .noArgumentSelected = {0, "No argument selected!\nNothing was sent."},
    };
    return table;
}

}  // namespace qorvel10
