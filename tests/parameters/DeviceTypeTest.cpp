/*
 * Checks how CFileClass turns a model number into a device type, how the code-version text changes
 * that result, and what SetDefaultParameters writes into the operating-parameter record for each
 * type. Most default tests first fill the record with a sentinel byte, so any byte the defaults
 * leave alone can be checked to still hold it. The Defaults fixture keeps a MessageRecorder, so a
 * test can assert that no message box, or exactly one, was shown. The last test checks that each
 * CPR configuration bit setter changes only its own bit.
 */
#include "Qorvel10/CQorvel10App.h"
#include "Qorvel10/CFileClass.h"
#include "tests/support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {
using qorvel10::CFileClass;
using qorvel::parameters::OpParms;

// Zeroes the whole field before copying at most 8 characters, so a shorter text stays
// zero-terminated: "6250" leaves bytes 4 to 7 zero, while "00034400" fills all 8 with no zero
// byte.
void SetModelField(CFileClass& doc, const std::string& text) {
    auto field = doc.m_opParms.MutableModelField();
    std::fill(field.begin(), field.end(), 0);
    std::copy(text.begin(), text.begin() + std::min<std::size_t>(text.size(), 8), field.begin());
}

// Each range is probed at both edges: 6684 gives 0 but 6685 gives 12, and 88231 alone gives 13
// while 88230 and 88232 both give 0.
TEST(DeviceType, ModelNumberBoundaries) {
    struct Case {
        int model;
        int type;
    };
    const Case cases[] = {
        {-5, 9},     {0, 9},       {1, 0},
        {999, 0},    {1000, 0},    {6199, 0},    {6200, 1},    {6299, 1},    {6300, 0},
        {6399, 0},   {6400, 4},    {6499, 4},    {6500, 0},    {6684, 0},    {6685, 12},   {6689, 12},
        {6690, 10},  {6694, 10},   {6695, 11},   {6699, 11},   {6700, 0},    {34099, 0},   {34100, 3},
        {34125, 3},  {34126, 0},   {34199, 0},   {34200, 6},   {34299, 6},   {34300, 7},   {34349, 7},
        {34350, 8},  {34399, 8},   {34400, 9},   {34499, 9},   {34500, 0},   {85199, 0},   {85200, 14},
        {85201, 0},  {87299, 0},   {87300, 15},  {87399, 15},  {87400, 0},   {88199, 0},   {88200, 5},
        {88229, 5},  {88230, 0},   {88231, 13},  {88232, 0},
    };
    CFileClass doc;
    SetModelField(doc, "34400");  // the document's own model (type 9) stands in for 0 and below only
    for (const Case& c : cases) {
        EXPECT_EQ(doc.GetAedType(c.model), c.type) << c.model;
    }
}

// Only the 6200 range is split. A code text that starts with uppercase "RT" gives type 2, even
// with no dot after it; lowercase or mixed case, "R", an empty text or another prefix gives 1. At
// 6400 the result is 4 for every text.
TEST(DeviceType, CodeVersionDecidesThe6200Range) {
    struct Case {
        const char* code;
        int type;
    };
    for (const Case& c : {Case{"RT.01", 2}, Case{"RT", 2}, Case{"rt.01", 1}, Case{"Rt.01", 1},
                          Case{"R", 1}, Case{"", 1}, Case{"D4.02", 1}}) {
        // A fresh document for each case, so no code text is left over from an earlier case.
        CFileClass doc;
        doc.m_codeVersionText = c.code;
        EXPECT_EQ(doc.GetAedType(6250), c.type) << c.code;
        EXPECT_EQ(doc.GetAedType(6400), 4) << c.code;
    }
}

// Leading zeros are read as part of the number, so "00034350" gives 34350 and type 8 for both 0
// and -1. The second half shows that the fallback model goes through the same RT split.
TEST(DeviceType, ZeroOrLessMeansTheDocumentsOwnModel) {
    CFileClass doc;
    SetModelField(doc, "00034350");
    EXPECT_EQ(doc.GetAedType(0), 8);
    EXPECT_EQ(doc.GetAedType(-1), 8);
    // SetModelField clears the old "00034350" first, so this reads as 6250 and not as 62504350.
    SetModelField(doc, "6250");
    doc.m_codeVersionText = "RT.03";
    EXPECT_EQ(doc.GetAedType(0), 2);
}

// True only for uppercase "D4" followed by .00 to .02, or by nothing at all; .03, .10, another
// prefix, lowercase and an empty text all give false.
TEST(EarlyD4Firmware, CodeVersionTexts) {
    struct Case {
        const char* code;
        bool early;
    };
    for (const Case& c : {Case{"D4.00", true}, Case{"D4.02", true}, Case{"D4.03", false}, Case{"D4.10", false},
                          Case{"D5.01", false}, Case{"d4.01", false}, Case{"", false}, Case{"D4", true}}) {
        CFileClass doc;
        doc.m_codeVersionText = c.code;
        EXPECT_EQ(doc.IsEarlyD4Firmware(), c.early) << c.code;
    }
}

// Defaults per type, as the record must read afterwards.
struct Column {
    int type;
    // Expected values in the order the test reads them; the A variants apply when option A is set
    // in the device-info block.
    std::uint16_t maxShocks, daylight, cprPrompt, cprTime, cprTimeA, vfvt, svt, breathing, breathingA, manual;
    // nullopt means the type leaves the startup-prompt bytes 96 and 97 alone, so they must still
    // read 0x5A5A.
    std::optional<std::uint16_t> startup;
    std::uint16_t promptSet, remain;
    const char* model;
};
// clang-format off
const Column kColumns[] = {
    {1,  255, 255, 0, 60, 120, 180,   0,   0, 0,   0, std::nullopt, 0, 1, "6200"},
    {4,  255, 255, 0, 60, 120, 180,   0,   0, 0,   0, std::nullopt, 0, 1, "6400"},
    {2,  255,   0, 1, 60, 120, 180,   0,   0, 0,   0, std::nullopt, 0, 1, "6200"},
    {3,  255,   0, 1, 60, 120, 180,   0,   0, 0,   0, std::nullopt, 0, 1, "34100"},
    {6,   99, 255, 0, 60, 120, 160, 200,   0, 0,   0, std::nullopt, 0, 1, "34200"},
    {7,   99, 255, 0, 60, 120, 160, 330, 255, 0,   0, std::nullopt, 0, 1, "34300"},
    {8,   99, 255, 1, 60, 120, 180, 330,   0, 0,   0, std::nullopt, 0, 1, "34350"},
    {9,   99, 255, 0, 60, 120, 160, 330, 255, 0, 255, std::nullopt, 0, 2, "34400"},
    {10,  99, 255, 4, 60, 135, 160, 330,   0, 0,   0, 1, 1, 1, "6690"},
    {11,  99, 255, 4, 60, 135, 160, 330,   0, 0,   0, 1, 1, 1, "6695"},
    {12,  99, 255, 4, 60, 135, 160, 330,   0, 0,   0, 1, 1, 1, "6685"},
    {15,  99, 255, 4, 60, 135, 160, 330,   0, 0,   0, 1, 1, 1, "87300"},
    {5,  255,   0, 3, 60, 135, 180, 330,   0, 0,   0, 1, 1, 1, "88200"},
    {13, 255,   0, 3, 60, 135, 180, 330,   0, 0,   0, 1, 1, 1, "88231"},
    {14, 255,   0, 3, 60, 135, 180, 330,   0, 0,   0, 1, 1, 1, "88231"},
};
// clang-format on

constexpr std::uint8_t kSentinel = 0x5A;

// Every byte that the defaults write, per field width.
const std::pair<std::size_t, std::size_t> kWrittenFields[] = {
    {0, 2}, {2, 2}, {4, 2}, {6, 2}, {8, 2}, {10, 2}, {28, 2}, {30, 2}, {32, 2}, {34, 2}, {36, 2}, {38, 2},
    {40, 2}, {42, 2}, {48, 4}, {52, 4}, {88, 2}, {98, 2}, {102, 2}, {104, 2},
};

class Defaults : public ::testing::Test {
protected:
    qvtest::MessageRecorder recorder;
};

// Every column runs under all four settings of the two option bytes, 15 × 4 = 60 runs. Byte 24 of
// the info block is option A (1 or 0) and byte 36 is option B (1 or 255).
TEST_F(Defaults, EachColumnWritesItsValuesAndNothingElse) {
    for (bool optionA : {false, true}) {
        for (bool optionB : {false, true}) {
            for (const Column& c : kColumns) {
                SCOPED_TRACE(testing::Message() << "type " << c.type << " A " << optionA << " B " << optionB);
                CFileClass doc;
                std::fill(doc.m_opParms.MutableBytes().begin(), doc.m_opParms.MutableBytes().end(), kSentinel);
                doc.m_aedInfo.MutableBlock()[24] = optionA ? 1 : 0;
                // Option B off is 255, not 0.
                doc.m_aedInfo.MutableBlock()[36] = optionB ? 1 : 255;
                ASSERT_TRUE(doc.SetDefaultParameters(c.type));

                const OpParms& r = doc.m_opParms;
                EXPECT_EQ(r.SecondShockEnergy(), 300);
                EXPECT_EQ(r.MaxShocks(), c.maxShocks);
                EXPECT_EQ(r.SameEnergyAfterConversion(), 255);
                EXPECT_EQ(r.DaylightSaving(), c.daylight);
                EXPECT_EQ(r.ElectrodeTest(), 255);
                EXPECT_EQ(r.VoiceRecording(), 0);
                EXPECT_EQ(r.CprPrompt(), c.cprPrompt);
                EXPECT_EQ(r.AsystolePrompt(), 0);
                EXPECT_EQ(r.CprTime(), optionA ? c.cprTimeA : c.cprTime);
                EXPECT_EQ(r.EnergyProtocol(), 0);
                EXPECT_EQ(r.VfVtRate(), c.vfvt);
                EXPECT_EQ(r.SvtRate(), c.svt);
                EXPECT_EQ(r.EcgMonitoringDuringCpr(), 0);
                EXPECT_EQ(r.CheckBreathingPrompt(), optionA ? c.breathingA : c.breathing);
                EXPECT_EQ(r.LcdContrast(), 40u);
                EXPECT_EQ(r.WhiteScreen(), 0u);
                EXPECT_EQ(r.ManualButtonWord(), c.manual);
                EXPECT_EQ(r.StartupPrompt(), c.startup.value_or(0x5A5A));
                EXPECT_EQ(r.CprPromptSet(), c.promptSet);
                EXPECT_EQ(r.RemainInManualMode(), c.remain);
                EXPECT_EQ(r.PromptSoundLevel(), 6);
                // Option B: bits 0 and 1 off, bit 2 on, the rest kept; without it all kept.
                EXPECT_EQ(r.CprConfigBits(), optionB ? 0x5A5C : 0x5A5A);
                EXPECT_EQ(r.ModelText(), c.model);

                // Untouched: serial field, carried bytes, parameter version, configuration
                // words, self-test time, and the model field behind its zero byte.
                std::array<bool, 128> written{};
                // Marks each byte of each listed field; for example {48, 4} marks bytes 48 to 51.
                for (auto [at, n] : kWrittenFields)
                    for (std::size_t i = 0; i < n; ++i) written[at + i] = true;
                if (c.startup) written[96] = written[97] = true;
                // Bytes 106 and 107 hold the CPR configuration bits, which are checked above.
                // Option B may change some of their bits, so the sentinel check skips them.
                written[106] = written[107] = true;
                const std::size_t modelLength = std::string(c.model).size();
                // Marks the model text and its terminating zero from offset 12: "34350" marks
                // bytes 12 to 17, so bytes 18 and 19 must keep the sentinel.
                for (std::size_t i = 0; i <= modelLength; ++i) written[12 + i] = true;
                for (std::size_t i = 0; i < 128; ++i)
                    if (!written[i]) {
                        EXPECT_EQ(r.Bytes()[i], kSentinel) << "byte " << i;
                    }
            }
        }
    }
    // None of the 60 runs may show a message box.
    EXPECT_TRUE(recorder.Boxes().empty());
}

// Type 0 resolves through the document's own model "00034400" to type 9. That type's defaults are
// applied, but the field keeps its eight characters, leading zeros included.
TEST_F(Defaults, TypeZeroUsesTheOwnModelAndKeepsTheModelField) {
    CFileClass doc;
    SetModelField(doc, "00034400");
    ASSERT_TRUE(doc.SetDefaultParameters(0));
    EXPECT_EQ(doc.m_opParms.ManualButtonWord(), 255);  // type 9
    EXPECT_EQ(doc.m_opParms.RemainInManualMode(), 2);
    EXPECT_EQ(doc.m_opParms.ModelText(), "00034400");
}

// An explicit type writes its model text and one zero over the start of the field, leaving the old
// tail "00"; reading stops at that zero, giving 34350.
TEST_F(Defaults, ExplicitTypeWritesItsModelOverTheFirstBytes) {
    CFileClass doc;
    SetModelField(doc, "00034400");
    ASSERT_TRUE(doc.SetDefaultParameters(8));
    const auto f = doc.m_opParms.ModelField();
    EXPECT_EQ(std::string(f.begin(), f.end()), std::string("34350\0" "00", 8));
    EXPECT_EQ(doc.m_opParms.ModelNumberValue(), 34350);

    ASSERT_TRUE(doc.SetDefaultParameters(14));
    EXPECT_EQ(doc.m_opParms.ModelText(), "88231");
}

// The three models resolve to type 0, as in the boundary table, and 16 and -1 are explicit types
// outside the table. Each case must return false, leave the record byte for byte as it was, and
// show one MB_OK box.
TEST_F(Defaults, UnsupportedTypeShowsMessage8098AndChangesNothing) {
    struct Case {
        const char* model;
        int type;
    };
    for (const Case& c : {Case{"00000999", 0}, Case{"00034126", 0}, Case{"00088230", 0}, Case{"6200", 16},
                          Case{"6200", -1}}) {
        // Cleared for each case, so the count of one applies to that case alone.
        recorder.Clear();
        CFileClass doc;
        std::fill(doc.m_opParms.MutableBytes().begin(), doc.m_opParms.MutableBytes().end(), kSentinel);
        SetModelField(doc, c.model);
        const OpParms before = doc.m_opParms;
        EXPECT_FALSE(doc.SetDefaultParameters(c.type)) << c.model << " " << c.type;
        EXPECT_EQ(doc.m_opParms, before);
        ASSERT_EQ(recorder.Boxes().size(), 1u);
        EXPECT_EQ(recorder.Boxes()[0].text, "Error Code 98\n\nAED Model not supported.");
        EXPECT_EQ(recorder.Boxes()[0].style, static_cast<unsigned>(platform::ui::MB_OK));
    }
}

// From 0xFF00, the three setters give 0xFF07, and clearing CPR-first gives 0xFF05, so CPR-first is
// bit 1 and the high byte is never touched. ClearParameterBlock then zeroes every byte of the
// record.
TEST(CprConfigBits, SettersAndGettersTouchOnlyTheirBit) {
    CFileClass doc;
    doc.m_opParms.SetCprConfigBits(0xFF00);
    doc.SetUkCpr(true);
    EXPECT_TRUE(doc.GetUkCpr());
    EXPECT_FALSE(doc.GetCprFirst());
    doc.SetCprFirst(true);
    doc.SetCompressionsOnlyCpr(true);
    EXPECT_EQ(doc.m_opParms.CprConfigBits(), 0xFF07);
    doc.SetCprFirst(false);
    EXPECT_EQ(doc.m_opParms.CprConfigBits(), 0xFF05);
    EXPECT_TRUE(doc.GetCompressionsOnlyCpr());
    doc.ClearParameterBlock();
    for (auto b : doc.m_opParms.Bytes()) EXPECT_EQ(b, 0);
}

}  // namespace
