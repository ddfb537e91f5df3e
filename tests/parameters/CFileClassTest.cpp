/*
 * Exercises CFileClass against the global application theApp in three areas. The first is the
 * identity check, which compares a device record with a host record and may ask a yes/no question.
 * The second is the field-by-field parameter comparison, gated by theApp's feature masks and
 * factory flag. The third is the model-number fetch over a device link. Fixtures that change
 * theApp restore it in TearDown because theApp is shared by every test; MessageRecorder captures
 * message boxes and supplies prepared answers, and FakeLink serves as both the document's
 * model-number link and the application's opener, recording the flags seen during each open.
 */
#include "Qorvel10/CQorvel10App.h"
#include "Qorvel10/CFileClass.h"
#include "common/parameters/IdentityRecord.h"
#include "common/parameters/ModelNumberLink.h"
#include "tests/support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {
using qorvel10::CFileClass;
using qorvel::parameters::IdentityRecord;
using qorvel::parameters::OpParms;
using qorvel10::theApp;
namespace ir = qorvel::parameters::identity_record;
using namespace platform::ui;

// A default record carries no identity marker, like a device that sent none.
const IdentityRecord kNoRecord{};

// ---- identity check ----

class IdentityCheck : public ::testing::Test {
protected:
    // theApp outlives each test, so silent mode and the result code are reset here; a leftover
    // silent mode would change how later identity checks answer.
    void TearDown() override {
        theApp.SetSilentMode(0);
        theApp.m_nResult = 0;
    }
    qvtest::MessageRecorder recorder;
};

TEST_F(IdentityCheck, QuestionsAndAnswers) {
    const std::string q104 = "Error Code 104. \nAEDs mismatch. Do you want to continue?";
    const std::string q103 = "Error Code 103. \nAED is not expecting Qorvel.  \nDo you still want to continue?";
    auto q102 = [](const char* version) {
        return std::string("Error Code 102. \nQorvel Version ") + version +
               " is required to work properly.\nDo you want to continue?";
    };
    struct Case {
        const char* name;
        IdentityRecord device;
        IdentityRecord host;
        std::optional<int> answer;        // the button the user presses, if asked
        std::optional<std::string> question;
        bool result;
    };
    // With no device record, or a host at least as new (major first, then minor), the check passes
    // without a box. A newer device asks question 102, naming the device version as major.minor. A
    // host without a marker asks 104, and a device made with third argument 3 asks 103. Yes gives
    // true; No or Cancel gives false.
    const Case cases[] = {
        {"no device record", kNoRecord, kNoRecord, std::nullopt, std::nullopt, true},
        {"no device record, any host", kNoRecord, ir::Make(1, 0, 7), std::nullopt, std::nullopt, true},
        {"same version", ir::Make(10, 5), ir::Make(10, 5), std::nullopt, std::nullopt, true},
        {"host newer minor", ir::Make(10, 5), ir::Make(10, 6), std::nullopt, std::nullopt, true},
        {"host newer major", ir::Make(9, 99), ir::Make(10, 5), std::nullopt, std::nullopt, true},
        {"device needs 10.6, yes", ir::Make(10, 6), ir::Make(10, 5), IDYES, q102("10.6"), true},
        {"device needs 11.0, no", ir::Make(11, 0), ir::Make(10, 5), IDNO, q102("11.0"), false},
        {"device needs 10.6, cancel", ir::Make(10, 6), ir::Make(10, 5), IDCANCEL, q102("10.6"), false},
        {"host without marker, yes", ir::Make(10, 5), kNoRecord, IDYES, q104, true},
        {"host without marker, no", ir::Make(10, 5), kNoRecord, IDNO, q104, false},
        {"device kind 3, yes", ir::Make(1, 0, 3), ir::Make(10, 5), IDYES, q103, true},
        {"device kind 3, no", ir::Make(1, 0, 3), ir::Make(10, 5), IDNO, q103, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.Clear();
        // An answer is queued only when a question is expected, so an unexpected box still shows
        // up in Boxes().
        if (c.answer) recorder.Answer({*c.answer});
        CFileClass doc;
        doc.m_deviceIdentity = c.device;
        EXPECT_EQ(doc.CheckAedIdentity(c.host), c.result);
        if (c.question) {
            // ASSERT ends the case before Boxes()[0] is read from an empty list.
            ASSERT_EQ(recorder.Boxes().size(), 1u);
            EXPECT_EQ(recorder.Boxes()[0].text, *c.question);
            EXPECT_EQ(recorder.Boxes()[0].style, static_cast<unsigned>(MB_YESNO | MB_ICONSTOP));
        } else {
            EXPECT_TRUE(recorder.Boxes().empty());
        }
    }
}

TEST_F(IdentityCheck, SilentModeRefusesWhereItWouldAsk) {
    CFileClass doc;
    doc.m_deviceIdentity = ir::Make(11, 0);
    theApp.SetSilentMode(1);
    // A queued Yes would make the check pass if a box were shown, so a false result with no boxes
    // proves the refusal came without asking.
    recorder.Answer({IDYES});  // nobody is asked in silent mode
    EXPECT_FALSE(doc.CheckAedIdentity(ir::Make(10, 5)));
    // The silent refusal is reported as 3 through m_nResult.
    EXPECT_EQ(theApp.m_nResult, 3);
    EXPECT_TRUE(recorder.Boxes().empty());
}

TEST(IdentityRecordPresence, HasNoIdentityLooksAtTheMarker) {
    CFileClass doc;
    EXPECT_TRUE(doc.HasNoIdentity());
    doc.m_deviceIdentity = ir::Make(0, 0, 0);
    EXPECT_FALSE(doc.HasNoIdentity());
    // Flipping one bit of byte 0 breaks the marker, so presence depends on the marker alone, not
    // on the version values, which were all 0.
    doc.m_deviceIdentity[0] ^= 1;
    EXPECT_TRUE(doc.HasNoIdentity());
}

// ---- comparison ----

class Comparison : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = theApp.m_aedInfo;
        savedFactory_ = theApp.m_bFactory;
        // Every mask bit except bit 31 of mask 2 (the read-only bit) is set, so every row takes
        // part.
        SetMasks(0xFFFFFFFF, 0x7FFFFFFF);
        theApp.m_bFactory = 1;
        // Only a's option B byte is set and b's block stays zero; CprBitsNeedTheDocumentsOptionB
        // depends on this difference.
        a.m_aedInfo.MutableBlock()[36] = 1;  // CPR configuration bits
        Fill(a);
        Fill(b);
    }
    void TearDown() override {
        theApp.m_aedInfo = saved_;
        theApp.m_bFactory = savedFactory_;
    }
    static void SetMasks(std::uint32_t mask1, std::uint32_t mask2) {
        auto blk = theApp.m_aedInfo.MutableBlock();
        for (int i = 0; i < 4; ++i) {
            blk[26 + i] = static_cast<std::uint8_t>(mask1 >> (8 * i));
            blk[30 + i] = static_cast<std::uint8_t>(mask2 >> (8 * i));
        }
    }
    static void Fill(CFileClass& doc) {
        // Byte i holds i*7 truncated to 8 bits, e.g. byte 106 = 742 mod 256 = 230. Both records
        // get the same pattern, so any difference comes from the case.
        for (std::size_t i = 0; i < 128; ++i) doc.m_opParms.SetU8(i, static_cast<std::uint8_t>(i * 7));
        const std::string model = "00006200", serial = "00001234";
        // The model and serial texts overwrite part of the pattern; "00006200" holds the number
        // 6200.
        std::copy(model.begin(), model.end(), doc.m_opParms.MutableModelField().begin());
        std::copy(serial.begin(), serial.end(), doc.m_opParms.MutableSerialField().begin());
    }
    CFileClass a, b;
    qorvel::parameters::CAedInfo saved_;
    int savedFactory_ = 0;
};

TEST_F(Comparison, EachRowReportsItsFieldAndCode) {
    struct Case {
        std::size_t offset;   // byte changed in the other record
        std::uint8_t xorMask;
        int result;
        const char* text;
    };
    // Each row flips one bit of b and expects the row's result code and name. Byte 106 carries
    // three CPR flags as bits 0, 1 and 2, giving 29, 30 and 31.
    const Case cases[] = {
        {0, 1, 1, "Second Shock"},
        {35, 1, 20, "Shock Energy Protocol"},
        {42, 1, 23, "Check Breathing Prompt"},
        {5, 0x80, 3, "Same Energy After Conversion"},
        {28, 1, 10, "CPR Prompt"},
        {30, 1, 11, "Asystole Prompt"},
        {40, 1, 19, "ECG Monitoring During CPR"},
        {6, 1, 4, "Daylight Saving"},
        {8, 1, 5, "Electrode Test"},
        {32, 1, 12, "CPR Time"},
        {3, 1, 2, "Maximum Shocks per Rescue"},
        {38, 1, 22, "SVT Rate"},
        {36, 1, 21, "VF/VT Rate"},
        {19, 1, 7, "Model Number"},
        {27, 1, 8, "Serial Number"},
        {51, 1, 15, "LCD Contrast"},
        {55, 0x80, 16, "White Screen"},
        {89, 1, 18, "Manual Button"},
        {102, 1, 27, "Remain in Manual Mode"},
        {105, 1, 28, "Prompt Sound Level"},
        {106, 1, 29, "Compressions-only CPR"},
        {106, 2, 30, "CPR First"},
        {106, 4, 31, "UK CPR Behaviour"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Refilling b removes the previous row's flip, so only one difference exists at a time.
        Fill(b);
        b.m_opParms.SetU8(c.offset, b.m_opParms.U8(c.offset) ^ c.xorMask);
        EXPECT_EQ(a.CompareParameters(b), c.result);
        EXPECT_EQ(a.m_strCompare, c.text);
    }
}

TEST_F(Comparison, FieldsThatNoRowNamesNeverDiffer) {
    // Voice recording, parameter version, configuration words, startup prompt, prompt set,
    // self-test time, other CPR bits and the carried bytes.
    for (std::size_t offset : {10, 11, 44, 47, 56, 87, 90, 92, 94, 96, 98, 100, 101, 107, 108, 127}) {
        Fill(b);
        b.m_opParms.SetU8(offset, b.m_opParms.U8(offset) ^ 0xFF);
        // A stale text shows that an equal result also clears m_strCompare.
        a.m_strCompare = "stale";
        EXPECT_EQ(a.CompareParameters(b), 0) << offset;
        EXPECT_EQ(a.m_strCompare, "") << offset;
    }
    Fill(b);
    // Flipping every bit except the low three still compares equal, so only bits 0-2 of the CPR
    // configuration word take part.
    b.m_opParms.SetCprConfigBits(static_cast<std::uint16_t>(a.m_opParms.CprConfigBits() ^ 0xFFF8));
    EXPECT_EQ(a.CompareParameters(b), 0);
}

TEST_F(Comparison, FirstDifferenceInRowOrderWins) {
    b.m_opParms.SetMaxShocks(static_cast<std::uint16_t>(a.m_opParms.MaxShocks() + 1));
    b.m_opParms.SetSecondShockEnergy(static_cast<std::uint16_t>(a.m_opParms.SecondShockEnergy() + 1));
    // Both fields differ, and Second Shock is reported because its row is checked first.
    EXPECT_EQ(a.CompareParameters(b), 1);
    EXPECT_EQ(a.m_strCompare, "Second Shock");
    b.m_opParms.SetSecondShockEnergy(a.m_opParms.SecondShockEnergy());
    b.m_opParms.SetVfVtRate(static_cast<std::uint16_t>(a.m_opParms.VfVtRate() + 1));
    EXPECT_EQ(a.CompareParameters(b), 2);  // row 11 comes before row 13
}

TEST_F(Comparison, UnsupportedFieldsAreSkipped) {
    struct Case {
        std::uint32_t mask1, mask2;
        std::size_t offset;
        std::uint8_t xorMask;
    };
    // Each row clears one feature bit and flips only the field that bit guards, so an equal result
    // proves the field was skipped.
    const Case cases[] = {
        {0xFFFFFFFF, 0x7FFFF7FF, 38, 1},        // no 311: SVT rate
        {0xFFFFFFFF, 0x7FFFFF00, 0, 1},         // no 200: second shock
        {0xFFFF0700, 0x7FFFFFFF, 28, 1},        // no 50: CPR prompt (bits 8-10 alone do not count)
        {0xFFFFFFFF, 0x7FFBFFFF, 106, 1},       // no 317
        {0xFFFFFFFF, 0x7FF7FFFF, 106, 4},       // no 318: UK CPR only
        {0xEFFFFFFF, 0x7FFFFFFF, 89, 1},        // no 304: manual button
    };
    for (const Case& c : cases) {
        SetMasks(c.mask1, c.mask2);
        Fill(b);
        b.m_opParms.SetU8(c.offset, b.m_opParms.U8(c.offset) ^ c.xorMask);
        EXPECT_EQ(a.CompareParameters(b), 0) << c.offset;
    }
    // 318 without 317 does not compare the UK bit either.
    SetMasks(0xFFFFFFFF, 0x7FFBFFFF);
    Fill(b);
    b.m_opParms.SetU8(106, b.m_opParms.U8(106) ^ 4);
    EXPECT_EQ(a.CompareParameters(b), 0);
}

TEST_F(Comparison, CprBitsNeedTheDocumentsOptionB) {
    b.m_opParms.SetU8(106, b.m_opParms.U8(106) ^ 7);
    // Byte values 255 and 0 both count as no option B, as HasOptionB also shows.
    a.m_aedInfo.MutableBlock()[36] = 255;
    EXPECT_EQ(a.CompareParameters(b), 0);
    a.m_aedInfo.MutableBlock()[36] = 0;
    EXPECT_EQ(a.CompareParameters(b), 0);
    // Only the document compared on counts, not the other one.
    b.m_aedInfo.MutableBlock()[36] = 1;
    EXPECT_EQ(a.CompareParameters(b), 0);
    // Now b has option B, so comparing from b reports 29, the lowest of the three flipped bits.
    EXPECT_EQ(b.CompareParameters(a), 29);
}

TEST_F(Comparison, ReadOnlyDeviceComparesEqual) {
    // With bit 31 of mask 2 set, the comparison reports equal and clears the stale text.
    SetMasks(0xFFFFFFFF, 0xFFFFFFFF);
    b.m_opParms.SetSecondShockEnergy(static_cast<std::uint16_t>(a.m_opParms.SecondShockEnergy() + 1));
    a.m_strCompare = "Second Shock";
    EXPECT_EQ(a.CompareParameters(b), 0);
    EXPECT_EQ(a.m_strCompare, "");
}

TEST_F(Comparison, ModelAndSerialOnlyInFactoryModeAndByNumber) {
    // The NUL-padded "6200" and "00006200" hold the same number, so no difference is found.
    const std::string left = std::string("6200\0\0\0\0", 8);
    std::copy(left.begin(), left.end(), b.m_opParms.MutableModelField().begin());
    EXPECT_EQ(a.CompareParameters(b), 0);  // "00006200" and "6200" hold the same number

    const std::string other = "00006201";
    std::copy(other.begin(), other.end(), b.m_opParms.MutableModelField().begin());
    EXPECT_EQ(a.CompareParameters(b), 7);
    // Outside factory mode neither the model row nor the serial row is checked, even after the
    // serial byte changes below.
    theApp.m_bFactory = 0;
    EXPECT_EQ(a.CompareParameters(b), 0);
    b.m_opParms.MutableSerialField()[7] = '9';
    EXPECT_EQ(a.CompareParameters(b), 0);
    theApp.m_bFactory = 1;
    std::copy(a.m_opParms.ModelField().begin(), a.m_opParms.ModelField().end(),
              b.m_opParms.MutableModelField().begin());
    // With the model texts equal again, serial byte 7 ('9' against '4') makes the serial row
    // report 8.
    EXPECT_EQ(a.CompareParameters(b), 8);
}

// ---- model-number fetch ----

// The link as the fetch sees it: flags, the open through the application and the close.
class FakeLink : public qorvel::parameters::ModelNumberLink, public qorvel10::DeviceLinkOpener {
public:
    int IsQuiet() const override { return quiet; }
    void SetQuiet(int q) override { quiet = q; }
    int IsBaudRateKnown() const override { return baudKnown; }
    void SetBaudRateKnown(int k) override { baudKnown = k; }
    void EndComm() override { ++ends; }
    // The flags are captured at open time, so the test can check that the fetch changed them
    // before opening and restored them afterwards.
    int EstablishComm(int renegotiate) override {
        ++opens;
        openArgument = renegotiate;
        quietDuringOpen = quiet;
        baudKnownDuringOpen = baudKnown;
        return result;
    }
    int LinkProtocol() const override { return protocol; }

    // Default open result 1 with protocol 2 counts as a working link, with the baud rate known.
    int quiet = 0, baudKnown = 1, ends = 0, opens = 0, openArgument = -1;
    int quietDuringOpen = -1, baudKnownDuringOpen = -1;
    int result = 1, protocol = 2;
};

class ModelFetch : public ::testing::Test {
protected:
    // Both the application and the document use the same link; TearDown clears theApp's pointer
    // because link is destroyed with the fixture.
    void SetUp() override {
        theApp.SetDeviceLink(&link);
        doc.SetModelNumberLink(&link);
    }
    void TearDown() override { theApp.SetDeviceLink(nullptr); }
    FakeLink link;
    CFileClass doc;
    qvtest::MessageRecorder recorder;
};

TEST_F(ModelFetch, QuietRenegotiatedOpenThenCloseRestoringTheFlags) {
    struct Case {
        int result, protocol, quietBefore, baudKnownBefore;
        int expected, ends;
    };
    // The fetch returns the open result only when the protocol is nonzero, otherwise 0. EndComm
    // runs only after such a successful open, and the flags are restored either way.
    const Case cases[] = {
        {5, 2, 0, 1, 5, 1},   // identified
        {3, 1, 1, 0, 3, 1},   // legacy handshake: still ended
        {0, 2, 0, 1, 0, 0},   // no device
        {7, 0, 0, 1, 0, 0},   // no protocol: the open counts as failed
    };
    for (const Case& c : cases) {
        link.result = c.result;
        link.protocol = c.protocol;
        link.quiet = c.quietBefore;
        link.baudKnown = c.baudKnownBefore;
        // ends is reset per row while opens accumulates; this test does not check opens.
        link.ends = 0;
        // Every fetch opens with argument 0, quiet set and the baud rate marked unknown.
        EXPECT_EQ(doc.FetchModelNumber(), c.expected);
        EXPECT_EQ(link.openArgument, 0);
        EXPECT_EQ(link.quietDuringOpen, 1);
        EXPECT_EQ(link.baudKnownDuringOpen, 0);
        EXPECT_EQ(link.quiet, c.quietBefore);
        EXPECT_EQ(link.baudKnown, c.baudKnownBefore);
        EXPECT_EQ(link.ends, c.ends);
    }
}

TEST_F(ModelFetch, WithoutALinkTheFetchFails) {
    doc.SetModelNumberLink(nullptr);
    // A null link makes the fetch return 0 without opening the port.
    EXPECT_EQ(doc.FetchModelNumber(), 0);
    EXPECT_EQ(link.opens, 0);
}

TEST_F(ModelFetch, TypeQueriesOpenThePortOnlyForAnEmptyModelField) {
    const std::string model = "00034300";
    std::copy(model.begin(), model.end(), doc.m_opParms.MutableModelField().begin());
    EXPECT_EQ(doc.GetModelNumberValue(), 34300);
    // Argument 0 takes the model from the field (34300 gives type 7), while a nonzero argument
    // such as 88231 gives 13 directly, with no port opened.
    EXPECT_EQ(doc.GetAedType(0), 7);
    EXPECT_EQ(doc.GetAedType(88231), 13);
    EXPECT_EQ(link.opens, 0);

    // An empty field fetches; the identification fills the texts, not the record, so 0 all the same.
    doc.m_opParms.MutableModelField()[0] = 0;
    EXPECT_EQ(doc.GetModelNumberValue(), 0);
    EXPECT_EQ(link.opens, 1);
    EXPECT_EQ(doc.GetAedType(0), 0);
    // The type query fetched again: two opens so far, each closed once.
    EXPECT_EQ(link.opens, 2);
    EXPECT_EQ(link.ends, 2);
}

TEST(Application, AcceptsOnlyDevicesThisModuleServes) {
    const qorvel::parameters::CAedInfo saved = theApp.m_aedInfo;
    struct Case {
        std::uint8_t tableVersion, optionA;
        bool accepted;
    };
    // Same rule as the CheckCompatibility rows; 3/255 is refused because of the option A byte.
    for (const Case& c : {Case{2, 1, true}, Case{1, 1, false}, Case{2, 0, false}, Case{3, 255, false}}) {
        // Reset first, so bytes left by earlier rows or tests do not affect the answer.
        theApp.m_aedInfo.Reset();
        theApp.m_aedInfo.MutableBlock()[14] = c.tableVersion;
        theApp.m_aedInfo.MutableBlock()[24] = c.optionA;
        EXPECT_EQ(theApp.IsDeviceAccepted(), c.accepted) << int(c.tableVersion) << "/" << int(c.optionA);
    }
    // theApp answers feature queries from its m_aedInfo masks; the default pair allows only 319.
    theApp.m_aedInfo.SetDefaultMasks();
    EXPECT_TRUE(theApp.IsFeatureSupported(319));
    EXPECT_FALSE(theApp.IsFeatureSupported(50));
    // The EXPECT checks are non-fatal, so this restore still runs after a failed row.
    theApp.m_aedInfo = saved;
}

TEST(GlobalDocument, StartsEmpty) {
    // No test here writes to theDoc, so it should still hold no identity, no compare text and
    // model 0.
    EXPECT_TRUE(qorvel10::theDoc.HasNoIdentity());
    EXPECT_TRUE(qorvel10::theDoc.m_strCompare.empty());
    EXPECT_EQ(qorvel10::theDoc.m_aedInfo.ModelNumber(), 0);
}

}  // namespace
