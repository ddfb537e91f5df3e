/*
 * Tests for OpParms, a 128-byte record whose typed accessors read and write little-endian values
 * at fixed offsets, and for DecimalValue, which parses leading decimal text into an int. They
 * check field placement, the split of a word into a byte and its companion, single-bit CPR flags,
 * reading of eight-character text fields, and refusal of offsets past the record's end.
 */
#include "common/parameters/OpParms.h"
#include "common/parameters/DecimalText.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {
using qorvel::parameters::OpParms;

// 330 is 0x014A, so byte 38 is 0x4A and byte 39 is 0x01. Every value written has nonzero bytes, so
// exactly the 14 bytes at 2–3, 38–39, 48–55 and 106–107 must be nonzero.
TEST(OpParms, FieldsAreLittleEndianAtTheirOffsets) {
    OpParms r;
    r.SetMaxShocks(0x1234);
    r.SetSvtRate(330);
    r.SetLcdContrast(0xA1B2C3D4);
    r.SetWhiteScreen(0xFFFFFFFF);
    r.SetCprConfigBits(0x0107);
    const auto b = r.Bytes();
    EXPECT_EQ(b[2], 0x34);
    EXPECT_EQ(b[3], 0x12);
    EXPECT_EQ(b[38], 330 & 0xFF);
    EXPECT_EQ(b[39], 330 >> 8);
    EXPECT_EQ((std::vector<int>{b[48], b[49], b[50], b[51]}), (std::vector<int>{0xD4, 0xC3, 0xB2, 0xA1}));
    EXPECT_EQ((std::vector<int>{b[52], b[53], b[54], b[55]}), (std::vector<int>{255, 255, 255, 255}));
    EXPECT_EQ(b[106], 0x07);
    EXPECT_EQ(b[107], 0x01);
    // Nothing else was written.
    int written = 0;
    for (auto byte : b) written += byte != 0;
    EXPECT_EQ(written, 2 + 2 + 4 + 4 + 2);

    // A record built only from the copied bytes reads back the same values and compares equal.
    OpParms back;
    std::copy(b.begin(), b.end(), back.MutableBytes().begin());
    EXPECT_EQ(back.LcdContrast(), 0xA1B2C3D4u);
    EXPECT_EQ(back.MaxShocks(), 0x1234);
    EXPECT_EQ(back, r);
}

// The word at this offset is the manual-button byte with its companion as the high byte. Writing
// 255 as the word sets the button to 255 and the companion to 0; a companion of 255 alone reads as
// the word 0xFF00.
TEST(OpParms, ManualButtonIsOneByteWrittenAsAWord) {
    OpParms r;
    r.SetManualButtonCompanion(255);
    EXPECT_EQ(r.ManualButtonWord(), 0xFF00);
    r.SetManualButtonWord(255);
    EXPECT_EQ(r.ManualButton(), 255);
    EXPECT_EQ(r.ManualButtonCompanion(), 0);
}

// Starting from 0xA5F0, setting compressions-only and UK gives 0xA5F5, and clearing UK gives
// 0xA5F1. So compressions-only is bit 0 and UK is bit 2, and clearing CPR-first (bit 1), which was
// already clear, changes nothing.
TEST(OpParms, CprConfigBitsChangeOnlyTheirBit) {
    OpParms r;
    r.SetCprConfigBits(0xA5F0);
    r.SetCprConfigBit(OpParms::kCompressionsOnlyCpr, true);
    r.SetCprConfigBit(OpParms::kUkCpr, true);
    EXPECT_EQ(r.CprConfigBits(), 0xA5F5);
    r.SetCprConfigBit(OpParms::kUkCpr, false);
    r.SetCprConfigBit(OpParms::kCprFirst, false);
    EXPECT_EQ(r.CprConfigBits(), 0xA5F1);
    EXPECT_TRUE(r.CprConfigBit(OpParms::kCompressionsOnlyCpr));
    EXPECT_FALSE(r.CprConfigBit(OpParms::kCprFirst));
}

TEST(OpParms, TextFieldsReadAtMostEightCharactersUpToAZero) {
    struct Case {
        std::string field;  // 8 bytes
        int value;
    };
    // Each field is read up to its first zero or its eighth byte. An embedded zero stops "6200"
    // before "999", blanks or letters give 0, and leading spaces and a sign are accepted.
    for (const Case& c : {Case{"00034400", 34400}, Case{std::string("6200\0" "999", 8), 6200},
                          Case{"        ", 0}, Case{"ABCDEFGH", 0}, Case{"  -12abc", -12},
                          Case{std::string(8, '\0'), 0}}) {
        OpParms r;
        std::copy(c.field.begin(), c.field.end(), r.MutableModelField().begin());
        std::copy(c.field.begin(), c.field.end(), r.MutableSerialField().begin());
        r.SetCprPrompt(0x3939);  // digits right behind the serial field must not be read
        // 0x3939 puts the characters "99" right after the serial field; "00034400" has no zero
        // byte, so reading on would give 3440099 instead of 34400.
        EXPECT_EQ(r.ModelNumberValue(), c.value) << c.field;
        EXPECT_EQ(r.SerialNumberValue(), c.value) << c.field;
    }
}

TEST(OpParms, WriteModelTextEndsWithAZeroAndKeepsTheRest) {
    OpParms r;
    const std::string old = "00034400";
    std::copy(old.begin(), old.end(), r.MutableModelField().begin());
    // Writes the text and one zero, keeping bytes 6 and 7 of the old text.
    r.WriteModelText("34350");
    EXPECT_EQ(std::string(r.ModelField().begin(), r.ModelField().end()), std::string("34350\0" "00", 8));
    EXPECT_EQ(r.ModelText(), "34350");
    // Nine characters are cut to eight with no room for a zero; byte 20, just past the field at 12
    // to 19, stays 0.
    r.WriteModelText("123456789");  // never past the field
    EXPECT_EQ(r.ModelText(), "12345678");
    EXPECT_EQ(r.Bytes()[20], 0);
}

// U16 at 127 would need byte 128 and SetU32 at 125 would need bytes up to 128, so both throw, and
// nothing was written at 125. A word at 126 covers the last two bytes, 126 and 127.
TEST(OpParms, OffsetsPastTheRecordAreRefused) {
    OpParms r;
    EXPECT_THROW(r.U16(127), std::out_of_range);
    EXPECT_THROW(r.SetU32(125, 1), std::out_of_range);
    EXPECT_EQ(r.Bytes()[125], 0);
    EXPECT_NO_THROW(r.SetU16(126, 1));
}

}  // namespace

namespace {

// Leading spaces or tabs are skipped, one optional sign is read, and digits are read until the
// first other character. No digits, or a space after the sign, gives 0, and a value too large
// clamps to the int limits.
TEST(DecimalValue, ReadsLikeTheRuntimesNumberParser) {
    struct Case {
        const char* text;
        int value;
    };
    for (const Case& c : {Case{"321", 321}, Case{"  321", 321}, Case{"\t+7x", 7}, Case{"-45", -45},
                          Case{"0034400", 34400}, Case{"", 0}, Case{"x1", 0}, Case{"- 1", 0},
                          Case{"99999999999999", 2147483647}, Case{"-99999999999999", -2147483647 - 1}}) {
        EXPECT_EQ(qorvel::parameters::DecimalValue(c.text), c.value) << c.text;
    }
}

}  // namespace
