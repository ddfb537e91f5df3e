// A device's 8-bit text (Windows-1252) in the windows' UTF-8 and back: every byte survives the
// trip, the bytes 0x80 to 0x9F are the code page's characters, and what it cannot carry is
// refused, never replaced.
#include "platform/text/EightBitText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(EightBitText, EveryByteComesBackAsItWas) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    const std::string shown = platform::EightBitToUtf8(all);
    EXPECT_EQ(platform::Utf8ToEightBit(shown), all);
    EXPECT_EQ(platform::FirstCharacterWithoutEightBit(shown), "");
    EXPECT_EQ(platform::EightBitToUtf8("Gr\xFC\xDF" "e"), "Gr\u00FC\u00DF" "e");
}

// The code page's row 0x80 to 0x9F as it is published, the five bytes without a character
// standing for themselves; a text with the euro sign and an en dash both ways.
TEST(EightBitText, TheHighControlRowIsTheWesternCodePages) {
    std::string row;
    for (int b = 0x80; b < 0xA0; ++b) row += static_cast<char>(b);
    const std::string expected =
        "\u20AC\u0081\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152\u008D\u017D\u008F"
        "\u0090\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u203A\u0153\u009D\u017E\u0178";
    EXPECT_EQ(platform::EightBitToUtf8(row), expected);
    EXPECT_EQ(platform::Utf8ToEightBit(expected), row);

    EXPECT_EQ(platform::Utf8ToEightBit("5\u20AC \u2013 ok"), "\x35\x80\x20\x96\x20\x6F\x6B");
    EXPECT_EQ(platform::EightBitToUtf8("\x35\x80\x20\x96\x20\x6F\x6B"), "5\u20AC \u2013 ok");
    EXPECT_EQ(platform::EightBitToUtf8("\xA0\xFF"), "\u00A0\u00FF");
}

TEST(EightBitText, WhatTheCodePageCannotCarryIsRefused) {
    struct Case { std::string text, first; };
    const Case cases[] = {
        {"a\u0100b", "\u0100"},             // the first character beyond ISO 8859-1
        {"\u0080", "\u0080"},               // the control 0x80 stands for: its byte is the euro
        {"\u0160\u20AD", "\u20AD"},         // a neighbour of the euro sign, after one that fits
        {"\U0001F600!", "\U0001F600"},      // four bytes of UTF-8
        {"a\xFF" "b", "\uFFFD"},            // a byte that is no UTF-8
        {"\xC3", "\uFFFD"},                 // a sequence cut short
        {"\xC3(", "\uFFFD"},                // a lead byte without its continuation
        {"\x80z", "\uFFFD"},                // a continuation without its lead
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::Utf8ToEightBit(c.text), std::nullopt) << c.text;
        EXPECT_EQ(platform::FirstCharacterWithoutEightBit(c.text), c.first) << c.text;
    }
}

}  // namespace
