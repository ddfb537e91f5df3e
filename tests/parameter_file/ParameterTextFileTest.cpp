/*
 * Drives CFileClass::Serialize, which writes the device record m_opParms and the separate
 * code-version text as lines of value, tab and #key, and reads such a file back. A fixture record
 * is stored and compared with a 31-line golden text. Loading places each value by the position of
 * its line, not by its key, and records in m_lastLoad the lines read, the first malformed line and
 * the first line whose key is out of place. Single golden lines are altered to trace bounding,
 * blank and short endings, and the optional 31st CPR line, and device texts the file cannot carry
 * are checked by name.
 */
#include "Qorvel10/CFileClass.h"
#include "platform/doc/Archive.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

using qorvel10::CFileClass;
using qorvel::parameters::OpParms;

// A record as a get from a typical device leaves it.
void FillFixture(CFileClass& doc) {
    // Every byte starts as 0x5A, so bytes the file leaves alone have a known value. The round-trip
    // tests fill their target the same way, so a whole-record comparison covers those bytes too.
    OpParms& r = doc.m_opParms;
    for (auto& b : r.MutableBytes()) b = 0x5A;  // carried bytes the file does not hold
    r.SetAsystolePrompt(0);
    r.SetSameEnergyAfterConversion(255);
    r.SetCprPrompt(4);
    r.SetEcgMonitoringDuringCpr(0);
    r.SetDaylightSaving(255);
    r.SetLcdContrast(40);
    r.SetWhiteScreen(0xFFFFFFFF);
    r.SetElectrodeTest(255);
    r.SetEnergyProtocol(1);
    r.SetCprTime(135);
    r.SetMaxShocks(99);
    const std::string_view model = "00034300", serial = "12345678";
    // Both texts fill their 8-byte fields exactly, leaving no zero byte after them.
    std::copy(model.begin(), model.end(), r.MutableModelField().begin());
    std::copy(serial.begin(), serial.end(), r.MutableSerialField().begin());
    r.SetSecondShockEnergy(300);
    r.SetSvtRate(330);
    r.SetVfVtRate(160);
    r.SetVoiceRecording(1);
    r.SetCheckBreathingPrompt(0);
    r.SetManualButtonWord(0xFF00);  // the companion byte is written with it
    r.SetRemainInManualMode(2);
    r.SetSelfTestTime(3);
    r.SetCprPromptSet(1);
    r.SetStartupPrompt(2);
    r.SetParameterVersion(4);
    r.SetPromptSoundLevel(6);
    r.SetCprConfigBits(0x0004);
    doc.m_codeVersionText = "D4.05";
}

const std::string kGolden =
    "0\t#Asystole Prompt\r\n"
    "255\t#Check for Conversion\r\n"
    "D4.05\t#Code Version\r\n"
    "4\t#Continue CPR\r\n"
    "0\t#Continuous CPR Monitoring\r\n"
    "255\t#Daylight Savings\r\n"
    "0\t#dummy byte 1\r\n"
    "0\t#opparms.sizebytes\r\n"
    "0\t#opparmsVersion\r\n"
    "40\t#opparmsPwmpercent\r\n"
    "4294967295\t#White Screen\r\n"
    "\t#opparmsPad\r\n"
    "255\t#electrode test\r\n"
    "1\t#energy protocol\r\n"
    "135\t#european CPR\r\n"
    "99\t#max shocks\r\n"
    "00034300\t#model number\r\n"
    "300\t#second shock\r\n"
    "12345678\t#serial number\r\n"
    "330\t#svtRate\r\n"
    "160\t#vfvtRate\r\n"
    "1\t#voiceRecord\r\n"
    "0\t#checkBreathPrompt\r\n"
    "65280\t#Manual Button\r\n"
    "2\t#Manual Button Captive\r\n"
    "3\t#Selftest Time\r\n"
    "1\t#CPR Prompt Set\r\n"
    "2\t#Initial prompt on lid opening\r\n"
    "4\t#Parameter version\r\n"
    "6\t#Prompt Sound Level. 6=Normal, 3=Low\r\n"
    "4\t#CPR config bits, bit0-CCC, bit1-CPR First, bit2 - UK CPR\r\n";

// Splits at each CR LF. Every golden line, the last included, ends in one, so find succeeds on
// each pass and the result is the 31 lines without their line ends.
std::vector<std::string> GoldenLines() {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < kGolden.size()) {
        std::size_t end = kGolden.find("\r\n", pos);
        lines.push_back(kGolden.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    return text;
}

class ParameterTextFile : public ::testing::Test {
protected:
    std::string Store(CFileClass& doc) {
        platform::File f;
        EXPECT_TRUE(f.Open(dir / "p.txt", platform::File::ModeWrite | platform::File::ModeCreate));
        platform::Archive ar(f, platform::Archive::Store);
        doc.Serialize(ar);
        EXPECT_FALSE(ar.Failed());
        f.Close();
        return dir.Read("p.txt");
    }
    // The ASSERT on opening returns only from this helper, so a failed open leaves the test
    // running with doc as it was.
    void Load(CFileClass& doc, const std::string& content) {
        dir.Write("p.txt", content);
        platform::File f;
        ASSERT_TRUE(f.Open(dir / "p.txt", platform::File::ModeRead));
        platform::Archive ar(f, platform::Archive::Load);
        doc.Serialize(ar);
        EXPECT_FALSE(ar.Failed());
    }
    qvtest::TempDir dir;
};

TEST_F(ParameterTextFile, StoresTheGoldenFileByteForByte) {
    CFileClass doc;
    FillFixture(doc);
    EXPECT_EQ(Store(doc), kGolden);
}

// Both records start from 0x5A bytes, so equal records show that loading writes the fields the
// file holds and leaves every other byte alone. firstOtherKey of 0 means no line carried a key out
// of place.
TEST_F(ParameterTextFile, RoundTripRestoresEveryFieldTheFileHoldsAndNothingElse) {
    CFileClass source;
    FillFixture(source);
    const std::string text = Store(source);

    CFileClass loaded;
    for (auto& b : loaded.m_opParms.MutableBytes()) b = 0x5A;  // as the fixture's carried bytes
    Load(loaded, text);
    EXPECT_EQ(loaded.m_opParms, source.m_opParms);
    EXPECT_EQ(loaded.m_codeVersionText, "D4.05");
    EXPECT_EQ(loaded.m_opParms.WhiteScreen(), 4294967295u);
    EXPECT_TRUE(loaded.m_lastLoad.WellFormed());
    EXPECT_EQ(loaded.m_lastLoad.linesRead, 31);
    EXPECT_EQ(loaded.m_lastLoad.firstOtherKey, 0);
    // What follows the last line is not read: a blank line, or a second file appended.
    for (const std::string& after : {std::string("\r\n"), std::string("57\t#max shocks\r\n") + text}) {
        CFileClass longer;
        for (auto& b : longer.m_opParms.MutableBytes()) b = 0x5A;
        Load(longer, text + after);
        EXPECT_EQ(longer.m_opParms, loaded.m_opParms);
        EXPECT_TRUE(longer.m_lastLoad.WellFormed());
        EXPECT_EQ(longer.m_lastLoad.linesRead, 31);
    }
    // The configuration words are not in the file: loading leaves them.
    loaded.m_opParms.SetConfigWord1(0x1234);
    Load(loaded, text);
    EXPECT_EQ(loaded.m_opParms.ConfigWord1(), 0x1234);
}

struct LineCase {
    const char* name;
    std::size_t line;        // 1-based line of the golden file to replace
    const char* text;        // its new text
    std::size_t offset;      // field read back (16-bit)
    std::uint16_t expected;
    bool wellFormed;
};

TEST_F(ParameterTextFile, LoadPlacesValuesByLineAndReportsMalformedLines) {
    const LineCase cases[] = {
        {"blank before the tab", 18, "300 \t#second shock", 0, 300, true},
        {"no tab: the character before the key is dropped", 18, "300#second shock", 0, 30, false},
        {"a further # after the key", 18, "300\t#second shock#x", 0, 300, false},
        {"another key spelling fills the same field", 21, "200\t#VFVT rate", 36, 200, true},
        {"65536 keeps the low 16 bits", 16, "65536\t#max shocks", 2, 0, false},
        {"-1 stores 65535", 16, "-1\t#max shocks", 2, 65535, false},
        {"65535 is the largest plain value", 16, "65535\t#max shocks", 2, 65535, true},
        {"no digits read as 0", 21, "abc\t#vfvtRate", 36, 0, false},
        {"empty value reads as 0", 21, "\t#vfvtRate", 36, 0, false},
        {"a line without any key", 21, "180", 36, 0, false},
        {"lines 7 to 9 may hold anything", 7, "garbage", 0, 300, true},
        {"an empty 31st line at the end clears every CPR bit", 31, "", 106, 0, true},
        {"a 31st line with 0 clears every CPR bit", 31, "0\t#CPR config bits, bit0-CCC, bit1-CPR First, bit2 - UK CPR", 106, 0, true},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto lines = GoldenLines();
        lines[c.line - 1] = c.text;
        CFileClass doc;
        Load(doc, Join(lines));
        EXPECT_EQ(doc.m_opParms.U16(c.offset), c.expected);
        // firstBadLine is 0 for a well-formed file and otherwise the 1-based number of the first
        // malformed line.
        EXPECT_EQ(doc.m_lastLoad.firstBadLine, c.wellFormed ? 0 : static_cast<int>(c.line));
    }
}

TEST_F(ParameterTextFile, KeysOutOfOrderAreReportedButValuesGoByPosition) {
    auto lines = GoldenLines();
    std::swap(lines[19], lines[20]);  // svtRate and vfvtRate
    CFileClass doc;
    Load(doc, Join(lines));
    EXPECT_EQ(doc.m_opParms.SvtRate(), 160);
    EXPECT_EQ(doc.m_opParms.VfVtRate(), 330);
    EXPECT_TRUE(doc.m_lastLoad.WellFormed());
    EXPECT_EQ(doc.m_lastLoad.firstOtherKey, 20);
}

// Starting from 0xF0F3 makes each of bits 0 to 2, and the kept high byte, visible in the result.
TEST_F(ParameterTextFile, ThirtyLinesSetTheUsualCprBitsAndStillCountAsWhole) {
    auto lines = GoldenLines();
    lines.pop_back();
    CFileClass doc;
    doc.m_opParms.SetCprConfigBits(0xF0F3);
    Load(doc, Join(lines));
    EXPECT_EQ(doc.m_opParms.CprConfigBits(), 0xF0F4) << "bit 2 set, bits 0 and 1 clear, others kept";
    EXPECT_TRUE(doc.m_lastLoad.WellFormed());
    EXPECT_EQ(doc.m_lastLoad.linesRead, 30);
}

// Blank lines with nothing but blank lines after them are the end of the file, except that a
// blank line in the place of the optional 31st line is that line: its empty value clears every
// CPR bit, whatever follows it. Only a file that ends after its 30th line takes the usual bits; a
// short file still misses its lines.
TEST_F(ParameterTextFile, BlankLinesAtTheEndAndABlankThirtyFirstLine) {
    // Its value 7 would set bits 0 to 2; the case placing it as a 32nd line expects 0x0000, so
    // that line is not read.
    const std::string cprLine = "7\t#CPR config bits, bit0-CCC, bit1-CPR First, bit2 - UK CPR\r\n";
    struct Case {
        const char* what;
        std::size_t lines;  // of the golden file, each ending in CR LF
        std::string after;
        int badLine;
        std::uint16_t cprBits;  // record bytes 106-107, which start as F3 F0
    };
    // Traced from the table: an unterminated 30th line ends the file just as a 30-line file does.
    // A blank 31st line, one of blanks and tabs, or a key with no value clears the bits. A
    // non-numeric 31st line is reported at 31 and also clears them. A real 31st line keeps the
    // golden 4. A 25-line file is reported at 26 yet still takes 0xF0F4.
    const Case cases[] = {
        {"30 lines", 30, "", 0, 0xF0F4},
        {"29 lines and a 30th without its line end", 29, "6\t#Prompt Sound Level. 6=Normal, 3=Low", 0, 0xF0F4},
        {"30 lines, a blank 31st", 30, "\r\n", 0, 0x0000},
        {"30 lines, a blank 31st, more blank lines", 30, "\r\n\r\n\n\r\n", 0, 0x0000},
        {"30 lines, a 31st of blanks and tabs, more blank lines", 30, " \t \r\n\r\n", 0, 0x0000},
        {"30 lines, a blank 31st, then a 32nd", 30, "\r\n" + cprLine, 0, 0x0000},
        {"30 lines, a 31st with its key and no value", 30, "\t#CPR config bits, bit0-CCC, bit1-CPR First, bit2 - UK CPR\r\n", 0,
         0x0000},
        {"30 lines, a 31st that is no number", 30, "x7\t#CPR config bits, bit0-CCC, bit1-CPR First, bit2 - UK CPR\r\n", 31,
         0x0000},
        {"31 lines, blank lines", 31, "\r\n\r\n", 0, 0x0004},
        {"25 lines, blank lines", 25, "\r\n\r\n", 26, 0xF0F4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto lines = GoldenLines();
        lines.resize(c.lines);
        CFileClass doc;
        doc.m_opParms.SetCprConfigBits(0xF0F3);
        Load(doc, Join(lines) + c.after);
        // Byte 106 holds the low half and byte 107 the high half, so 0xF0F4 reads as F4 and then
        // F0.
        EXPECT_EQ(doc.m_opParms.Bytes()[106], c.cprBits & 0xFF);
        EXPECT_EQ(doc.m_opParms.Bytes()[107], c.cprBits >> 8);
        EXPECT_EQ(doc.m_lastLoad.firstBadLine, c.badLine);
        if (c.badLine == 0) {
            EXPECT_EQ(doc.m_opParms.PromptSoundLevel(), 6) << "the 30th line is read";
        }
    }
}

TEST_F(ParameterTextFile, ShortAndEmptyFilesReadAsEmptyLinesAndAreReported) {
    {
        CFileClass doc;
        FillFixture(doc);
        Load(doc, "");
        EXPECT_EQ(doc.m_opParms.SecondShockEnergy(), 0);
        EXPECT_EQ(doc.m_opParms.WhiteScreen(), 0u);
        EXPECT_EQ(doc.m_opParms.U8(12), 0) << "empty model text";
        EXPECT_EQ(doc.m_opParms.SerialText(), "");
        EXPECT_EQ(doc.m_codeVersionText, "");
        EXPECT_EQ(doc.m_opParms.CprConfigBits(), 0x0004);
        EXPECT_EQ(doc.m_lastLoad.firstBadLine, 1);
        EXPECT_EQ(doc.m_lastLoad.linesRead, 0);
    }
    {
        auto lines = GoldenLines();
        lines.resize(20);
        CFileClass doc;
        Load(doc, Join(lines));
        EXPECT_EQ(doc.m_opParms.SvtRate(), 330);
        EXPECT_EQ(doc.m_opParms.VfVtRate(), 0);
        EXPECT_EQ(doc.m_lastLoad.firstBadLine, 21);
    }
}

TEST_F(ParameterTextFile, TextsHoldingNulOrCrAreReported) {
    struct Case { std::size_t line; std::string text; bool wellFormed; };
    // Texts with embedded zero bytes are built with an explicit length, since a plain literal
    // would stop at the zero. A CR or NUL inside the code version, model or serial is reported at
    // its line, while a blank after the serial is not.
    const Case cases[] = {
        {3, "D4.05\r\t#Code Version", false},
        {3, std::string("D4\0.05", 6) + "\t#Code Version", false},
        {17, "88\r200\t#model number", false},
        {19, std::string("1234\0" "5678", 9) + "\t#serial number", false},
        {19, "12345678 \t#serial number", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto lines = GoldenLines();
        lines[c.line - 1] = c.text;
        CFileClass doc;
        Load(doc, Join(lines));
        EXPECT_EQ(doc.m_lastLoad.firstBadLine, c.wellFormed ? 0 : static_cast<int>(c.line));
    }
}

// A device text that would end its line or its value in the file (CR, LF, a tab), that ends in
// white space (which reading takes off), or that goes on after a zero byte, where the writer
// stops, cannot be stored as it stands: its line's key is named. Every other text reads back from the stored file as the document held it.
TEST_F(ParameterTextFile, TextsTheFileCannotCarryAreNamed) {
    // Each case writes one device text and asks TextTheFileCannotCarry for the key of the line
    // that could not hold it. When no key is named, the text must survive a store and load
    // unchanged.
    enum class Field { CodeVersion, Model, Serial };
    struct Case {
        const char* what;
        Field field;
        std::string text;  // the code-version text, or the field's 8 bytes
        const char* key;   // the line named; none: the file carries it
    };
    const Case cases[] = {
        {"serial with a tab and CR LF", Field::Serial, "7\t#a\r\n99", "#serial number"},
        {"serial with CR", Field::Serial, "1234\r678", "#serial number"},
        {"serial with LF", Field::Serial, "1234\n678", "#serial number"},
        {"serial with a tab", Field::Serial, "1234567\t", "#serial number"},
        {"serial with text after a zero byte", Field::Serial, std::string("12\0" "45678", 8), "#serial number"},
        {"model with CR LF", Field::Model, "34410\r\n0", "#model number"},
        {"model with a tab", Field::Model, "\t0034410", "#model number"},
        {"model with text after a zero byte", Field::Model, std::string("3441\0\0\0" "1", 8), "#model number"},
        {"code version with LF", Field::CodeVersion, "D4\n05", "#Code Version"},
        {"code version with text after a zero byte", Field::CodeVersion, std::string("D4\0.05", 6), "#Code Version"},
        // Reading takes white space off the end of a value.
        {"serial ending in a blank", Field::Serial, "1234567 ", "#serial number"},
        {"serial ending in a blank before its zero bytes", Field::Serial, std::string("1234 \0\0\0", 8), "#serial number"},
        {"model ending in a form feed", Field::Model, "0003441\f", "#model number"},
        {"code version ending in a blank", Field::CodeVersion, "D4.05 ", "#Code Version"},
        {"serial beginning with blanks", Field::Serial, "  345678", nullptr},
        {"serial ending in zero bytes", Field::Serial, std::string("1234\0\0\0\0", 8), nullptr},
        {"serial with blanks and marks inside", Field::Serial, "7 #a-#99", nullptr},
        {"serial of 8-bit characters", Field::Serial, "\xe9\x80\x0b\x0c\x01\x7f\x1b\xff", nullptr},
        {"model with a mark", Field::Model, "3441#0 X", nullptr},
        {"code version with blanks inside", Field::CodeVersion, "D4 .0#", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFileClass source;
        FillFixture(source);
        CFileClass loaded;
        // loaded takes the source record before the field is altered, so after the load only bytes
        // the file holds can differ from the source.
        loaded.m_opParms = source.m_opParms;
        std::span<std::uint8_t> field;
        switch (c.field) {
        case Field::CodeVersion: source.m_codeVersionText = c.text; break;
        case Field::Model: field = source.m_opParms.MutableModelField(); break;
        case Field::Serial: field = source.m_opParms.MutableSerialField(); break;
        }
        // The code-version case leaves field as an empty span; model and serial texts must fill
        // all 8 bytes.
        if (!field.empty()) {
            ASSERT_EQ(c.text.size(), field.size());
            std::copy(c.text.begin(), c.text.end(), field.begin());
        }
        // When a key is named, the case ends there without a round trip.
        const auto named = source.TextTheFileCannotCarry();
        if (c.key) {
            EXPECT_EQ(named, std::optional<std::string_view>(c.key));
            continue;
        }
        EXPECT_EQ(named, std::nullopt);
        Load(loaded, Store(source));
        EXPECT_EQ(loaded.m_opParms, source.m_opParms);
        EXPECT_EQ(loaded.m_codeVersionText, source.m_codeVersionText);
        EXPECT_TRUE(loaded.m_lastLoad.WellFormed());
    }
}

TEST_F(ParameterTextFile, OverlongTextsAreBoundedAndReported) {
    struct Case { std::size_t line; std::string text; std::size_t badLine; };
    const std::string huge(100000, '9');
    const Case cases[] = {
        {3, "D4.05-and-much-more\t#Code Version", 3},
        {17, "1234567890\t#model number", 17},
        {19, "ABCDEFGHIJ\t#serial number", 19},
        {18, huge + "\t#second shock", 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto lines = GoldenLines();
        lines[c.line - 1] = c.text;
        CFileClass doc;
        for (auto& b : doc.m_opParms.MutableBytes()) b = 0x5A;
        Load(doc, Join(lines));
        EXPECT_EQ(doc.m_lastLoad.firstBadLine, static_cast<int>(c.badLine));
        EXPECT_LE(doc.m_codeVersionText.size(), 11u);
        EXPECT_EQ(doc.m_opParms.U8(28), 4) << "the record after the text fields is intact";
        EXPECT_EQ(doc.m_opParms.VfVtRate(), 160) << "the lines after an overlong one are in place";
    }
    auto lines = GoldenLines();
    lines[16] = "1234567890\t#model number";
    lines[18] = "ABCDEFGHIJ\t#serial number";
    CFileClass doc;
    Load(doc, Join(lines));
    EXPECT_EQ(doc.m_opParms.ModelText(), "12345678");
    EXPECT_EQ(doc.m_opParms.SerialText(), "ABCDEFGH");
}

TEST_F(ParameterTextFile, ShortModelAndSerialTextsFillTheirFieldsAsTheFileSays) {
    auto lines = GoldenLines();
    lines[16] = "6695\t#model number";
    lines[18] = "42\t#serial number";
    CFileClass doc;
    // 'Z' in every byte shows what the load writes; unlike the model, the serial's remaining bytes
    // all become zero.
    for (auto& b : doc.m_opParms.MutableBytes()) b = 'Z';
    Load(doc, Join(lines));
    auto model = doc.m_opParms.ModelField();
    EXPECT_EQ(std::string(model.begin(), model.end()), std::string("6695\0ZZZ", 8))
        << "one zero byte after the model text, the rest kept";
    auto serial = doc.m_opParms.SerialField();
    EXPECT_EQ(std::string(serial.begin(), serial.end()), std::string("42\0\0\0\0\0\0", 8));
}

// Traced from the cases: after the character before the mark is dropped, trailing blanks go, so
// 300, a blank and a tab give 300, while leading blanks stay. For 300\t#a#b the later mark counts,
// giving 300\t#. A line with no mark, or with at most one character before it, gives empty text.
TEST(GetKeyLineValue, TakesTheTextBeforeTheLastMarkLessOneCharacter) {
    const std::pair<const char*, const char*> cases[] = {
        {"300\t#second shock", "300"},
        {"300 \t#second shock", "300"},
        {"  300\t#x", "  300"},
        {"300#second shock", "30"},
        {"300\t#a#b", "300\t#"},
        {"#key", ""},
        {"1#key", ""},
        {"no mark", ""},
        {"", ""},
    };
    for (const auto& [line, value] : cases) {
        EXPECT_EQ(CFileClass::GetKeyLineValue(line, '#'), value) << line;
    }
}

}  // namespace
