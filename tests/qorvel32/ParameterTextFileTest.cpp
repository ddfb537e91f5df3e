// This module's parameter text file: the 30 lines of its record (OpParmsDoc), written byte for
// byte, read back by position, overlong texts bounded, and the load report a caller checks
// before it sends a loaded file to a device.
#include "Qorvel32/CFileClass.h"
#include "Qorvel32/CQorvel32App.h"
#include "Qorvel32/data/OpParmsDoc.h"
#include "platform/doc/Archive.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using qorvel32::CFileClass;
using qorvel32::theApp;
using qorvel::parameters::OpParms;
using F = qorvel32::OpParmsDoc;

void WriteText(OpParms& r, std::size_t offset, std::string_view text) {
    std::copy(text.begin(), text.end(), r.MutableBytes().begin() + static_cast<std::ptrdiff_t>(offset));
}

std::string FieldBytes(const OpParms& r, std::size_t offset, std::size_t size = 8) {
    const auto bytes = r.Bytes().subspan(offset, size);
    return std::string(bytes.begin(), bytes.end());
}

// Every field the file holds gets a value of its own, so that a line that reads or writes the
// wrong field shows; the bytes the file does not hold are 0x5A.
void FillFixture(CFileClass& doc) {
    OpParms& r = doc.m_opParms;
    for (auto& b : r.MutableBytes()) b = 0x5A;
    r.SetU16(F::kSecondShockEnergy, 300);
    r.SetU16(F::kMaxShocks, 99);
    r.SetU16(F::kSameEnergyAfterConversion, 255);
    r.SetU16(F::kDaylightSaving, 12);
    r.SetU16(F::kElectrodeTest, 13);
    r.SetU16(F::kVoiceRecording, 14);
    WriteText(r, F::kModelNumber, "00034400");  // 8 characters, no terminator
    WriteText(r, F::kSerialNumber, "12345678");
    r.SetU32(F::kReserved, 0);
    r.SetU16(F::kContinueCprPrompt, 2);
    r.SetU16(F::kAsystolePrompt, 10);
    r.SetU16(F::kCprTime, 135);
    r.SetU16(F::kRecordSize, 87);
    r.SetU16(F::kRecordVersion, 5);
    r.SetU32(F::kLcdContrast, 40);
    r.SetU32(F::kWhiteScreen, 0xFFFFFFFF);
    WriteText(r, F::kPad, std::string_view("PAD\0", 4));
    r.SetU16(F::kManualButton, 16);
    r.SetU16(F::kEcgMonitoringDuringCpr, 11);
    r.SetU16(F::kEnergyProtocol, 1);
    r.SetU16(F::kVfVtRate, 180);
    r.SetU16(F::kSvtRate, 330);
    r.SetU8(F::kDummyByte, 200);
    r.SetU16(F::kCheckBreathingPrompt, 15);
    r.SetU16(F::kSelfTestTime, 23);
    r.SetU16(F::kCprPromptSet, 18);
    r.SetU16(F::kInitialPrompt, 19);
    r.SetU16(F::kRemainInManualMode, 17);
    r.SetU16(F::kPromptSoundLevel, 3);
    r.SetU16(F::kParameterVersion, 4);
    doc.m_codeVersionText = "H6.23";
}

const std::string kGolden =
    "10\t#Asystole Prompt\r\n"
    "255\t#Check for Conversion\r\n"
    "H6.23\t#Code Version\r\n"
    "2\t#Continue CPR\r\n"
    "11\t#Continuous CPR Monitoring\r\n"
    "12\t#Daylight Savings\r\n"
    "200\t#dummy byte 1\r\n"
    "87\t#opparms.sizebytes\r\n"
    "5\t#opparmsVersion\r\n"
    "40\t#opparmsPwmpercent\r\n"
    "4294967295\t#White Screen\r\n"
    "PAD\t#opparmsPad\r\n"
    "13\t#electrode test\r\n"
    "1\t#energy protocol\r\n"
    "135\t#european CPR\r\n"
    "99\t#max shocks\r\n"
    "00034400\t#model number\r\n"
    "300\t#second shock\r\n"
    "12345678\t#serial number\r\n"
    "330\t#svtRate\r\n"
    "180\t#vfvtRate\r\n"
    "14\t#voiceRecord\r\n"
    "15\t#checkBreathPrompt\r\n"
    "16\t#Manual Button\r\n"
    "17\t#Manual Button Captive\r\n"
    "23\t#Selftest Time\r\n"
    "18\t#CPR Prompt Set\r\n"
    "19\t#Initial prompt on lid opening\r\n"
    "4\t#Parameter version\r\n"
    "3\t#Prompt Sound Level. 6=Normal, 3=Low\r\n";

std::vector<std::string> GoldenLines() {
    std::vector<std::string> lines;
    for (std::size_t pos = 0; pos < kGolden.size();) {
        const std::size_t end = kGolden.find("\r\n", pos);
        lines.push_back(kGolden.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

std::string Join(const std::vector<std::string>& lines, std::string_view end = "\r\n") {
    std::string text;
    for (const auto& l : lines) text += l + std::string(end);
    return text;
}

class Qorvel32TextFile : public ::testing::Test {
protected:
    Qorvel32TextFile() { theApp.SetSilentMode(0); }
    void TearDown() override { theApp.m_nResult = 0; }

    std::string Store(CFileClass& doc) {
        platform::File f;
        EXPECT_TRUE(f.Open(dir / "p.txt", platform::File::ModeWrite | platform::File::ModeCreate));
        platform::Archive ar(f, platform::Archive::Store);
        doc.Serialize(ar);
        EXPECT_FALSE(ar.Failed());
        f.Close();
        return dir.Read("p.txt");
    }
    void Load(CFileClass& doc, const std::string& content) {
        dir.Write("p.txt", content);
        platform::File f;
        ASSERT_TRUE(f.Open(dir / "p.txt", platform::File::ModeRead));
        platform::Archive ar(f, platform::Archive::Load);
        doc.Serialize(ar);
        EXPECT_FALSE(ar.Failed());
    }
    // A document whose bytes are the fixture's where the file holds nothing: 0x5A, and the
    // reserved field zero as it always is.
    static void Prefill(CFileClass& doc) {
        for (auto& b : doc.m_opParms.MutableBytes()) b = 0x5A;
        doc.m_opParms.SetU32(F::kReserved, 0);
    }

    qvtest::TempDir dir;
    qvtest::MessageRecorder recorder;
};

TEST_F(Qorvel32TextFile, StoresTheGoldenFileByteForByte) {
    CFileClass doc;
    FillFixture(doc);
    EXPECT_EQ(Store(doc), kGolden);
}

TEST_F(Qorvel32TextFile, TypeNineDefaultsWriteTheirLinesAndAnEmptyPad) {
    CFileClass doc;
    ASSERT_TRUE(doc.SetDefaultParameters(9));
    const std::string text = Store(doc);
    EXPECT_NE(text.find("\r\n300\t#second shock\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n99\t#max shocks\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n34350\t#model number\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n\t#opparmsPad\r\n"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 30);
}

TEST_F(Qorvel32TextFile, RoundTripRestoresEveryFieldTheFileHoldsAndNothingElse) {
    CFileClass source;
    FillFixture(source);
    const std::string text = Store(source);

    CFileClass loaded;
    Prefill(loaded);
    Load(loaded, text);
    EXPECT_EQ(loaded.m_opParms, source.m_opParms);
    EXPECT_EQ(loaded.m_codeVersionText, "H6.23");
    EXPECT_EQ(loaded.m_opParms.U32(F::kWhiteScreen), 0xFFFFFFFFu);
    EXPECT_TRUE(loaded.m_lastLoad.WellFormed());
    EXPECT_EQ(loaded.m_lastLoad.linesRead, 30);
    EXPECT_EQ(loaded.m_lastLoad.firstOtherKey, 0);

    // The configuration words and the reserved field have no line: loading leaves them.
    loaded.m_opParms.SetU16(F::kConfigWord1, 0x1234);
    loaded.m_opParms.SetU16(F::kConfigWord2, 0x5678);
    loaded.m_opParms.SetU32(F::kReserved, 0);
    Load(loaded, text);
    EXPECT_EQ(loaded.m_opParms.U16(F::kConfigWord1), 0x1234);
    EXPECT_EQ(loaded.m_opParms.U16(F::kConfigWord2), 0x5678);
    EXPECT_EQ(loaded.m_opParms.U32(F::kReserved), 0u);
}

TEST_F(Qorvel32TextFile, LinesEndingInLineFeedAloneReadTheSame) {
    CFileClass crlf, lf;
    Prefill(crlf);
    Prefill(lf);
    Load(crlf, kGolden);
    Load(lf, Join(GoldenLines(), "\n"));
    EXPECT_EQ(lf.m_opParms, crlf.m_opParms);
    EXPECT_EQ(lf.m_codeVersionText, "H6.23");
    EXPECT_TRUE(lf.m_lastLoad.WellFormed());
}

// A file of the current module: its 31st line (the CPR configuration bits) is neither read nor
// counted, and nothing of this record's store behind its 87 bytes is touched.
TEST_F(Qorvel32TextFile, ACurrentModuleFileReadsIntoTheSameFields) {
    auto lines = GoldenLines();
    lines.push_back("4\t#CPR config bits, bit0-CCC, bit1-CPR First, bit2 - UK CPR");
    CFileClass thirty, thirtyOne;
    Prefill(thirty);
    Prefill(thirtyOne);
    Load(thirty, kGolden);
    Load(thirtyOne, Join(lines));
    EXPECT_EQ(thirtyOne.m_opParms, thirty.m_opParms);
    EXPECT_EQ(FieldBytes(thirtyOne.m_opParms, F::kSize, qorvel::parameters::kOpParmsSize - F::kSize),
              std::string(qorvel::parameters::kOpParmsSize - F::kSize, '\x5A'));
    EXPECT_TRUE(thirtyOne.m_lastLoad.WellFormed());
    EXPECT_EQ(thirtyOne.m_lastLoad.linesRead, 30);
}

// Nothing after the 30th line is read: blank lines, blank lines and a 31st line, a blank line and
// more text. The file reads as its 30 lines do.
TEST_F(Qorvel32TextFile, WhatFollowsTheThirtiethLineIsNotRead) {
    const std::string cprLine = "4\t#CPR config bits, bit0-CCC, bit1-CPR First, bit2 - UK CPR\r\n";
    CFileClass thirty;
    Prefill(thirty);
    Load(thirty, kGolden);
    for (const std::string& after : {std::string("\r\n"), std::string("\r\n \t\r\n\r\n"), "\r\n" + cprLine,
                                     "\r\n\r\n" + cprLine + "\r\n"}) {
        SCOPED_TRACE(after);
        CFileClass longer;
        Prefill(longer);
        Load(longer, kGolden + after);
        EXPECT_EQ(longer.m_opParms, thirty.m_opParms);
        EXPECT_TRUE(longer.m_lastLoad.WellFormed());
        EXPECT_EQ(longer.m_lastLoad.linesRead, 30);
    }
}

struct LineCase {
    const char* name;
    std::size_t line;  // 1-based line of the golden file to replace
    std::string text;  // its new text
    std::size_t offset;
    int width;  // of the field read back: 8, 16 or 32 bits
    std::uint32_t expected;
    bool wellFormed;
};

TEST_F(Qorvel32TextFile, LoadPlacesValuesByLineAndReportsMalformedLines) {
    const LineCase cases[] = {
        {"-1 stores 65535", 16, "-1\t#max shocks", F::kMaxShocks, 16, 65535, false},
        {"70000 keeps its low 16 bits", 16, "70000\t#max shocks", F::kMaxShocks, 16, 4464, false},
        {"blanks before the tab", 16, "42   \t#max shocks", F::kMaxShocks, 16, 42, true},
        {"blanks and tabs before the tab", 16, "42 \t \t#max shocks", F::kMaxShocks, 16, 42, false},
        {"no tab: the character before the key is dropped", 18, "300#second shock", F::kSecondShockEnergy,
         16, 30, false},
        {"no digits read as 0", 21, "abc\t#vfvtRate", F::kVfVtRate, 16, 0, false},
        {"a line without any key", 21, "180", F::kVfVtRate, 16, 0, false},
        {"another key fills the field of its position", 21, "200\t#VFVT rate", F::kVfVtRate, 16, 200, true},
        {"the dummy byte is stored", 7, "255\t#dummy byte 1", F::kDummyByte, 8, 255, true},
        {"the dummy byte keeps its low 8 bits", 7, "300\t#dummy byte 1", F::kDummyByte, 8, 44, false},
        {"the dummy byte leaves its neighbour", 7, "300\t#dummy byte 1", F::kCheckBreathingPrompt, 16, 15, false},
        {"the record size is stored", 8, "1234\t#opparms.sizebytes", F::kRecordSize, 16, 1234, true},
        {"the record version is stored", 9, "7\t#opparmsVersion", F::kRecordVersion, 16, 7, true},
        {"a record size that is no number", 8, "size\t#opparms.sizebytes", F::kRecordSize, 16, 0, false},
        {"the largest 32-bit value", 10, "4294967295\t#opparmsPwmpercent", F::kLcdContrast, 32, 0xFFFFFFFF, true},
        {"beyond 32 bits", 10, "4294967296\t#opparmsPwmpercent", F::kLcdContrast, 32, 0xFFFFFFFF, false},
        {"white screen 0", 11, "0\t#White Screen", F::kWhiteScreen, 32, 0, true},
        {"the last line", 30, "6\t#Prompt Sound Level. 6=Normal, 3=Low", F::kPromptSoundLevel, 16, 6, true},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto lines = GoldenLines();
        lines[c.line - 1] = c.text;
        CFileClass doc;
        Prefill(doc);
        Load(doc, Join(lines));
        const OpParms& r = doc.m_opParms;
        const std::uint32_t value = c.width == 8 ? r.U8(c.offset) : c.width == 16 ? r.U16(c.offset) : r.U32(c.offset);
        EXPECT_EQ(value, c.expected);
        EXPECT_EQ(doc.m_lastLoad.firstBadLine, c.wellFormed ? 0 : static_cast<int>(c.line));
        EXPECT_EQ(doc.m_lastLoad.linesRead, 30);
    }
}

TEST_F(Qorvel32TextFile, KeysAreReportedWhereTheyDifferButValuesGoByPosition) {
    auto lines = GoldenLines();
    std::swap(lines[19], lines[20]);  // svtRate and vfvtRate
    CFileClass doc;
    Load(doc, Join(lines));
    EXPECT_EQ(doc.m_opParms.U16(F::kSvtRate), 180);
    EXPECT_EQ(doc.m_opParms.U16(F::kVfVtRate), 330);
    EXPECT_TRUE(doc.m_lastLoad.WellFormed());
    EXPECT_EQ(doc.m_lastLoad.firstOtherKey, 20);
}

TEST_F(Qorvel32TextFile, TwentyLinesZeroTheRestAndAreReported) {
    auto lines = GoldenLines();
    lines.resize(20);
    CFileClass doc;
    Prefill(doc);
    Load(doc, Join(lines));
    const OpParms& r = doc.m_opParms;
    for (std::size_t offset : {F::kVfVtRate, F::kVoiceRecording, F::kCheckBreathingPrompt, F::kManualButton,
                               F::kRemainInManualMode, F::kSelfTestTime, F::kCprPromptSet, F::kInitialPrompt,
                               F::kParameterVersion, F::kPromptSoundLevel}) {
        EXPECT_EQ(r.U16(offset), 0) << "field at " << offset;
    }
    // The lines that were there keep what they read; the fields without a line are untouched.
    EXPECT_EQ(r.U16(F::kSvtRate), 330);
    EXPECT_EQ(FieldBytes(r, F::kSerialNumber), "12345678");
    EXPECT_EQ(r.U16(F::kConfigWord1), 0x5A5A);
    EXPECT_EQ(doc.m_lastLoad.firstBadLine, 21);
    EXPECT_EQ(doc.m_lastLoad.linesRead, 20);
    EXPECT_FALSE(doc.m_lastLoad.WellFormed());
}

TEST_F(Qorvel32TextFile, AnEmptyFileEmptiesEveryFieldAndIsReported) {
    CFileClass doc;
    FillFixture(doc);
    Load(doc, "");
    const OpParms& r = doc.m_opParms;
    EXPECT_EQ(r.U16(F::kSecondShockEnergy), 0);
    EXPECT_EQ(r.U8(F::kDummyByte), 0);
    EXPECT_EQ(r.U32(F::kWhiteScreen), 0u);
    EXPECT_EQ(r.U8(F::kModelNumber), 0);
    EXPECT_EQ(r.U8(F::kSerialNumber), 0);
    EXPECT_EQ(r.U8(F::kPad), 0);
    EXPECT_EQ(doc.m_codeVersionText, "");
    EXPECT_EQ(doc.m_lastLoad.firstBadLine, 1);
    EXPECT_EQ(doc.m_lastLoad.linesRead, 0);
}

// Texts longer than their fields: the field keeps its first characters, the fields around it
// and the lines after it are intact, and the load names the line.
TEST_F(Qorvel32TextFile, OverlongTextsAreBoundedAndReported) {
    struct Case {
        std::size_t line;
        std::string text;
        std::size_t offset;    // the text field, or SIZE_MAX for the code version
        std::string kept;      // what the field or the code version holds then
    };
    const Case cases[] = {
        {3, "H6.23-and-much-more\t#Code Version", SIZE_MAX, "H6.23-and-m"},
        {12, "ABCDEFGHIJ\t#opparmsPad", F::kPad, "ABCDEFGH"},
        {17, "1234567890\t#model number", F::kModelNumber, "12345678"},
        {19, "ABCDEFGHIJ\t#serial number", F::kSerialNumber, "ABCDEFGH"},
        {16, std::string(100000, '9') + "\t#max shocks", SIZE_MAX, "H6.23"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto lines = GoldenLines();
        lines[c.line - 1] = c.text;
        CFileClass doc;
        Prefill(doc);
        Load(doc, Join(lines));
        const OpParms& r = doc.m_opParms;
        if (c.offset == SIZE_MAX)
            EXPECT_EQ(doc.m_codeVersionText, c.kept);
        else
            EXPECT_EQ(FieldBytes(r, c.offset), c.kept);
        EXPECT_EQ(doc.m_lastLoad.firstBadLine, static_cast<int>(c.line));
        EXPECT_EQ(r.U16(F::kManualButton), 16) << "the field after the pad";
        EXPECT_EQ(r.U32(F::kReserved), 0u) << "the field after the serial number";
        EXPECT_EQ(FieldBytes(r, F::kSerialNumber), c.line == 19 ? c.kept : "12345678");
        EXPECT_EQ(r.U16(F::kVfVtRate), 180) << "the lines after an overlong one are in place";
    }
}

TEST_F(Qorvel32TextFile, WritingBoundsTextsToTheirFields) {
    CFileClass doc;
    FillFixture(doc);
    WriteText(doc.m_opParms, F::kPad, "ABCDEFGH");  // no terminator: the manual button follows
    WriteText(doc.m_opParms, F::kSerialNumber, "SERIAL12");
    doc.m_opParms.SetU32(F::kReserved, 0x41414141);  // never so, but the serial still ends at 8
    doc.m_codeVersionText = "H6.23-and-much-more";
    const std::string text = Store(doc);
    EXPECT_NE(text.find("\r\nABCDEFGH\t#opparmsPad\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nSERIAL12\t#serial number\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nH6.23-and-m\t#Code Version\r\n"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 30);
}

// This module's text fields (model, serial number, pad) cannot be stored as they stand when
// they hold a line end or a tab, or go on after a zero byte: the line's key is named, the first
// such line of the file. Without them a text reads back as it stood.
TEST_F(Qorvel32TextFile, TextsTheFileCannotCarryAreNamed) {
    struct Case {
        const char* what;
        std::size_t offset;
        std::string text;  // the field's 8 bytes
        const char* key;   // none: the file carries it
    };
    const Case cases[] = {
        {"serial with a tab and CR LF", F::kSerialNumber, "7\t#a\r\n99", "#serial number"},
        {"model with LF", F::kModelNumber, "34400\n00", "#model number"},
        {"pad with CR", F::kPad, std::string("P\r\0\0\0\0\0\0", 8), "#opparmsPad"},
        {"pad with text after a zero byte", F::kPad, std::string("PAD\0ZZZZ", 8), "#opparmsPad"},
        {"serial with blanks and marks inside", F::kSerialNumber, "7 #a-#99", nullptr},
        {"pad ending in zero bytes", F::kPad, std::string("PAD\0\0\0\0\0", 8), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFileClass source;
        FillFixture(source);
        WriteText(source.m_opParms, F::kPad, std::string(8, '\0'));
        ASSERT_EQ(source.TextTheFileCannotCarry(), std::nullopt) << "the fixture itself";
        ASSERT_EQ(c.text.size(), 8u);
        WriteText(source.m_opParms, c.offset, c.text);
        const auto named = source.TextTheFileCannotCarry();
        if (c.key) {
            EXPECT_EQ(named, std::optional<std::string_view>(c.key));
            continue;
        }
        EXPECT_EQ(named, std::nullopt);
        // Into a record whose field is empty, as the module's start values leave it for a set.
        CFileClass loaded;
        Prefill(loaded);
        WriteText(loaded.m_opParms, c.offset, std::string(8, '\0'));
        Load(loaded, Store(source));
        EXPECT_EQ(FieldBytes(loaded.m_opParms, c.offset), c.text);
        EXPECT_TRUE(loaded.m_lastLoad.WellFormed());
    }
    // The first line the file cannot carry is named: the model's comes before the serial's.
    CFileClass both;
    FillFixture(both);
    WriteText(both.m_opParms, F::kPad, std::string(8, '\0'));
    WriteText(both.m_opParms, F::kSerialNumber, "1\r\n45678");
    WriteText(both.m_opParms, F::kModelNumber, "3\t400000");
    EXPECT_EQ(both.TextTheFileCannotCarry(), std::optional<std::string_view>("#model number"));
}

TEST_F(Qorvel32TextFile, ShortTextsEndWithOneZeroAndKeepTheBytesBehindIt) {
    auto lines = GoldenLines();
    lines[11] = "P\t#opparmsPad";
    lines[16] = "6695\t#model number";
    lines[18] = "42\t#serial number";
    CFileClass doc;
    for (auto& b : doc.m_opParms.MutableBytes()) b = 'Z';
    Load(doc, Join(lines));
    EXPECT_EQ(FieldBytes(doc.m_opParms, F::kPad), std::string("P\0ZZZZZZ", 8));
    EXPECT_EQ(FieldBytes(doc.m_opParms, F::kModelNumber), std::string("6695\0ZZZ", 8));
    EXPECT_EQ(FieldBytes(doc.m_opParms, F::kSerialNumber), std::string("42\0ZZZZZ", 8));
    EXPECT_TRUE(doc.m_lastLoad.WellFormed());
}

}  // namespace
