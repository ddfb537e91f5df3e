// The spin bars' stepping rules and the record-to-control conversions, as plain functions.
#include "common/maindialog/RecordControls.h"
#include "common/maindialog/SpinRules.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>

namespace {
using namespace qorvel::maindialog;

// Both ranges run from 3 to 99; only kUnlimited sets upToUnlimited, which the cases below show
// lets 99 step up to 255, the value standing for no limit, and lets 255 step back to 99.
constexpr MaxShocksRange kLimited{3, 99, false};
constexpr MaxShocksRange kUnlimited{3, 99, true};

// Traced from the cases: a step moves by 1 and the result is clamped, so 10 Down gives 9 and 150
// Up gives 151, clamped to 99. 255 survives only when no step is taken, and is reached from 99 or
// 254 only when upToUnlimited is set.
TEST(SpinRules, MaxShocks) {
    struct Case { int value; SpinStep step; MaxShocksRange range; int expected; };
    for (const Case& c : {
             Case{99, SpinStep::Up, kUnlimited, 255},   // type 4 or more: from 99 to no limit
             Case{255, SpinStep::Down, kUnlimited, 99},
             Case{255, SpinStep::Down, kLimited, 99},
             Case{99, SpinStep::Up, kLimited, 99},      // below type 4 it stays
             Case{98, SpinStep::Up, kUnlimited, 99},
             // Only 99 jumps: a typed value above the limit steps by 1 and is clamped, unless
             // the step lands on 255 itself.
             Case{100, SpinStep::Up, kUnlimited, 99},
             Case{150, SpinStep::Up, kUnlimited, 99},
             Case{253, SpinStep::Up, kUnlimited, 99},
             Case{254, SpinStep::Up, kUnlimited, 255},
             Case{255, SpinStep::Up, kUnlimited, 99},
             Case{150, SpinStep::Down, kUnlimited, 99},
             Case{255, SpinStep::None, kLimited, 255},  // 255 is kept on any device
             Case{254, SpinStep::None, kUnlimited, 99},
             Case{3, SpinStep::Down, kLimited, 3},
             Case{10, SpinStep::Down, kLimited, 9},
             Case{10, SpinStep::Up, kUnlimited, 11},
             Case{500, SpinStep::None, kLimited, 99},   // other scroll codes only clamp
             Case{0, SpinStep::None, kUnlimited, 3},
         }) {
        EXPECT_EQ(StepMaxShocks(c.value, c.step, c.range), c.expected) << c.value;
    }
}

// The earlier generation's ranges: types 3 and 5 take 3 to 99 or no limit and jump between 99
// and 255; the other early types step through 6 to 255; the later ones stay within 3 to 99.
TEST(SpinRules, MaxShocksOfTheEarlierGeneration) {
    // kLater shares its first three values with kLimited, yet 255 with no step is clamped to 99
    // here and kept there, so the explicit false in the fourth field alone changes that outcome.
    // With kJumping, any value above 99 steps up to 255 instead of being clamped, and 3 rises to
    // the low bound 6.
    constexpr MaxShocksRange kJumping{6, 255, true, false};
    constexpr MaxShocksRange kEarly{6, 255, false, false};
    constexpr MaxShocksRange kLater{3, 99, false, false};
    struct Case { int value; SpinStep step; MaxShocksRange range; int expected; };
    for (const Case& c : {
             Case{99, SpinStep::Up, kJumping, 255},
             Case{255, SpinStep::Down, kJumping, 99},
             Case{150, SpinStep::Up, kJumping, 255},   // anything past 99 steps up to no limit
             Case{255, SpinStep::Up, kJumping, 255},
             Case{98, SpinStep::Up, kJumping, 99},
             Case{150, SpinStep::Down, kJumping, 149},
             Case{6, SpinStep::Down, kJumping, 6},
             Case{3, SpinStep::None, kJumping, 6},
             Case{6, SpinStep::Down, kEarly, 6},        // type 4 at 6, down: stays
             Case{255, SpinStep::Down, kEarly, 254},    // no jump back on these types
             Case{99, SpinStep::Up, kEarly, 100},
             Case{255, SpinStep::Up, kEarly, 255},
             Case{99, SpinStep::Up, kLater, 99},
             Case{255, SpinStep::None, kLater, 99},     // no limit is no value of theirs
             Case{255, SpinStep::Down, kLater, 99},
             Case{3, SpinStep::Down, kLater, 3},
         }) {
        EXPECT_EQ(StepMaxShocks(c.value, c.step, c.range), c.expected)
            << c.value << " low " << c.range.low << " jumps " << c.range.upToUnlimited;
    }
}

TEST(SpinRules, ScrollCodes) {
    // Only codes 0 and 1 map to a step; any other code, such as 5, gives None, which StepMaxShocks
    // treats as a clamp alone.
    EXPECT_EQ(SpinStepOfScrollCode(0), SpinStep::Up);
    EXPECT_EQ(SpinStepOfScrollCode(1), SpinStep::Down);
    EXPECT_EQ(SpinStepOfScrollCode(5), SpinStep::None);
}

TEST(SpinRules, LinearSteps) {
    // The last two arguments bound the result: 180 Up against a top of 180 stays at 180, while 99
    // Up reaches the top of 100.
    EXPECT_EQ(StepClamped(180, SpinStep::Up, 1, 60, 180), 180);
    EXPECT_EQ(StepClamped(60, SpinStep::Down, 1, 60, 180), 60);
    EXPECT_EQ(StepClamped(99, SpinStep::Up, 1, 1, 100), 100);
    // VF/VT is held between 120 and 240: each end stays put when stepped outward, 195 Up gives
    // 200, and 300 with no step is clamped to 240.
    EXPECT_EQ(StepVfVt(240, SpinStep::Up), 240);
    EXPECT_EQ(StepVfVt(120, SpinStep::Down), 120);
    EXPECT_EQ(StepVfVt(195, SpinStep::Up), 200);
    EXPECT_EQ(StepVfVt(300, SpinStep::None), 240);
}

TEST(SpinRules, SvtFollowsVfVt) {
    // An SVT rate not above the VF/VT rate is raised to 5 above it, so 195 and 200 against 200
    // both give 205, while 210 is left as it is; the two special values pass through unchanged.
    EXPECT_EQ(CoupleSvtToVfVt(200, 200), 205);
    EXPECT_EQ(CoupleSvtToVfVt(195, 200), 205);
    EXPECT_EQ(CoupleSvtToVfVt(210, 200), 210);
    EXPECT_EQ(CoupleSvtToVfVt(kSvtNoTherapy, 240), kSvtNoTherapy);
    EXPECT_EQ(CoupleSvtToVfVt(kSvtNotAvailable, 240), kSvtNotAvailable);
}

// Traced from the cases, SVT steps by 5 between 160 and 300, with no therapy lying just past 300,
// and early D4 caps the rate at 240. A Down step that would land at or below VF/VT, or below 160,
// becomes not available when allowsNa is set and is otherwise undone. Up from not available starts
// 5 above VF/VT, and 180 with no step is raised to 205 because VF/VT is 200.
TEST(SpinRules, Svt) {
    struct Case { int svt; SpinStep step; int vfvt; bool earlyD4; bool allowsNa; int expected; };
    for (const Case& c : {
             Case{245, SpinStep::Down, 240, false, true, kSvtNotAvailable},  // 240 is not above 240
             Case{245, SpinStep::Down, 240, false, false, 245},
             Case{300, SpinStep::Up, 200, false, false, kSvtNoTherapy},
             Case{kSvtNoTherapy, SpinStep::Up, 200, false, false, kSvtNoTherapy},
             Case{kSvtNoTherapy, SpinStep::Down, 200, false, false, 300},
             Case{240, SpinStep::Up, 200, true, false, 240},   // early D4 tops out at 240
             Case{235, SpinStep::Up, 200, true, false, 240},
             Case{300, SpinStep::Up, 200, true, false, 240},
             Case{220, SpinStep::Down, 180, false, false, 215},
             Case{160, SpinStep::Down, 120, false, true, kSvtNotAvailable},  // 155 is below 160
             Case{160, SpinStep::Down, 120, false, false, 160},
             Case{kSvtNotAvailable, SpinStep::Up, 200, false, true, 205},
             Case{kSvtNotAvailable, SpinStep::None, 200, false, true, kSvtNotAvailable},
             Case{180, SpinStep::None, 200, false, false, 205},
         }) {
        EXPECT_EQ(StepSvt(c.svt, c.step, SvtStepContext{c.vfvt, c.earlyD4, c.allowsNa}), c.expected)
            << c.svt << " vfvt " << c.vfvt;
    }
    // Where the step below 160 is taken and clamped, a rate just above 160 reaches 160; it is
    // still undone when it would not stay above VF/VT.
    struct Clamped { int svt; int vfvt; int withClamp; int without; };
    // The fourth context field decides the clamp: 162 Down reaches 157, which with the field set
    // is clamped to 160 and without it is undone to 162. 245 against 240 stays at 245 either way,
    // because 240 would not be above VF/VT.
    for (const Clamped& c : {Clamped{162, 120, 160, 162}, Clamped{160, 120, 160, 160}, Clamped{245, 240, 245, 245},
                             Clamped{250, 240, 245, 245}}) {
        EXPECT_EQ(StepSvt(c.svt, SpinStep::Down, SvtStepContext{c.vfvt, false, false, true}), c.withClamp) << c.svt;
        EXPECT_EQ(StepSvt(c.svt, SpinStep::Down, SvtStepContext{c.vfvt, false, false, false}), c.without) << c.svt;
    }
}

TEST(RecordControls, TextsAndWords) {
    // The third RateTexts field makes word matching ignore case, as the lowercase calls below
    // show. Text that matches no word is read as a number, giving 0 for an unmatched word and 215
    // for digits.
    const RateTexts texts{"No therapy for SVT", "Not Available", false};
    EXPECT_EQ(SvtText(330, texts), "No therapy for SVT");
    EXPECT_EQ(SvtText(0, texts), "Not Available");
    EXPECT_EQ(SvtText(205, texts), "205");
    EXPECT_EQ(VfVtText(0, texts), "Not Available");
    EXPECT_EQ(SvtValueOf("No therapy for SVT", texts), 330);
    EXPECT_EQ(SvtValueOf("no therapy for svt", texts), 0);  // exact comparison
    EXPECT_EQ(SvtValueOf("no therapy for svt", RateTexts{texts.noTherapy, texts.notAvailable, true}), 330);
    EXPECT_EQ(SvtValueOf("215", texts), 215);
    EXPECT_TRUE(IsRateWord("Not Available", texts));
    EXPECT_TRUE(IsRateWord("No therapy for SVT", texts));
    EXPECT_FALSE(IsRateWord("", texts));
    EXPECT_FALSE(IsRateWord("not available", texts));
    EXPECT_TRUE(IsRateWord("not available", RateTexts{texts.noTherapy, texts.notAvailable, true}));
    // Hex words print in upper case without leading zeros and parse at most four digits, stopping
    // at the first non-hex character, so 12345 gives 0x1234 and 1g gives 1. DecimalOf likewise
    // reads at most the given count of digits.
    EXPECT_EQ(HexWordText(0xBEEF), "BEEF");
    EXPECT_EQ(HexWordText(0x0A), "A");
    EXPECT_EQ(HexWordOf("beef"), 0xBEEF);
    EXPECT_EQ(HexWordOf("12345"), 0x1234);
    EXPECT_EQ(HexWordOf("1g"), 1);
    EXPECT_EQ(DecimalOf("1234", 3), 123);
    struct Exact { const char* text; std::optional<int> value; };
    // ExactDecimalOf accepts only bare digits, up to the given count and with no leading zero, so
    // 0 and 255 pass while 07, blanks, signs, empty text, 1000 and 9a give no value.
    for (const Exact& c : {Exact{"7", 7}, Exact{"0", 0}, Exact{"255", 255}, Exact{"07", {}}, Exact{"7 ", {}},
                           Exact{" 7", {}}, Exact{"-5", {}}, Exact{"+5", {}}, Exact{"abc", {}}, Exact{"", {}},
                           Exact{"1000", {}}, Exact{"9a", {}}}) {
        EXPECT_EQ(ExactDecimalOf(c.text, 3), c.value) << "'" << c.text << "'";
    }

    // WriteRightAligned pads the 8-byte field on the left with the character '0': 9300 becomes
    // 00009300, and empty text fills all eight bytes.
    std::array<std::uint8_t, 8> field{};
    WriteRightAligned(field, "9300");
    EXPECT_EQ(FieldTextOf(field), "00009300");
    WriteRightAligned(field, "");
    EXPECT_EQ(FieldTextOf(field), "00000000");
    WriteRightAligned(field, "12345678");
    EXPECT_EQ(FieldTextOf(field), "12345678");
}

}  // namespace
