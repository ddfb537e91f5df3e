// The conversion of this module's document record to the device's 128-byte layout and back:
// which bytes travel for which device type, parameter version, mode and data location.
#include "Qorvel32/CFileClass.h"
#include "Qorvel32/CQorvel32App.h"
#include "Qorvel32/CardFile.h"
#include "Qorvel32/DataLocation.h"
#include "Qorvel32/ModuleLink.h"
#include "Qorvel32/data/OpParmsDoc.h"
#include "common/parameters/ModelNumberLink.h"
#include "tests/support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace qorvel32;
using F = OpParmsDoc;
using Block = std::array<std::uint8_t, 128>;

// Groups of device bytes as the device layout defines them.
enum Group {
    kBase,      // 0-11 and 28-35
    kRates,     // 36-41: VF/VT, SVT, monitoring during CPR
    kIdentity,  // 12-27: model and serial number
    kBreath,    // 42-43
    kDisplay,   // 48-55 and the manual button at 88 (with 0xFF at 89 when packed)
    kConfig,    // 92-95
    kPrompts,   // 96-103
    kSound,     // 104-105
};

struct Field {
    std::size_t device;
    std::size_t doc;
    int width;  // bytes; 1: the manual button's low byte
    Group group;
};

// The device layout and the document field each position carries.
constexpr Field kFields[] = {
    {0, F::kSecondShockEnergy, 2, kBase},       {2, F::kMaxShocks, 2, kBase},
    {4, F::kSameEnergyAfterConversion, 2, kBase}, {6, F::kDaylightSaving, 2, kBase},
    {8, F::kElectrodeTest, 2, kBase},           {10, F::kVoiceRecording, 2, kBase},
    {12, F::kModelNumber, 8, kIdentity},        {20, F::kSerialNumber, 8, kIdentity},
    {28, F::kContinueCprPrompt, 2, kBase},      {30, F::kAsystolePrompt, 2, kBase},
    {32, F::kCprTime, 2, kBase},                {34, F::kEnergyProtocol, 2, kBase},
    {36, F::kVfVtRate, 2, kRates},              {38, F::kSvtRate, 2, kRates},
    {40, F::kEcgMonitoringDuringCpr, 2, kRates}, {42, F::kCheckBreathingPrompt, 2, kBreath},
    {48, F::kLcdContrast, 4, kDisplay},         {52, F::kWhiteScreen, 4, kDisplay},
    {88, F::kManualButton, 1, kDisplay},        {92, F::kConfigWord1, 2, kConfig},
    {94, F::kConfigWord2, 2, kConfig},          {96, F::kInitialPrompt, 2, kPrompts},
    {98, F::kCprPromptSet, 2, kPrompts},        {100, F::kSelfTestTime, 2, kPrompts},
    {102, F::kRemainInManualMode, 2, kPrompts}, {104, F::kPromptSoundLevel, 2, kSound},
};

// Counts the model-number fetches: a conversion must never start one.
class CountingLink final : public qorvel::parameters::ModelNumberLink {
public:
    int IsQuiet() const override { ++opens; return 0; }
    void SetQuiet(int) override {}
    int IsBaudRateKnown() const override { return 0; }
    void SetBaudRateKnown(int) override {}
    void EndComm() override {}
    mutable int opens = 0;
};

std::string Bytes(const std::array<std::uint8_t, 128>& a, const std::array<std::uint8_t, 128>& b) {
    std::string out;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) out += " [" + std::to_string(i) + "] " + std::to_string(a[i]) + " vs " + std::to_string(b[i]);
    return out.empty() ? "equal" : out;
}

std::array<std::uint8_t, 128> Store(const CFileClass& doc) {
    std::array<std::uint8_t, 128> s{};
    std::ranges::copy(doc.m_opParms.Bytes(), s.begin());
    return s;
}

void WriteText(qorvel::parameters::OpParms& r, std::size_t at, const std::string& text) {
    for (std::size_t i = 0; i < 8; ++i) r.SetU8(at + i, i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
}

class ParameterBlock : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = Store(theDoc);
        savedCode_ = theDoc.m_codeVersionText;
        savedLocation_ = theDoc.m_dataLocation;
        savedModelText_ = theDoc.m_modelText;
        theDoc.m_modelText = "00034400";  // an AED has been identified
        theDoc.SetModelNumberLink(&link);
        theComm.SetPortOpener([](std::string_view, int& error) {
            error = ENOENT;
            return std::unique_ptr<platform::serial::Port>();
        });
        theApp.SetSilentMode(0);
        theApp.SetFactoryMode(0);
    }
    void TearDown() override {
        std::ranges::copy(saved_, theDoc.m_opParms.MutableBytes().begin());
        theDoc.m_codeVersionText = savedCode_;
        theDoc.m_dataLocation = savedLocation_;
        theDoc.m_modelText = savedModelText_;
        theDoc.SetModelNumberLink(nullptr);
        theApp.SetSilentMode(0);
        theApp.SetFactoryMode(0);
        EXPECT_EQ(link.opens, 0) << "a conversion fetched the model number";
        EXPECT_TRUE(recorder.Texts().empty()) << recorder.Texts().front();
    }

    // Every field of the document a value of its own; the model number names the type.
    static void FillDocument(CFileClass& doc, const std::string& model, std::uint16_t version) {
        auto& r = doc.m_opParms;
        r.Clear();
        for (const Field& f : kFields) {
            if (f.width == 2) r.SetU16(f.doc, static_cast<std::uint16_t>(0x1100 + f.device * 5 + 1));
            if (f.width == 4) r.SetU32(f.doc, static_cast<std::uint32_t>(0x21324300 + f.device));
        }
        r.SetU16(F::kManualButton, 0x01C3);  // packed by its low byte only
        WriteText(r, F::kModelNumber, model);
        WriteText(r, F::kSerialNumber, "87654321");
        r.SetU16(F::kParameterVersion, version);
        r.SetU16(F::kRecordSize, 0x5150);
        r.SetU8(F::kDummyByte, 0x77);
    }

    qvtest::MessageRecorder recorder;
    CountingLink link;

private:
    std::array<std::uint8_t, 128> saved_{};
    std::string savedCode_;
    std::uint8_t savedLocation_ = 0;
    std::string savedModelText_;
};

// What Pack must have written: the groups' fields at their device places, every other byte as
// the buffer held it.
Block ExpectedPack(const qorvel::parameters::OpParms& doc, const std::set<Group>& groups, std::uint8_t fill) {
    qorvel::parameters::OpParms out;
    std::ranges::fill(out.MutableBytes(), fill);
    for (const Field& f : kFields) {
        if (!groups.contains(f.group)) continue;
        if (f.width == 2) out.SetU16(f.device, doc.U16(f.doc));
        if (f.width == 4) out.SetU32(f.device, doc.U32(f.doc));
        if (f.width == 8)
            for (std::size_t i = 0; i < 8; ++i) out.SetU8(f.device + i, doc.U8(f.doc + i));
        if (f.width == 1) {
            out.SetU8(88, static_cast<std::uint8_t>(doc.U16(f.doc) & 0xFF));
            out.SetU8(89, 0xFF);
        }
    }
    Block b{};
    std::ranges::copy(out.Bytes(), b.begin());
    return b;
}

TEST_F(ParameterBlock, PackWritesTheBytesOfTheTypeVersionModeAndLocation) {
    struct Case {
        const char* what;
        const char* model;
        const char* code;
        std::uint16_t version;
        bool factory;
        bool silent;
        std::uint8_t location;
        std::set<Group> groups;
        bool identityEmptied;
    };
    const Case cases[] = {
        // A device that reports no configuration words is sent none.
        {"type 8, version 1", "00034300", "", 1, false, false, 1, {kBase, kRates, kBreath}, false},
        {"type 10, version 1", "00034400", "", 1, false, false, 1, {kBase, kRates, kBreath, kDisplay}, false},
        {"type 8, version 2", "00034300", "", 2, false, false, 1, {kBase, kRates, kBreath, kConfig}, false},
        {"type 8, version 258", "00034300", "", 258, false, false, 1, {kBase, kRates, kBreath, kConfig, kPrompts, kSound},
         false},
        {"type 8, version 3", "00034300", "", 3, false, false, 1, {kBase, kRates, kBreath, kConfig, kPrompts}, false},
        {"type 8, version 4", "00034300", "", 4, false, false, 1,
         {kBase, kRates, kBreath, kConfig, kPrompts, kSound}, false},
        {"type 10, version 4", "00034400", "", 4, false, false, 1,
         {kBase, kRates, kBreath, kDisplay, kConfig, kPrompts, kSound}, false},
        {"type 12, version 3", "00006695", "", 3, false, false, 1, {kBase, kRates, kBreath, kConfig, kPrompts}, false},
        {"type 9, version 4, silent", "00034350", "", 4, false, true, 1,
         {kBase, kRates, kBreath, kConfig, kPrompts, kSound}, false},
        {"type 6, version 3", "00034200", "", 3, false, false, 1, {kBase, kRates}, false},
        {"type 7, version 4", "00034200", "D4.20", 4, false, false, 1, {kBase, kRates}, false},
        {"type 6, version 3, silent", "00034200", "", 3, false, true, 1, {kBase, kRates, kPrompts}, false},
        {"type 6, version 4, silent", "00034200", "", 4, false, true, 1, {kBase, kRates, kPrompts, kSound}, false},
        {"type 3, version 2, silent", "00034100", "", 2, false, true, 1, {kBase, kRates}, false},
        {"type 1, version 4", "00006200", "", 4, false, false, 1, {kBase, kRates}, false},
        {"no type, version 4", "1234", "", 4, false, false, 1, {kBase, kRates}, false},
        {"normal mode, PC card", "00034350", "", 2, false, false, 3, {kBase, kRates, kBreath, kConfig}, false},
        {"normal mode, PC card, no model number", "MODEL", "", 2, false, false, 3, {kBase, kRates}, false},
        // A card keeps no version: it carries the configuration words of every later type.
        {"normal mode, PC card, version 1", "00034400", "", 1, false, false, 3,
         {kBase, kRates, kBreath, kDisplay, kConfig}, false},
        {"normal mode, PC card, version 0", "00034300", "", 0, false, false, 3, {kBase, kRates, kBreath, kConfig}, false},
        {"factory, serial link", "00034350", "", 2, true, false, 1, {kBase, kRates, kIdentity, kBreath, kConfig}, false},
        {"factory, AED card slot", "00034350", "", 2, true, false, 2, {kBase, kRates, kBreath, kConfig}, true},
        {"factory, PC card", "00034350", "", 2, true, false, 3, {kBase, kRates, kBreath, kConfig}, true},
        // The type is the one the record had on entry, though the identity is emptied on the way.
        {"factory, PC card, type 10", "00034400", "", 4, true, false, 3,
         {kBase, kRates, kBreath, kDisplay, kConfig, kPrompts, kSound}, true},
        {"factory model from 1000, PC card", "00001000", "", 3, true, false, 3,
         {kBase, kRates, kBreath, kConfig, kPrompts}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FillDocument(theDoc, c.model, c.version);
        theDoc.m_codeVersionText = c.code;
        theDoc.m_dataLocation = c.location;
        theApp.SetFactoryMode(c.factory ? 1 : 0);
        theApp.SetSilentMode(c.silent ? 1 : 0);
        const qorvel::parameters::OpParms before = theDoc.m_opParms;

        for (std::uint8_t fill : {std::uint8_t{0}, std::uint8_t{0xEE}}) {
            theDoc.m_opParms = before;
            std::vector<std::uint8_t> buffer(128 + 3, fill);
            theDoc.PackParameterBlock(buffer, 2);
            Block packed{};
            std::copy_n(buffer.begin() + 2, 128, packed.begin());
            const Block expected = ExpectedPack(before, c.groups, fill);
            EXPECT_EQ(packed, expected) << Bytes(packed, expected);
            EXPECT_EQ(buffer[0], fill);
            EXPECT_EQ(buffer[1], fill);
            EXPECT_EQ(buffer[130], fill);
        }

        // Only an identity that no place takes is emptied, by its first character; the record
        // keeps the type it had.
        qorvel::parameters::OpParms after = before;
        if (c.identityEmptied) {
            after.SetU8(F::kModelNumber, 0);
            after.SetU8(F::kSerialNumber, 0);
        }
        EXPECT_TRUE(theDoc.m_opParms == after);
        EXPECT_EQ(theDoc.GetAedType(-1), theDoc.GetAedType(before.ModelNumberValue()));
    }
}

TEST_F(ParameterBlock, PackKeepsTheManualButtonsLowByteBesideFF) {
    for (auto [manual, low] : {std::pair{255, 0xFF}, std::pair{0, 0x00}}) {
        FillDocument(theDoc, "00034400", 2);
        theDoc.m_opParms.SetU16(F::kManualButton, static_cast<std::uint16_t>(manual));
        Block block{};
        theDoc.PackParameterBlock(block, 0);
        EXPECT_EQ(block[88], low);
        EXPECT_EQ(block[89], 0xFF);
    }
}

TEST_F(ParameterBlock, ABlockOutsideItsBufferIsRefused) {
    FillDocument(theDoc, "00034400", 2);
    std::vector<std::uint8_t> small(128);
    EXPECT_THROW(theDoc.PackParameterBlock(small, 1), std::out_of_range);
    EXPECT_THROW(theDoc.UnpackParameterBlock(small, 1, 1, nullptr), std::out_of_range);
}

// A device block whose every byte is its own, with the model and parameter version given.
Block DeviceBlock(std::uint16_t version, const std::string& model = "") {
    Block b{};
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i * 7 + 3);
    for (std::size_t i = 0; i < model.size() && i < 8; ++i) b[12 + i] = static_cast<std::uint8_t>(model[i]);
    b[90] = static_cast<std::uint8_t>(version & 0xFF);
    b[91] = static_cast<std::uint8_t>(version >> 8);
    return b;
}

// What Unpack must leave in the destination: the groups' fields from the block, the rates of
// the early types fixed, the version always, the standard prompt set and no configuration words
// where the block carries none, everything else as it was.
std::array<std::uint8_t, 128> ExpectedUnpack(qorvel::parameters::OpParms doc, const Block& block,
                                             const std::set<Group>& groups, bool earlyRates,
                                             std::optional<std::uint16_t> version = std::nullopt) {
    qorvel::parameters::OpParms device;
    std::ranges::copy(block, device.MutableBytes().begin());
    for (const Field& f : kFields) {
        if (!groups.contains(f.group)) continue;
        if (f.width == 2) doc.SetU16(f.doc, device.U16(f.device));
        if (f.width == 4) doc.SetU32(f.doc, device.U32(f.device));
        if (f.width == 8)
            for (std::size_t i = 0; i < 8; ++i) doc.SetU8(f.doc + i, device.U8(f.device + i));
        if (f.width == 1) doc.SetU16(f.doc, device.U8(88));
    }
    if (!groups.contains(kIdentity)) {
        doc.SetU8(F::kModelNumber, 0);
        doc.SetU8(F::kSerialNumber, 0);
    }
    if (earlyRates) {
        doc.SetU16(F::kVfVtRate, 180);
        doc.SetU16(F::kSvtRate, 0);
        doc.SetU16(F::kEcgMonitoringDuringCpr, 0);
    }
    doc.SetU16(F::kParameterVersion, version.value_or(device.U16(90)));
    if (!groups.contains(kPrompts)) doc.SetU16(F::kCprPromptSet, 0);  // the standard set, not the last one's
    if (!groups.contains(kConfig)) {                                  // none, not the last one's
        doc.SetU16(F::kConfigWord1, 0);
        doc.SetU16(F::kConfigWord2, 0);
    }
    std::array<std::uint8_t, 128> s{};
    std::ranges::copy(doc.Bytes(), s.begin());
    return s;
}

// The type is that of the record as it stands once the block's identity is in: the block's own
// model, whatever model the record held before (here one of type 9, as the main dialog starts
// with).
TEST_F(ParameterBlock, UnpackReadsTheBytesOfTheTypeAndVersion) {
    struct Case {
        const char* what;
        std::string model;  // in the block; none: bytes that are no number
        const char* code;
        std::uint16_t version;
        bool silent;
        int copyIdentity;
        std::set<Group> groups;
        bool earlyRates;
    };
    const Case cases[] = {
        {"type 3", "00034100", "", 4, false, 1, {kBase, kIdentity}, true},
        {"type 1", "00006200", "", 4, false, 1, {kBase, kIdentity}, true},
        {"type 5", "00088200", "", 4, false, 1, {kBase, kIdentity, kRates}, false},
        {"type 6, silent", "00034200", "", 4, true, 1, {kBase, kIdentity, kRates}, false},
        {"type 8, version 1", "00034300", "", 1, false, 1, {kBase, kIdentity, kRates, kBreath}, false},
        {"type 8, version 2", "00034300", "", 2, false, 1, {kBase, kIdentity, kRates, kBreath, kConfig}, false},
        {"type 8, version 3", "00034300", "", 3, false, 1,
         {kBase, kIdentity, kRates, kBreath, kConfig, kPrompts}, false},
        {"type 11, version 4", "00006690", "", 4, false, 1,
         {kBase, kIdentity, kRates, kBreath, kConfig, kPrompts, kSound}, false},
        // The configuration words ask byte 90 alone, the prompt fields the whole version.
        {"type 9, version 256", "00034350", "", 256, false, 1, {kBase, kIdentity, kRates, kBreath, kPrompts, kSound}, false},
        {"type 10, H6.30", "00034400", "H6.30", 4, false, 1,
         {kBase, kIdentity, kRates, kBreath, kDisplay, kConfig, kPrompts, kSound}, false},
        {"no type", "00000999", "", 4, false, 1, {kBase, kIdentity}, true},
        {"no model number", "", "", 4, false, 1, {kBase, kIdentity}, true},
    };
    theDoc.m_dataLocation = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        theApp.SetSilentMode(c.silent ? 1 : 0);
        theDoc.m_codeVersionText = c.code;
        std::ranges::fill(theDoc.m_opParms.MutableBytes(), 0xEE);
        WriteText(theDoc.m_opParms, F::kModelNumber, "00034350");
        const qorvel::parameters::OpParms before = theDoc.m_opParms;
        const Block block = DeviceBlock(c.version, c.model);
        std::vector<std::uint8_t> buffer(1 + 128 + 1, 0x55);
        std::ranges::copy(block, buffer.begin() + 1);

        theDoc.UnpackParameterBlock(buffer, 1, c.copyIdentity, nullptr);
        const auto expected = ExpectedUnpack(before, block, c.groups, c.earlyRates);
        const auto got = Store(theDoc);
        EXPECT_EQ(got, expected) << Bytes(got, expected);
        // What follows asks the same type, without the device: an emptied model field still
        // stands for the block's.
        qorvel::parameters::OpParms device;
        std::ranges::copy(block, device.MutableBytes().begin());
        EXPECT_EQ(theDoc.GetAedType(-1), device.ModelNumberValue() > 0 ? theDoc.GetAedType(device.ModelNumberValue()) : 0);
    }
}

// Early H6 firmware keeps no manual button of its own, but its byte 88 is read all the same: a
// set writes the byte back, and it must be the device's, not what the record held before.
TEST_F(ParameterBlock, EveryType10DeviceGivesItsByte88) {
    for (const char* code : {"H6.11", "H6.12"}) {
        SCOPED_TRACE(code);
        theDoc.m_codeVersionText = code;
        std::ranges::fill(theDoc.m_opParms.MutableBytes(), 0xEE);
        WriteText(theDoc.m_opParms, F::kModelNumber, "00034400");
        const Block block = DeviceBlock(4, "00034400");
        theDoc.UnpackParameterBlock(block, 0, 1, nullptr);
        EXPECT_EQ(theDoc.m_opParms.U16(F::kManualButton), block[88]);
        qorvel::parameters::OpParms device;
        std::ranges::copy(block, device.MutableBytes().begin());
        EXPECT_EQ(theDoc.m_opParms.U32(F::kLcdContrast), device.LcdContrast());  // the rest of type 10 is read
    }
}

// A PC card carries no model and no version of its record: read into the document, the record
// is of the type of the AED identified last, whatever model the card's bytes (here one of type 1)
// or the record before it (here one of type 9) hold. A later type's record takes the card's
// configuration words whatever the version, and, unless the card holds a version of its own, the
// version of the fields the card holds: 4 with a sound level, 3 with prompt fields, else the
// record's own, at most 2. The earlier types keep the record's version. In the factory the record
// takes the card's model and serial bytes: a model of its own decides, an empty one still stands
// for the AED. Nothing asks the device once an AED has been identified.
TEST_F(ParameterBlock, ACardRecordIsReadAsTheAedIdentifiedLast) {
    enum Holds { kNoPrompts, kNoSound, kEvery };  // of the card's bytes 96 to 105, not zero
    struct Case {
        const char* what;
        const char* identified;   // the AED's model
        std::uint16_t shownVersion;
        std::string model;        // in the card's block
        std::uint16_t version;    // in the card's block
        Holds holds;
        int copyIdentity;         // the factory's
        std::set<Group> groups;
        bool earlyRates;
        std::uint16_t versionRead;
    };
    const Case cases[] = {
        {"type 10", "00034400", 4, "00006200", 0, kEvery, 0,
         {kBase, kRates, kBreath, kDisplay, kConfig, kPrompts, kSound}, false, 4},
        {"type 8, version 2", "00034300", 2, "00006200", 0, kNoPrompts, 0, {kBase, kRates, kBreath, kConfig}, false, 2},
        {"type 8, version 1", "00034300", 1, "", 0, kNoPrompts, 0, {kBase, kRates, kBreath, kConfig}, false, 1},
        {"type 8, start version 0, prompt fields", "00034300", 0, "", 0, kNoSound, 0,
         {kBase, kRates, kBreath, kConfig, kPrompts}, false, 3},
        {"type 12, version 1, a sound level", "00006695", 1, "", 0, kEvery, 0,
         {kBase, kRates, kBreath, kConfig, kPrompts, kSound}, false, 4},
        {"type 11, version 4, no prompt fields", "00006690", 4, "", 0, kNoPrompts, 0,
         {kBase, kRates, kBreath, kConfig}, false, 2},
        {"type 10, version 4, no sound level", "00034400", 4, "", 0, kNoSound, 0,
         {kBase, kRates, kBreath, kDisplay, kConfig, kPrompts}, false, 3},
        {"type 3", "00034100", 3, "", 0, kEvery, 0, {kBase}, true, 3},
        {"type 7, start version 0", "00034200", 0, "", 0, kEvery, 0, {kBase, kRates}, false, 0},
        {"a version on the card", "00034300", 4, "", 2, kEvery, 0, {kBase, kRates, kBreath, kConfig}, false, 2},
        {"version 1 on the card", "00034300", 4, "", 1, kEvery, 0, {kBase, kRates, kBreath, kConfig}, false, 1},
        {"factory, no model on the card", "00034400", 3, "", 0, kNoSound, 1,
         {kBase, kIdentity, kRates, kBreath, kDisplay, kConfig, kPrompts}, false, 3},
        {"factory, the card's own model", "00034400", 3, "00034100", 0, kEvery, 1, {kBase, kIdentity}, true, 3},
    };
    theDoc.m_dataLocation = kLocationPcCard;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        theDoc.m_modelText = c.identified;
        theDoc.m_codeVersionText = c.identified == std::string("00034200") ? "D4.25" : "H6.30";
        std::ranges::fill(theDoc.m_opParms.MutableBytes(), 0xEE);
        WriteText(theDoc.m_opParms, F::kModelNumber, "00034350");
        theDoc.m_opParms.SetU16(F::kParameterVersion, c.shownVersion);
        const qorvel::parameters::OpParms before = theDoc.m_opParms;
        Block block = DeviceBlock(c.version);
        for (std::size_t i = 0; i < 16; ++i) block[12 + i] = i < c.model.size() ? static_cast<std::uint8_t>(c.model[i]) : 0;
        std::fill(block.begin() + (c.holds == kNoPrompts ? 96 : 104), block.begin() + (c.holds == kEvery ? 104 : 106), 0);

        theDoc.UnpackParameterBlock(block, 0, c.copyIdentity, nullptr);
        const auto expected = ExpectedUnpack(before, block, c.groups, c.earlyRates, c.versionRead);
        const auto got = Store(theDoc);
        EXPECT_EQ(got, expected) << Bytes(got, expected);
        const std::string own = c.copyIdentity && !c.model.empty() ? c.model : c.identified;
        EXPECT_EQ(theDoc.GetAedType(-1), theDoc.GetAedType(std::stoi(own)));
    }
}

// Before any AED has been identified a card's record asks the device attached, once: with none
// there the record is read as the record shown, and nothing later asks again (what the link says
// then is the transaction tests' to judge, on the module's quiet link).
TEST_F(ParameterBlock, ACardReadBeforeAnyIdentificationAsksTheDeviceOnce) {
    theDoc.m_modelText.clear();
    theDoc.m_dataLocation = kLocationPcCard;
    std::ranges::fill(theDoc.m_opParms.MutableBytes(), 0xEE);
    WriteText(theDoc.m_opParms, F::kModelNumber, "00034300");  // type 8
    theDoc.UnpackParameterBlock(DeviceBlock(0, "00034400"), 0, 0, nullptr);
    EXPECT_EQ(link.opens, 1);
    const std::vector<std::string> told = recorder.Texts();
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), "Error Code 84\n\nConnection with the AED\nwas not established.");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(theDoc.GetAedType(-1), 8);
    EXPECT_EQ(link.opens, 1);
    EXPECT_EQ(recorder.Texts(), told);
    link.opens = 0;
    recorder.Clear();
}

// The verification's road: a temporary document takes the device's answer, the global one
// decides the type and keeps its own record.
TEST_F(ParameterBlock, UnpackIntoATargetAsksTheGlobalDocumentsType) {
    FillDocument(theDoc, "00034400", 4);
    theDoc.m_codeVersionText = "H6.30";
    const qorvel::parameters::OpParms global = theDoc.m_opParms;
    CFileClass answer;
    std::ranges::fill(answer.m_opParms.MutableBytes(), 0xEE);
    const qorvel::parameters::OpParms before = answer.m_opParms;
    Block block = DeviceBlock(4);
    const std::string early = "00006200";  // a model of type 1 in the answer itself
    std::copy(early.begin(), early.end(), block.begin() + 12);

    theDoc.UnpackParameterBlock(block, 0, 0, &answer);
    const auto expected = ExpectedUnpack(before, block,
                                         {kBase, kIdentity, kRates, kBreath, kDisplay, kConfig, kPrompts, kSound}, false);
    const auto got = Store(answer);
    EXPECT_EQ(got, expected) << Bytes(got, expected);
    EXPECT_TRUE(theDoc.m_opParms == global);
}

// Through the device and back, as a get after a set: the fields of each type return as they
// went (the device reports the parameter version), the early types' rates come back fixed.
TEST_F(ParameterBlock, RoundTripPerType) {
    struct Case {
        int type;
        const char* model;
        const char* code;
        std::set<Group> groups;
    };
    const std::set<Group> early{kBase}, rates{kBase, kRates},
        later{kBase, kRates, kBreath, kConfig, kPrompts, kSound},
        display{kBase, kRates, kBreath, kDisplay, kConfig, kPrompts, kSound};
    const Case cases[] = {
        {1, "00006200", "", early},   {2, "00006200", "RT.05", early}, {3, "00034100", "", early},
        {4, "00006400", "", early},   {5, "00088200", "", rates},      {6, "00034200", "", rates},
        {7, "00034200", "D4.20", rates}, {8, "00034300", "", later},   {9, "00034350", "", later},
        {10, "00034400", "H6.30", display}, {11, "00006690", "", later}, {12, "00006695", "", later},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        FillDocument(theDoc, c.model, 4);
        theDoc.m_codeVersionText = c.code;
        ASSERT_EQ(theDoc.GetAedType(-1), c.type);
        CardParameterImage image;
        theDoc.PackParameterBlock(image.bytes, CardParameterImage::kRecordOffset);
        EXPECT_EQ(image.bytes[0], kCardTypeParameters);
        EXPECT_TRUE(std::all_of(image.bytes.begin() + 129, image.bytes.end(), [](auto b) { return b == 0; }));
        image.Record()[90] = 4;  // the device reports its version

        CFileClass back;
        theDoc.UnpackParameterBlock(image.bytes, CardParameterImage::kRecordOffset, 1, &back);
        for (const Field& f : kFields) {
            if (f.group == kIdentity) continue;
            const bool carried = c.groups.contains(f.group);
            const std::uint32_t sent = f.width == 4 ? theDoc.m_opParms.U32(f.doc) : theDoc.m_opParms.U16(f.doc);
            const std::uint32_t got = f.width == 4 ? back.m_opParms.U32(f.doc) : back.m_opParms.U16(f.doc);
            if (carried) EXPECT_EQ(got, f.width == 1 ? (sent & 0xFF) : sent) << "device byte " << f.device;
            else if (f.group == kRates) EXPECT_EQ(got, f.doc == F::kVfVtRate ? 180u : 0u) << "device byte " << f.device;
            else EXPECT_EQ(got, 0u) << "device byte " << f.device;
        }
        EXPECT_EQ(back.m_opParms.U16(F::kParameterVersion), 4);
    }
}

}  // namespace
