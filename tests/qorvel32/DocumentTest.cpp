// This module's parameter document: device types, firmware tests, defaults per type, the
// comparison of a written record with the device's answer, and the record's start values.
#include "Qorvel32/CFileClass.h"
#include "Qorvel32/CQorvel32App.h"
#include "Qorvel32/DataLocation.h"
#include "Qorvel32/data/OpParmsDoc.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

namespace {

using qorvel32::CFileClass;
using qorvel32::OpParmsDoc;
using qorvel32::theApp;
using F = OpParmsDoc;

// Fixture shared by the document and comparison tests. theApp is one global object, so TearDown
// puts back every flag a test may change: factory mode, result and silent mode. Otherwise a later
// test could see model 1000 as type 11 instead of 0.
class Qorvel32Document : public ::testing::Test {
protected:
    // The module is silent until a call decides: these tests watch its boxes.
    Qorvel32Document() { theApp.SetSilentMode(0); }
    void TearDown() override {
        theApp.SetFactoryMode(0);
        theApp.m_nResult = 0;
        theApp.SetSilentMode(0);
    }
    // Records each message box the module raises; tests read its Texts() and Boxes() and call
    // Clear() between cases.
    qvtest::MessageRecorder recorder;
};

// ---- device types ----

TEST_F(Qorvel32Document, DeviceTypesAtTheirBoundaries) {
    // One row of the type table: model number, firmware code text, factory flag and expected type.
    struct Case {
        std::int32_t model;
        const char* code;
        bool factory;
        int type;
    };
    // Read in pairs, the rows mark each range edge: 34400 to 34499 give 10 and 34500 gives 0. 6200
    // becomes 2 with "RT.05" but stays 1 with "rt.05", "XX.05" or no code. 34200 becomes 7 from
    // "D4.20" on, while "D4.19" and "H6.20" leave it at 6. In factory mode a model that no range
    // holds gives 11, yet 999 stays 0 even there.
    const Case cases[] = {
        {999, "", false, 0},       {999, "", true, 0},         {1000, "", false, 0},
        {1000, "", true, 11},      {6199, "", false, 0},       {6200, "RT.05", false, 2},
        {6299, "RT.05", false, 2}, {6200, "rt.05", false, 1},  {6200, "XX.05", false, 1},
        {6200, "", false, 1},      {6400, "", false, 4},       {6499, "", false, 4},
        {34200, "D4.20", false, 7}, {34299, "D4.99", false, 7}, {34200, "D4.19", false, 6},
        {34200, "", false, 6},     {34200, "H6.20", false, 6}, {34300, "", false, 8},
        {34349, "", false, 8},     {34350, "", false, 9},      {34399, "", false, 9},
        {34400, "", false, 10},    {34499, "", false, 10},     {34500, "", false, 0},
        {34100, "", false, 3},     {34125, "", false, 3},      {34126, "", false, 0},
        {34126, "", true, 11},     {6690, "", false, 11},      {6694, "", false, 11},
        {6695, "", false, 12},     {6699, "", false, 12},      {6685, "", false, 0},
        {88200, "", false, 5},     {88229, "", false, 5},      {88230, "", false, 0},
        {88231, "", true, 11},
    };
    // One document serves every row: each row sets the code text and the global factory flag
    // before asking, so nothing from an earlier row carries over.
    CFileClass doc;
    for (const Case& c : cases) {
        theApp.SetFactoryMode(c.factory ? 1 : 0);
        doc.m_codeVersionText = c.code;
        EXPECT_EQ(doc.GetAedType(c.model), c.type) << c.model << " " << c.code << " factory " << c.factory;
    }
}

// A model of 0 or below falls back to the number written in the document's own record; a positive
// model is used as given.
TEST_F(Qorvel32Document, TheDocumentsOwnModelNumberWhenNoneIsGiven) {
    CFileClass doc;
    doc.m_opParms.WriteModelText("34400");
    // "34400" in the record gives type 10 for -1 and 0 alike, while 6400 passed in gives 4
    // whatever the record holds.
    EXPECT_EQ(doc.GetAedType(-1), 10);
    EXPECT_EQ(doc.GetAedType(0), 10);
    EXPECT_EQ(doc.GetAedType(6400), 4);
}

TEST_F(Qorvel32Document, TheEarlyDeviceTypesAreOneToFive) {
    struct Case {
        std::int32_t model;
        const char* code;
        bool factory;
        bool early;
    };
    // Types 1 to 5 count as early: 6200 (1), 6200 with RT.05 (2), 34100 (3), 6400 (4) and 88229
    // (5). Type 0, as for 999 or 5000, is not early, and neither is 11, the factory answer for
    // 5000.
    const Case cases[] = {
        {6200, "", false, true},       {6200, "RT.05", false, true},  {34100, "", false, true},
        {6400, "", false, true},       {88229, "", false, true},      {34200, "", false, false},
        {34200, "D4.20", false, false}, {34300, "", false, false},    {6690, "", false, false},
        {999, "", false, false},       {5000, "", false, false},      {5000, "", true, false},
    };
    CFileClass doc;
    for (const Case& c : cases) {
        theApp.SetFactoryMode(c.factory ? 1 : 0);
        doc.m_codeVersionText = c.code;
        EXPECT_EQ(doc.IsEarlyDeviceType(c.model), c.early) << c.model << " " << c.code << " factory " << c.factory;
    }
    // 0 or less: the document's own model.
    theApp.SetFactoryMode(0);
    // The code text is cleared so the record's model alone decides: 88200 gives type 5, which is
    // early, and 34350 gives 9, which is not.
    doc.m_codeVersionText.clear();
    doc.m_opParms.WriteModelText("88200");
    EXPECT_TRUE(doc.IsEarlyDeviceType(-1));
    doc.m_opParms.WriteModelText("34350");
    EXPECT_FALSE(doc.IsEarlyDeviceType(0));
}

TEST_F(Qorvel32Document, FirmwareTests) {
    struct Case {
        const char* code;
        bool lateD4, earlyH6, h6Below23;
    };
    // D4 counts as late from .20 on. H6 is early only for .11 and below 23 for .11, .12 and .22. A
    // lowercase prefix, another prefix or an empty text matches none of the tests. A bare "H6"
    // matches both H6 tests, and "D4.2x" is not late.
    const Case cases[] = {
        {"D4.02", false, false, false}, {"D4.19", false, false, false}, {"D4.20", true, false, false},
        {"H6.11", false, true, true},   {"H6.12", false, false, true},  {"H6.22", false, false, true},
        {"H6.23", false, false, false}, {"", false, false, false},      {"h6.05", false, false, false},
        {"XX.01", false, false, false}, {"H6", false, true, true},      {"D4.2x", false, false, false},
    };
    CFileClass doc;
    for (const Case& c : cases) {
        doc.m_codeVersionText = c.code;
        EXPECT_EQ(doc.IsLateD4Firmware(), c.lateD4) << c.code;
        EXPECT_EQ(doc.IsEarlyH6Firmware(), c.earlyH6) << c.code;
        EXPECT_EQ(doc.IsH6FirmwareBelow23(), c.h6Below23) << c.code;
    }
    // The shared early-D4 test reads the same way.
    doc.m_codeVersionText = "D4.02";
    // Early D4 holds for D4.02 but already fails at D4.03.
    EXPECT_TRUE(doc.IsEarlyD4Firmware());
    doc.m_codeVersionText = "D4.03";
    EXPECT_FALSE(doc.IsEarlyD4Firmware());
}

// ---- defaults ----

constexpr std::uint8_t kSentinel = 0xA5;
// Two sentinel bytes read as one 16-bit value give 0xA5A5, so an untouched two-byte field reads
// this.
constexpr std::uint16_t kSentinel16 = 0xA5A5;

// The fields the defaults set; anything else must keep the sentinel.
const std::map<std::size_t, int> kDefaultFieldWidths = {
    {F::kSecondShockEnergy, 2}, {F::kMaxShocks, 2},       {F::kSameEnergyAfterConversion, 2},
    {F::kDaylightSaving, 2},    {F::kElectrodeTest, 2},   {F::kVoiceRecording, 2},
    {F::kContinueCprPrompt, 2}, {F::kAsystolePrompt, 2},  {F::kCprTime, 2},
    {F::kLcdContrast, 4},       {F::kWhiteScreen, 4},     {F::kManualButton, 2},
    {F::kEcgMonitoringDuringCpr, 2}, {F::kEnergyProtocol, 2}, {F::kVfVtRate, 2},
    {F::kSvtRate, 2},           {F::kCheckBreathingPrompt, 2}, {F::kSelfTestTime, 2},
    {F::kCprPromptSet, 2},      {F::kInitialPrompt, 2},   {F::kRemainInManualMode, 2},
    {F::kPromptSoundLevel, 2},  {F::kParameterVersion, 2},
};

// Sets or clears option A in the capability part of the document's AED info block. With it set,
// the defaults take the values the tables below keep in their 30 columns, for CPR time and the
// check breathing prompt.
void SetOptionA(CFileClass& doc, bool on) {
    doc.m_aedInfo.MutableBlock()[qorvel::parameters::CAedInfo::kCapabilityOffset + qorvel::parameters::CAedInfo::kOptionA] =
        on ? 1 : 0;
}

TEST_F(Qorvel32Document, DefaultsPerDeviceType) {
    // Expected defaults for a group of types that share them. The 30 members hold the values with
    // option A, and versionZeroed tells whether the parameter version is set to 0 or left alone.
    struct Column {
        std::vector<int> types;
        std::uint16_t maxShocks, daylight, continueCpr, cprTime, cprTime30, manual, vfvt, svt, breath, breath30,
            remain;
        bool versionZeroed;
    };
    // On and off as the defaults store them: 255 and 0.
    constexpr std::uint16_t Y = 255, N = 0;
    const Column columns[] = {
        {{1, 4}, 255, Y, 0, 60, 120, N, 180, 0, N, N, 1, true},
        {{2, 3, 5}, 255, N, 1, 60, 120, N, 180, 0, N, N, 1, false},
        {{6}, 99, Y, 0, 60, 120, N, 160, 200, N, N, 1, true},
        {{7}, 99, Y, 0, 120, 120, N, 160, 200, N, N, 1, true},
        {{8}, 99, Y, 0, 60, 120, N, 160, 330, Y, N, 1, false},
        {{9}, 99, Y, 1, 60, 120, N, 180, 330, N, N, 1, false},
        {{10}, 99, Y, 0, 60, 120, Y, 160, 330, Y, N, 2, false},
        {{11, 12}, 99, Y, 0, 60, 120, N, 160, 330, N, N, 1, false},
    };
    // The model text SetDefaultParameters writes for each type; types 1 and 2, 6 and 7, and 11 and
    // 12 share one.
    const std::map<int, std::string> models = {{1, "6200"},  {2, "6200"},  {3, "34100"}, {4, "6400"},
                                               {5, "88200"}, {6, "34200"}, {7, "34200"}, {8, "34300"},
                                               {9, "34350"}, {10, "34400"}, {11, "6690"}, {12, "6690"}};
    for (const Column& col : columns) {
        for (int type : col.types) {
            for (bool optionA : {false, true}) {
                SCOPED_TRACE("type " + std::to_string(type) + (optionA ? " with option A" : ""));
                // A fresh document per case, so the option A setting and sentinel fill of one case
                // cannot reach the next.
                CFileClass doc;
                SetOptionA(doc, optionA);
                auto bytes = doc.m_opParms.MutableBytes();
                // Every byte of the store starts as the sentinel, so a byte the defaults write
                // shows as changed and one they skip shows as kept.
                std::fill(bytes.begin(), bytes.end(), kSentinel);
                // The type is passed explicitly, so the document's own model, all sentinel bytes
                // here, plays no part.
                ASSERT_TRUE(doc.SetDefaultParameters(type));
                const auto& r = doc.m_opParms;
                EXPECT_EQ(r.U16(F::kSecondShockEnergy), 300);
                EXPECT_EQ(r.U16(F::kMaxShocks), col.maxShocks);
                EXPECT_EQ(r.U16(F::kSameEnergyAfterConversion), Y);
                EXPECT_EQ(r.U16(F::kDaylightSaving), col.daylight);
                EXPECT_EQ(r.U16(F::kElectrodeTest), Y);
                EXPECT_EQ(r.U16(F::kVoiceRecording), 0);
                EXPECT_EQ(r.U16(F::kContinueCprPrompt), col.continueCpr);
                EXPECT_EQ(r.U16(F::kAsystolePrompt), N);
                // Example: type 1 gives a CPR time of 60 without option A and 120 with it; type 7
                // gives 120 either way.
                EXPECT_EQ(r.U16(F::kCprTime), optionA ? col.cprTime30 : col.cprTime);
                EXPECT_EQ(r.U32(F::kLcdContrast), 40u);
                EXPECT_EQ(r.U32(F::kWhiteScreen), 0u);
                EXPECT_EQ(r.U16(F::kManualButton), col.manual);
                EXPECT_EQ(r.U16(F::kEcgMonitoringDuringCpr), N);
                EXPECT_EQ(r.U16(F::kEnergyProtocol), 0);
                EXPECT_EQ(r.U16(F::kVfVtRate), col.vfvt);
                EXPECT_EQ(r.U16(F::kSvtRate), col.svt);
                EXPECT_EQ(r.U16(F::kCheckBreathingPrompt), optionA ? col.breath30 : col.breath);
                EXPECT_EQ(r.U16(F::kSelfTestTime), 3);
                EXPECT_EQ(r.U16(F::kCprPromptSet), 0);
                EXPECT_EQ(r.U16(F::kInitialPrompt), 0);
                EXPECT_EQ(r.U16(F::kRemainInManualMode), col.remain);
                EXPECT_EQ(r.U16(F::kPromptSoundLevel), 6);
                // Only types 1, 4, 6 and 7 zero the parameter version; the others leave the two
                // sentinel bytes in place.
                EXPECT_EQ(r.U16(F::kParameterVersion), col.versionZeroed ? 0 : kSentinel16);
                // The type's model number as digits and a zero byte; the rest of the field kept.
                const std::string& model = models.at(type);
                EXPECT_EQ(std::string(r.ModelText()), model);
                // For "34400" the digits fill bytes 0 to 4 and the zero byte sits at 5, so bytes 6
                // and 7 must still hold the sentinel.
                for (std::size_t i = model.size() + 1; i < 8; ++i) EXPECT_EQ(r.U8(F::kModelNumber + i), kSentinel);
                // Every byte that no default names keeps what it held, up to the record store's end.
                for (std::size_t at = 0; at < qorvel::parameters::kOpParmsSize; ++at) {
                    const bool named =
                        std::any_of(kDefaultFieldWidths.begin(), kDefaultFieldWidths.end(), [&](const auto& f) {
                            return at >= f.first && at < f.first + static_cast<std::size_t>(f.second);
                        });
                    // The model bytes are skipped up to and including the terminating zero, hence
                    // <= model.size().
                    if (named || (at >= F::kModelNumber && at <= F::kModelNumber + model.size())) continue;
                    EXPECT_EQ(r.U8(at), kSentinel) << "byte " << at;
                }
            }
        }
    }
    // No valid type raises a message box.
    EXPECT_TRUE(recorder.Boxes().empty());
}

TEST_F(Qorvel32Document, DefaultsOfTheDocumentsOwnTypeOrNone) {
    CFileClass doc;
    doc.m_opParms.WriteModelText("34200");
    doc.m_codeVersionText = "D4.20";  // type 7
    doc.m_opParms.SetU16(F::kCprTime, 1);
    // Type 0 means the document's own type, here 7 from model 34200 and code D4.20, whose CPR time
    // default replaces the 1 with 120.
    ASSERT_TRUE(doc.SetDefaultParameters(0));
    EXPECT_EQ(doc.m_opParms.U16(F::kCprTime), 120);
    EXPECT_EQ(std::string(doc.m_opParms.ModelText()), "34200") << "the model stays as it was";

    // A type without defaults: the message, and nothing changes.
    for (int type : {13, -1}) {
        recorder.Clear();
        // A copy of the whole record, compared after the call to show that a refused type writes
        // nothing.
        const auto before = doc.m_opParms;
        EXPECT_FALSE(doc.SetDefaultParameters(type)) << type;
        EXPECT_EQ(doc.m_opParms, before);
        EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"Error Code 98\n\nAED Model not supported."});
    }
    // Model 999 makes the document's own type 0, so type 0 is refused as well, with one message.
    doc.m_opParms.WriteModelText("999");
    recorder.Clear();
    EXPECT_FALSE(doc.SetDefaultParameters(0));
    EXPECT_EQ(recorder.Texts().size(), 1u);
}

// ---- comparison ----

class Comparison : public Qorvel32Document {
protected:
    // Both documents get the same firmware, the type 10 defaults and the internal memory location,
    // so they start out equal. H6.30 is neither early H6 nor below 23, so the second shock and
    // manual button rows count.
    void SetUp() override {
        for (CFileClass* doc : {&written, &answer}) {
            doc->m_codeVersionText = "H6.30";
            doc->SetDefaultParameters(10);  // model 34400
            doc->m_dataLocation = qorvel32::kLocationInternalMemory;
        }
    }
    // Makes one field of the answer differ; width 8 is a text field, changed in its last byte.
    void Differ(std::size_t field, int width = 2) {
        // The text case flips bit 0x40 of the field's last byte, which changes that byte whatever
        // it held. A 4-byte field gets 1 added to its 32-bit value, and any other field gets 1
        // added to its 16-bit value.
        if (width == 8) answer.m_opParms.SetU8(field + 7, static_cast<std::uint8_t>(answer.m_opParms.U8(field + 7) ^ 0x40));
        else if (width == 4) answer.m_opParms.SetU32(field, answer.m_opParms.U32(field) + 1);
        else answer.m_opParms.SetU16(field, static_cast<std::uint16_t>(answer.m_opParms.U16(field) + 1));
    }
    // written is the record that was sent and answer is the device's reply; CompareParameters is
    // called on written with answer.
    CFileClass written, answer;
};

TEST_F(Comparison, EqualRecordsCompareEqual) {
    // Equal records give 0 and raise no box.
    EXPECT_EQ(written.CompareParameters(answer), 0);
    EXPECT_TRUE(recorder.Boxes().empty());
}

TEST_F(Comparison, EachFieldOfAType10DeviceReportsItsCodeAndName) {
    struct Case {
        std::size_t field;
        int width;
        int code;
        const char* name;
    };
    // A field that differs alone gives its row's code and sets m_strCompare to the row's name. A
    // field no row names gives 0 and leaves the cleared name empty.
    const Case cases[] = {
        {F::kSecondShockEnergy, 2, 1, "Second Shock"},
        {F::kEnergyProtocol, 2, 20, "Energy Protocol"},
        {F::kCheckBreathingPrompt, 2, 23, "Check Breathing Prompt"},
        {F::kSameEnergyAfterConversion, 2, 3, "Same Energy After Conversion"},
        {F::kContinueCprPrompt, 2, 10, "Continue CPR Prompt"},
        {F::kAsystolePrompt, 2, 11, "Asystole Prompt"},
        {F::kEcgMonitoringDuringCpr, 2, 19, "ECG Monitoring During CPR"},
        {F::kDaylightSaving, 2, 4, "Daylight Savings Time"},
        {F::kElectrodeTest, 2, 5, "Electrode Test"},
        {F::kCprTime, 2, 12, "CPR Time"},
        {F::kMaxShocks, 2, 2, "Maximum Shocks per Rescue"},
        {F::kSvtRate, 2, 22, "SVT Rate"},
        {F::kVfVtRate, 2, 21, "VF/VT Rate"},
        {F::kLcdContrast, 4, 15, "LCD Contrast"},
        {F::kWhiteScreen, 4, 16, "White Screen"},
        {F::kManualButton, 2, 18, "Manual Button"},
        // Fields no row names never count.
        {F::kVoiceRecording, 2, 0, ""},
        {F::kConfigWord1, 2, 0, ""},
        {F::kSelfTestTime, 2, 0, ""},
        {F::kPromptSoundLevel, 2, 0, ""},
        {F::kRecordSize, 2, 0, ""},
    };
    for (const Case& c : cases) {
        // Applies the type 10 defaults again, undoing the previous case's change to any field they
        // set. The name is cleared because a result of 0 leaves it as it was.
        SetUp();
        written.m_strCompare.clear();
        Differ(c.field, c.width);
        EXPECT_EQ(written.CompareParameters(answer), c.code) << c.field;
        EXPECT_EQ(written.m_strCompare, c.name) << c.field;
    }
}

TEST_F(Comparison, TheFirstDifferenceInTableOrderWins) {
    Differ(F::kMaxShocks);
    Differ(F::kSecondShockEnergy);
    Differ(F::kVfVtRate);
    // Max shocks, second shock and VF/VT rate all differ, but second shock is the first row in the
    // table, so code 1 is reported.
    EXPECT_EQ(written.CompareParameters(answer), 1);
    EXPECT_EQ(written.m_strCompare, "Second Shock");
}

TEST_F(Comparison, EachRowComesBeforeTheNextOne) {
    // Every row counts here: type 10 in factory mode, firmware that neither excuses the second
    // shock nor lacks the manual button, an answer whose version has the manual mode. Each
    // record differs in two neighbouring rows; the earlier of them must be the one reported,
    // so any rows out of order show up as one pair reported the wrong way round.
    struct Row {
        std::size_t field;
        int width;
        int code;
        const char* name;
    };
    const Row order[] = {
        {F::kSecondShockEnergy, 2, 1, "Second Shock"},
        {F::kEnergyProtocol, 2, 20, "Energy Protocol"},
        {F::kCheckBreathingPrompt, 2, 23, "Check Breathing Prompt"},
        {F::kSameEnergyAfterConversion, 2, 3, "Same Energy After Conversion"},
        {F::kContinueCprPrompt, 2, 10, "Continue CPR Prompt"},
        {F::kAsystolePrompt, 2, 11, "Asystole Prompt"},
        {F::kEcgMonitoringDuringCpr, 2, 19, "ECG Monitoring During CPR"},
        {F::kDaylightSaving, 2, 4, "Daylight Savings Time"},
        {F::kElectrodeTest, 2, 5, "Electrode Test"},
        {F::kCprTime, 2, 12, "CPR Time"},
        {F::kMaxShocks, 2, 2, "Maximum Shocks per Rescue"},
        {F::kSvtRate, 2, 22, "SVT Rate"},
        {F::kVfVtRate, 2, 21, "VF/VT Rate"},
        {F::kModelNumber, 8, 7, "Model Number"},
        {F::kSerialNumber, 8, 8, "Serial Number"},
        {F::kLcdContrast, 4, 15, "LCD Contrast"},
        {F::kWhiteScreen, 4, 16, "White Screen"},
        {F::kManualButton, 2, 18, "Manual Button"},
        {F::kRemainInManualMode, 2, 27, "Remain in Manual Mode"},
    };
    // Walks neighbouring pairs: 19 rows give 18 pairs, each checked on records that differ in just
    // those two rows.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
        const Row& first = order[i];
        const Row& second = order[i + 1];
        SCOPED_TRACE(std::string(first.name) + " before " + second.name);
        SetUp();
        answer.m_opParms = written.m_opParms;  // nothing of the pair before stays behind
        // Factory mode brings in the model and serial rows, which otherwise do not count.
        theApp.SetFactoryMode(1);
        // Version 3 in the answer lets the remain-in-manual-mode row count.
        answer.m_opParms.SetU16(F::kParameterVersion, 3);
        Differ(second.field, second.width);
        // The order of the two Differ calls plays no part; only the table order decides which row
        // is reported.
        Differ(first.field, first.width);
        EXPECT_EQ(written.CompareParameters(answer), first.code);
        EXPECT_EQ(written.m_strCompare, first.name);
    }
    // The last row on its own counts too.
    SetUp();
    answer.m_opParms = written.m_opParms;
    theApp.SetFactoryMode(1);
    answer.m_opParms.SetU16(F::kParameterVersion, 3);
    Differ(F::kRemainInManualMode);
    // The last row, differing alone, reports 27.
    EXPECT_EQ(written.CompareParameters(answer), 27);
    EXPECT_TRUE(recorder.Boxes().empty());
}

TEST_F(Comparison, TypesBelow8AreNotVerifiedAndTheNameStays) {
    for (int type : {1, 2, 3, 4, 5, 6, 7}) {
        // The code text is chosen so that GetAedType on the written document's own model gives
        // each type: RT.01 for 2 and D4.20 for 7. The assert checks this.
        written.m_codeVersionText = type == 2 ? "RT.01" : type == 7 ? "D4.20" : "H6.30";
        written.SetDefaultParameters(type);
        ASSERT_EQ(written.GetAedType(-1), type);
        written.m_strCompare = "earlier";
        // Every byte of the answer is the inverse of the written byte, so every field differs, and
        // the result is still 0.
        for (std::size_t at = 0; at < OpParmsDoc::kSize; ++at)
            answer.m_opParms.SetU8(at, static_cast<std::uint8_t>(~written.m_opParms.U8(at)));
        EXPECT_EQ(written.CompareParameters(answer), 0) << type;
        EXPECT_EQ(written.m_strCompare, "earlier");
    }
    // Where the records agree the name of an earlier difference is kept too.
    SetUp();
    EXPECT_EQ(written.CompareParameters(answer), 0);
    EXPECT_EQ(written.m_strCompare, "earlier");
}

TEST_F(Comparison, RowsThatCountForType10Only) {
    // For type 9 these five rows do not count: each one set to 77 in an otherwise type 9 record
    // still compares equal.
    written.SetDefaultParameters(9);
    answer.SetDefaultParameters(9);
    for (auto [field, width] : {std::pair{F::kCheckBreathingPrompt, 2}, {F::kLcdContrast, 4},
                                {F::kWhiteScreen, 4}, {F::kManualButton, 2}, {F::kRemainInManualMode, 2}}) {
        CFileClass other;
        other.SetDefaultParameters(9);
        if (width == 4) other.m_opParms.SetU32(field, 77);
        else other.m_opParms.SetU16(field, 77);
        EXPECT_EQ(written.CompareParameters(other), 0) << field;
    }
}

TEST_F(Comparison, ModelAndSerialCountInFactoryModeAsTheirBytes) {
    // The same number, aligned differently: different bytes.
    answer.m_opParms.WriteModelText("00034400");
    EXPECT_EQ(written.CompareParameters(answer), 0);
    theApp.SetFactoryMode(1);
    EXPECT_EQ(written.CompareParameters(answer), 7);
    EXPECT_EQ(written.m_strCompare, "Model Number");

    answer.m_opParms = written.m_opParms;
    // A serial difference in the last byte gives 8 in factory mode and 0 outside it.
    answer.m_opParms.SetU8(F::kSerialNumber + 7, '9');
    EXPECT_EQ(written.CompareParameters(answer), 8);
    EXPECT_EQ(written.m_strCompare, "Serial Number");
    theApp.SetFactoryMode(0);
    EXPECT_EQ(written.CompareParameters(answer), 0);
    // Only the device's memory is given them: a set into the AED's card slot or onto a PC card
    // compares neither.
    theApp.SetFactoryMode(1);
    // Model and serial now both differ; the data location decides whether either counts.
    answer.m_opParms.SetU8(F::kModelNumber + 7, '9');
    for (std::uint8_t location : {qorvel32::kLocationAedCardSlot, qorvel32::kLocationPcCard}) {
        written.m_dataLocation = location;
        EXPECT_EQ(written.CompareParameters(answer), 0) << int{location};
    }
    written.m_dataLocation = qorvel32::kLocationInternalMemory;
    // Back at internal memory the model wins over the serial because its row comes first, giving
    // 7.
    EXPECT_EQ(written.CompareParameters(answer), 7);
}

TEST_F(Comparison, ManualButtonAndManualModeFollowTheFirmwareAndTheAnswersVersion) {
    struct Case {
        const char* code;
        std::size_t field;
        std::uint16_t answerVersion;
        int expected;
    };
    // H6.11 skips the manual button row and H6.12 keeps it. Remain in manual mode counts on H6.30
    // with answer version 3 but not with 2, and not on H6.11 even with 3.
    const Case cases[] = {
        {"H6.11", F::kManualButton, 4, 0},  {"H6.12", F::kManualButton, 4, 18},
        {"H6.30", F::kRemainInManualMode, 3, 27}, {"H6.30", F::kRemainInManualMode, 2, 0},
        {"H6.11", F::kRemainInManualMode, 3, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        written.m_codeVersionText = c.code;
        answer.m_opParms.SetU16(F::kParameterVersion, c.answerVersion);
        written.m_opParms.SetU16(F::kParameterVersion, 9);  // the written record's version does not count
        Differ(c.field);
        EXPECT_EQ(written.CompareParameters(answer), c.expected) << c.code << " " << c.field;
    }
}

TEST_F(Comparison, OnH6Below23ASecondShockDifferenceAsksForTheLidInstead) {
    const std::string reopen =
        "Warning 201. \n\nPlease close and re-open the lid of the AED.\\Then, click Get AED Configuration button "
        "to confirm energy protocol setting.";
    // H6.22 is below 23, so a second shock difference is not reported. The result is 0, and
    // warning 201 is shown instead, in a box of style 0.
    written.m_codeVersionText = "H6.22";
    Differ(F::kSecondShockEnergy);
    EXPECT_EQ(written.CompareParameters(answer), 0);
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{reopen});
    ASSERT_EQ(recorder.Boxes().size(), 1u);
    EXPECT_EQ(recorder.Boxes()[0].style, 0u);

    // The walk goes on behind it.
    Differ(F::kEnergyProtocol);
    // The energy protocol row comes after second shock and is still reported with 20, so the
    // warning does not end the comparison.
    EXPECT_EQ(written.CompareParameters(answer), 20);

    recorder.Clear();
    SetUp();
    // From H6.23 on, the second shock row counts normally: code 1, its name and no box.
    written.m_codeVersionText = "H6.23";
    Differ(F::kSecondShockEnergy);
    EXPECT_EQ(written.CompareParameters(answer), 1);
    EXPECT_EQ(written.m_strCompare, "Second Shock");
    EXPECT_TRUE(recorder.Boxes().empty());
}

// ---- temporary files and start values ----

TEST_F(Qorvel32Document, TemporaryFilesAndStartValuesOfEachCall) {
    // The expected paths below are built from the current directory at the time of each check.
    qvtest::TempDir cwd(true);
    // The module's global document, whose file paths and record InitTempFiles sets.
    auto& doc = qorvel32::theDoc;
    auto bytes = doc.m_opParms.MutableBytes();
    // The sentinel fill keeps the fields InitTempFiles leaves alone recognisable.
    std::fill(bytes.begin(), bytes.end(), kSentinel);
    theApp.m_aedInfo.Reset();

    // The module's lock count during InitTempFiles becomes the file suffix: one lock gives
    // Parama1.tmp and Errora1.tmp, and two give Parama2.tmp and Errora2.tmp. The password file
    // carries no number. The locks are released right after, so the count returns to where it was.
    for (long calls : {1L, 2L}) {
        for (long i = 0; i < calls; ++i) qorvel32::Module().Lock();
        theApp.InitTempFiles();
        for (long i = 0; i < calls; ++i) qorvel32::Module().Unlock();
        const std::string n = std::to_string(calls);
        EXPECT_EQ(doc.m_paramFilePath, (std::filesystem::current_path() / ("Parama" + n + ".tmp")).string());
        EXPECT_EQ(doc.m_errorFilePath, (std::filesystem::current_path() / ("Errora" + n + ".tmp")).string());
        EXPECT_EQ(doc.m_passwordFilePath, (std::filesystem::current_path() / "Password.txt").string());
    }

    const auto& r = doc.m_opParms;
    // The start values match the type 10 defaults without option A, except remain in manual mode,
    // which starts at 1 where type 10 gives 2. Prompt sound level and parameter version are kept
    // rather than set.
    const std::map<std::size_t, std::uint32_t> words = {
        {F::kSecondShockEnergy, 300}, {F::kMaxShocks, 99},           {F::kSameEnergyAfterConversion, 255},
        {F::kDaylightSaving, 255},    {F::kElectrodeTest, 255},      {F::kVoiceRecording, 0},
        {F::kContinueCprPrompt, 0},   {F::kAsystolePrompt, 0},       {F::kCprTime, 60},
        {F::kManualButton, 255},      {F::kEcgMonitoringDuringCpr, 0}, {F::kEnergyProtocol, 0},
        {F::kVfVtRate, 160},          {F::kSvtRate, 330},            {F::kCheckBreathingPrompt, 255},
        {F::kSelfTestTime, 3},        {F::kCprPromptSet, 0},         {F::kInitialPrompt, 0},
        {F::kRemainInManualMode, 1},
    };
    for (auto [field, value] : words) EXPECT_EQ(r.U16(field), value) << field;
    // LCD contrast and white screen are 4-byte fields, read as 32-bit values.
    EXPECT_EQ(r.U32(F::kLcdContrast), 40u);
    EXPECT_EQ(r.U32(F::kWhiteScreen), 0u);
    // Model and serial start as empty texts because their first byte is set to 0.
    EXPECT_EQ(r.U8(F::kModelNumber), 0);
    EXPECT_EQ(r.U8(F::kSerialNumber), 0);
    EXPECT_EQ(r.U8(F::kModelNumber + 1), kSentinel) << "only the first character is cleared";
    // Kept: record size and version, pad, dummy byte, both configuration words, prompt sound
    // level, parameter version, the reserved field, and the store behind the record.
    for (std::size_t field : {std::size_t{F::kRecordSize}, std::size_t{F::kRecordVersion},
                              std::size_t{F::kConfigWord1}, std::size_t{F::kConfigWord2},
                              std::size_t{F::kPromptSoundLevel}, std::size_t{F::kParameterVersion}})
        EXPECT_EQ(r.U16(field), kSentinel16) << field;
    // Single bytes that must stay as they were, among them the first byte past the record (kSize)
    // and the last byte of the store.
    for (std::size_t at : {std::size_t{F::kPad}, std::size_t{F::kDummyByte}, std::size_t{F::kReserved},
                           OpParmsDoc::kSize, qorvel::parameters::kOpParmsSize - 1})
        EXPECT_EQ(r.U8(at), kSentinel) << at;
    // No default masks: the identity record stays as it was.
    EXPECT_EQ(theApp.m_aedInfo.Mask2(), 0u);
}

}  // namespace
