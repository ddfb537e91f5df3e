// The automation command line's three fields, the lot number its argument may hold, and the
// dated entry that closes an error log.
#include "common/automation/CommandLine.h"
#include "common/automation/DatedEntry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

using qorvel::automation::DatedEntry;
using qorvel::automation::DecimalFieldValue;
using qorvel::automation::LotNumberValue;
using qorvel::automation::ParseCommandLine;

TEST(CommandLine, Fields) {
    struct Case {
        const char* line;
        int command;
        const char* argument;
        int port;
    };
    const Case cases[] = {
        // The inner blank belongs to the argument.
        {"1 C:\\My Files\\aed.txt 2", 1, "C:\\My Files\\aed.txt", 2},
        // Leading white space of the line is skipped.
        {"  7 x 3", 7, "x", 3},
        {"\t\r\n\v\f 7 x 3", 7, "x", 3},
        // The port's value is kept as it is; the link opens COM1 for it.
        {"2 params.txt 9", 2, "params.txt", 9},
        // No blank: no command field, command 0.
        {"12345", 0, "", 0},
        {"1\tx\t1", 0, "", 0},
        // No port field of its own: the rest is the port field, the argument empty.
        {"1 out.txt", 1, "", 0},
        {"1 3", 1, "", 3},
        // Trailing blanks of the argument stay, leading ones go; trailing white space of the line
        // goes before the port field is found.
        {"1  a b  2", 1, "a b ", 2},
        {"1 a 2 \t\r\n", 1, "a", 2},
        // The port field's low 8 bits; its leading white space is skipped.
        {"1 a 257", 1, "a", 1},
        {"1 a 386", 1, "a", 130},
        {"1 a -255", 1, "a", 1},
        {"1 a 2x", 1, "a", 2},
        {"1 a \t4", 1, "a", 4},
        // A tab is no field separator: the whole rest is the port field.
        {"1 a\t4", 1, "", 0},
        // Numbers: a sign, digits up to the first other character.
        {"-3 x 1", -3, "x", 1},
        {"+11 42 1", 11, "42", 1},
        {"25x x 1", 25, "x", 1},
        {"x1 x 1", 0, "x", 1},
        {"99999999999 x 1", 2147483647, "x", 1},
        {"11 0 1", 11, "0", 1},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseCommandLine(c.line);
        EXPECT_EQ(parsed.command, c.command) << '"' << c.line << '"';
        EXPECT_EQ(parsed.argument, c.argument) << '"' << c.line << '"';
        EXPECT_EQ(parsed.port, c.port) << '"' << c.line << '"';
    }
}

TEST(CommandLine, DecimalValues) {
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {
        {"", 0},          {"abc", 0},        {"  42", 42},       {"\t-7x", -7},
        {"+", 0},         {"- 5", 0},        {"0012", 12},       {"-2147483648", -2147483647 - 1},
        {"4294967297", 2147483647},           {"-99999999999", -2147483647 - 1},
    };
    for (const Case& c : cases) EXPECT_EQ(DecimalFieldValue(c.text), c.value) << '"' << c.text << '"';
}

// The lot number is the unsigned 32-bit number the argument holds, every one of them; anything
// else is no lot number (rather than one the battery would keep in its place).
TEST(CommandLine, LotNumbers) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> value;
    };
    const Case cases[] = {
        {"0", 0u},
        {"4242", 4242u},
        {"2147483647", 2147483647u},
        {"2147483648", 2147483648u},
        {"3000000000", 3000000000u},
        {"4294967295", 4294967295u},
        {" 0012 ", 12u},
        {"+7", 7u},
        {"4294967296", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"-1", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"+", std::nullopt},
        {"12abc", std::nullopt},
        {"1 2", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(LotNumberValue(c.text), c.value) << '"' << c.text << '"';
}

std::tm Time(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

TEST(DatedEntry, TwelveHourClockAndTheDeviceLine) {
    struct Case {
        std::tm time;
        const char* dateLine;
    };
    const Case cases[] = {
        {Time(2025, 3, 7, 0, 5, 9), "03/07/2025  12:05:09 AM\r\n"},
        {Time(2025, 3, 7, 9, 0, 0), "03/07/2025  09:00:00 AM\r\n"},
        {Time(2025, 12, 31, 11, 59, 59), "12/31/2025  11:59:59 AM\r\n"},
        {Time(2025, 12, 31, 12, 0, 0), "12/31/2025  12:00:00 PM\r\n"},
        {Time(2026, 1, 1, 13, 7, 30), "01/01/2026  01:07:30 PM\r\n"},
        {Time(2026, 1, 1, 23, 59, 0), "01/01/2026  11:59:00 PM\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DatedEntry(c.time, "00034410", "12345678", "D4.0"),
                  std::string(c.dateLine) + "00034410 12345678 D4.0\r\n\r\n");
    // Empty fields keep their blanks.
    EXPECT_EQ(DatedEntry(Time(2025, 3, 7, 14, 5, 9), "", "", ""), "03/07/2025  02:05:09 PM\r\n  \r\n\r\n");
}

}  // namespace
