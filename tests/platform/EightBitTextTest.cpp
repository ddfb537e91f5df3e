// A device's 8-bit text in the windows' UTF-8 and back: every byte survives the trip, and what
// has no 8-bit form is replaced.
#include "platform/text/EightBitText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(EightBitText, EveryByteComesBackAsItWas) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    const std::string shown = platform::EightBitToUtf8(all);
    EXPECT_EQ(shown.size(), 127u + 2u * 128u);
    EXPECT_EQ(platform::Utf8ToEightBit(shown), all);
    EXPECT_EQ(platform::EightBitToUtf8("Gr\xFC\xDF" "e"), "Gr\u00FC\u00DF" "e");
}

TEST(EightBitText, WhatHasNo8BitFormIsReplaced) {
    struct Case { std::string text, bytes; };
    const Case cases[] = {
        {"\u20AC5", "?5"},              // three bytes of UTF-8, beyond the 8-bit set
        {"\U0001F600!", "?!"},          // four bytes
        {"a\xFF" "b", "a?b"},           // a byte that is no UTF-8
        {"\xC3", "?"},                  // a sequence cut short
        {"\xC3(", "?("},                // a lead byte without its continuation
        {"\x80z", "?z"},                // a continuation without its lead
        {"\u00E9\u0100", "\xE9?"},      // the last 8-bit character and the first beyond
    };
    for (const Case& c : cases) EXPECT_EQ(platform::Utf8ToEightBit(c.text), c.bytes) << c.text;
    EXPECT_EQ(platform::Utf8ToEightBit("\u20AC", '_'), "_");
}

}  // namespace
