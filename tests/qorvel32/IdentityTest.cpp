// This module's identity records: the identification reply read by its own rules, and which
// devices it serves.
#include "Qorvel10/CQorvel10App.h"
#include "Qorvel10/ModuleHost.h"
#include "Qorvel32/CFileClass.h"
#include "Qorvel32/CQorvel32App.h"
#include "Qorvel32/ModuleHost.h"
#include "Qorvel32/ModuleLink.h"
#include "common/parameters/CAedInfo.h"
#include "common/parameters/IdentificationReply.h"
#include "tests/support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>

namespace {

namespace qp = qorvel::parameters;
using qorvel32::theApp;
using qorvel32::theDoc;

using Reply = std::array<std::uint8_t, qp::kIdentificationReplySize>;

// Where the device puts its capability block in the reply.
enum class Place { At56, At37, None };

// A device as MakeReply describes it. The defaults are model 34350 on code H6.23, with the block
// at offset 56, table version 1 and option A clear.
struct Device {
    const char* model = "00034350";
    const char* code = "H6.23";  // "xx.yy"
    Place place = Place::At56;
    std::uint8_t tableVersion = 1;
    std::uint8_t optionA = 0;
};

// Builds an identification reply from the device description. It writes up to 8 model characters
// at offset 0, the code's family letters at 8-9 and its number digits at 10-11, skipping the dot,
// so "H6.23" lays down H, 6, 2, 3. A fixed serial goes at 13-20. Every byte not written stays 0.
// Precondition: code has at least five characters, since indices 3 and 4 are read directly.
Reply MakeReply(const Device& d) {
    Reply r{};
    std::memcpy(r.data(), d.model, std::min<std::size_t>(8, std::strlen(d.model)));
    r[8] = static_cast<std::uint8_t>(d.code[0]);
    r[9] = static_cast<std::uint8_t>(d.code[1]);
    r[10] = static_cast<std::uint8_t>(d.code[3]);
    r[11] = static_cast<std::uint8_t>(d.code[4]);
    std::memcpy(r.data() + 13, "SN000042", 8);
    // A block is written only when the device places one: table version at byte 0, the "CAP"
    // marker at 1-3, option A at 10 and a non-zero pattern at 12-19 (0xAC to 0xB3). With None,
    // both offsets stay zero.
    if (d.place != Place::None) {
        const std::size_t at = d.place == Place::At56 ? 56 : 37;
        r[at] = d.tableVersion;
        r[at + 1] = 'C';
        r[at + 2] = 'A';
        r[at + 3] = 'P';
        r[at + 10] = d.optionA;
        for (std::size_t i = 12; i < 20; ++i) r[at + i] = static_cast<std::uint8_t>(0xA0 + i);  // the masks
    }
    return r;
}

// Copies the 32 capability bytes out of the parsed record's block from the record's own capability
// offset, so tests compare what was stored, not what was sent.
std::array<std::uint8_t, 32> Capability(const qp::CAedInfo& info) {
    std::array<std::uint8_t, 32> cap{};
    std::copy_n(info.Block().begin() + qp::CAedInfo::kCapabilityOffset, 32, cap.begin());
    return cap;
}

// The 32 reply bytes from offset at, which is what the record holds if it took its block from
// there; at + 32 must not pass the reply's size.
std::array<std::uint8_t, 32> CapabilityOfReply(const Reply& r, std::size_t at) {
    std::array<std::uint8_t, 32> cap{};
    std::copy_n(r.begin() + static_cast<std::ptrdiff_t>(at), 32, cap.begin());
    return cap;
}

// ---- reading the reply ----

TEST(Qorvel32Identity, TheCapabilityBlockComesFromWhereTheDeviceSentIt) {
    struct Case {
        const char* name;
        Device device;
        std::optional<std::size_t> from;  // reply offset of the block; none: all zero
    };
    const Case cases[] = {
        {"CAP at 56", {.place = Place::At56}, 56},
        {"CAP at 37", {.place = Place::At37}, 37},
        {"no CAP", {.place = Place::None}, std::nullopt},
        // The code-321 firmware sends its block at 37 without a marker; either case of the letter.
        {"a321 without CAP", {.code = "a3.21", .place = Place::None}, 37},
        {"G321 without CAP", {.code = "G3.21", .place = Place::None}, 37},
        {"b321 without CAP", {.code = "b3.21", .place = Place::None}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reply reply = MakeReply(c.device);
        // With no block in the reply, bytes 37-68 get 0x5A so a record that reads offset 37 anyway
        // holds non-zero bytes. The a321 and G321 cases expect exactly these bytes; b321 and plain
        // "no CAP" expect zeros.
        if (c.device.place == Place::None) std::fill(reply.begin() + 37, reply.begin() + 69, 0x5A);
        // Whatever happens to the block, every case must still read model 34350, serial SN000042
        // and the dotted code at block bytes 9-13.
        qp::CAedInfo info(qorvel32::ModuleIdentityRules());
        info.ParseIdentity(reply);
        const auto expected = c.from ? CapabilityOfReply(reply, *c.from) : std::array<std::uint8_t, 32>{};
        EXPECT_EQ(Capability(info), expected);
        EXPECT_EQ(info.ModelNumber(), 34350);
        EXPECT_EQ(info.SerialNumber(), "SN000042");
        EXPECT_EQ(std::string(info.Block().begin() + 9, info.Block().begin() + 14),
                  std::string(c.device.code));
    }
}

TEST(Qorvel32Identity, NoMasksAreForcedOnTheCode321Firmware) {
    // The same reply in both modules' records, in one process: the current module forces its
    // fixed masks, this one keeps what the device sent.
    const Reply reply = MakeReply({.code = "A3.21", .place = Place::At56});
    // Identical input to both records: one built with this module's identity rules, one with the
    // default rules, both parsing the A3.21 reply with its block at 56.
    qp::CAedInfo earlier(qorvel32::ModuleIdentityRules());
    qp::CAedInfo current;
    earlier.ParseIdentity(reply);
    current.ParseIdentity(reply);
    EXPECT_EQ(Capability(earlier), CapabilityOfReply(reply, 56));
    EXPECT_EQ(current.Mask2(), qp::CAedInfo::kCode321Mask2);
    EXPECT_NE(earlier.Mask2(), qp::CAedInfo::kCode321Mask2);
}

TEST(Qorvel32Identity, OneReplyFillsTheDocumentAndBothRecords) {
    theApp.m_aedInfo.Reset();
    theDoc.m_aedInfo.Reset();
    const Reply reply = MakeReply({.model = "00006200", .code = "RT.05", .place = Place::At37, .tableVersion = 255});
    // Going through this module's ParameterHost fills the document's three texts, gives the
    // application and document records the same block, and carries table version 255 through
    // unchanged.
    qp::TakeIdentificationReply(qorvel32::ParameterHost(), reply);
    EXPECT_EQ(theDoc.m_modelText, "00006200");
    EXPECT_EQ(theDoc.m_serialText, "SN000042");
    EXPECT_EQ(theDoc.m_codeVersionText, "RT.05");
    EXPECT_TRUE(std::equal(theApp.m_aedInfo.Block().begin(), theApp.m_aedInfo.Block().end(),
                           theDoc.m_aedInfo.Block().begin()));
    EXPECT_EQ(theApp.m_aedInfo.TableVersion(), 255);
    // The type of the model the document now names follows its code version.
    theDoc.m_opParms.WriteModelText("6200");
    EXPECT_EQ(theDoc.GetAedType(-1), 2);
}

TEST(Qorvel32Identity, ItsParameterHostAnswersNoCapabilityQuestion) {
    // The same masks in both modules' application records: the current module's host answers
    // from them, this module's host never does.
    const qp::CAedInfo saved = qorvel10::theApp.m_aedInfo;
    qorvel10::theApp.m_aedInfo.SetDefaultMasks();
    theApp.m_aedInfo.SetDefaultMasks();
    ASSERT_TRUE(theApp.m_aedInfo.IsFeatureSupported(319));
    EXPECT_TRUE(qorvel10::ParameterHost().IsFeatureSupported(319));
    // Codes 0-399 include 319, which the record itself reports supported, so every false answer
    // comes from this host rather than the masks.
    for (int code = 0; code < 400; ++code) EXPECT_FALSE(qorvel32::ParameterHost().IsFeatureSupported(code)) << code;
    // The other module's record is process-global; restoring it keeps later tests independent of
    // this one.
    qorvel10::theApp.m_aedInfo = saved;
    theApp.m_aedInfo.Reset();
}

// ---- compatibility ----

// The device link, which the compatibility rule must never reach.
class CountingLink : public qorvel::module::DeviceLinkOpener {
public:
    // Counts each open and reports success (0); tests read opens to prove whether the device was
    // reached.
    int EstablishComm(int) override { return ++opens, 0; }
    int LinkProtocol() const override { return 2; }
    int opens = 0;
};

// Points the application's device link at the counting link. TearDown puts back null, normal mode,
// an empty record and result 0 so no global state reaches the next test.
class Compatibility : public ::testing::Test {
protected:
    void SetUp() override {
        theApp.SetDeviceLink(&link);
        theApp.SetSilentMode(0);  // a message would reach the recorder
    }
    void TearDown() override {
        theApp.SetDeviceLink(nullptr);
        theApp.SetFactoryMode(0);
        theApp.m_aedInfo.Reset();
        theApp.m_nResult = 0;
    }
    CountingLink link;
    qvtest::MessageRecorder recorder;
};

TEST_F(Compatibility, ServedAreKnownModelsWithoutOptionAOnTableVersions0To1And255) {
    constexpr auto kRefused = qp::AED_REFUSED;
    constexpr auto kLegacy = qp::AED_ACCEPTED_LEGACY;
    struct Case {
        const char* name;
        Device device;
        bool factory;
        std::uint16_t expected;
    };
    // From these rows: model 5000 is refused in normal mode but served in factory mode; in factory
    // mode 999 is refused and 1000 served; 88229 is served, 88230 refused; option A 255 counts as
    // clear; table versions 2 and 254 are refused.
    const Case cases[] = {
        {"table version 0", {.tableVersion = 0}, false, kLegacy},
        {"table version 1", {.tableVersion = 1}, false, kLegacy},
        {"table version 255", {.tableVersion = 255}, false, kLegacy},
        {"table version 2: neither module", {.tableVersion = 2}, false, kRefused},
        {"table version 254", {.tableVersion = 254}, false, kRefused},
        {"option A set", {.tableVersion = 1, .optionA = 1}, false, kRefused},
        {"option A 255 counts as not set", {.tableVersion = 0, .optionA = 255}, false, kLegacy},
        {"block at 37", {.place = Place::At37, .tableVersion = 255}, false, kLegacy},
        {"no block: version 0, no option A", {.place = Place::None}, false, kLegacy},
        {"no block, unknown model", {.model = "00005000", .place = Place::None}, false, kRefused},
        {"unknown model in factory mode", {.model = "00005000"}, true, kLegacy},
        {"model 999 in factory mode", {.model = "00000999"}, true, kRefused},
        {"model 1000 in factory mode", {.model = "00001000"}, true, kLegacy},
        {"model 1000 in normal mode", {.model = "00001000"}, false, kRefused},
        {"model text not a number", {.model = "ABCDEFGH"}, true, kRefused},
        {"model 0", {.model = "00000000"}, true, kRefused},
        {"negative model", {.model = "-0034350"}, true, kRefused},
        {"6200 range", {.model = "00006299"}, false, kLegacy},
        {"88229", {.model = "00088229"}, false, kLegacy},
        {"88230", {.model = "00088230"}, false, kRefused},
    };
    // Each case parses a fresh reply into the global application record under the chosen mode.
    // IsDeviceAccepted must agree with the verdict: true exactly when it is AED_ACCEPTED_LEGACY.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        theApp.SetFactoryMode(c.factory ? 1 : 0);
        theApp.m_aedInfo.ParseIdentity(MakeReply(c.device));
        EXPECT_EQ(theApp.m_aedInfo.CheckCompatibility(), c.expected);
        EXPECT_EQ(theApp.IsDeviceAccepted(), c.expected == kLegacy);
    }
    // No case may raise a box: the rule decides without telling the user.
    EXPECT_TRUE(recorder.Boxes().empty());
}

TEST_F(Compatibility, AModelOfZeroOrLessIsRefusedWithoutAskingTheDevice) {
    // The global document, bound to the link as at load and without a model, would fetch one:
    // the rule must never ask the device.
    theDoc.SetModelNumberLink(&qorvel32::ModuleModelNumberLink());
    const qp::OpParms saved = theDoc.m_opParms;
    // Clearing the block leaves model 0, so the value fetch opens the link once. The count is then
    // zeroed so the loop below starts from no opens.
    theDoc.ClearParameterBlock();
    EXPECT_EQ(theDoc.GetModelNumberValue(), 0);
    ASSERT_EQ(link.opens, 1) << "the global document's fetch reaches this link";
    link.opens = 0;
    recorder.Clear();

    // In both modes, models parsing to zero, a negative number or no number are each refused, and
    // the link count must stay 0.
    for (bool factory : {false, true}) {
        theApp.SetFactoryMode(factory ? 1 : 0);
        for (const char* model : {"00000000", "-0034350", "ABCDEFGH"}) {
            theApp.m_aedInfo.ParseIdentity(MakeReply({.model = model}));
            EXPECT_EQ(theApp.m_aedInfo.CheckCompatibility(), qp::AED_REFUSED) << model << " factory " << factory;
        }
    }
    EXPECT_EQ(link.opens, 0);
    EXPECT_TRUE(recorder.Boxes().empty());
    // Puts back the global document's record taken before ClearParameterBlock.
    theDoc.m_opParms = saved;
}

TEST_F(Compatibility, TheCurrentModuleServesWhatThisOneRefuses) {
    // The same device in both modules' application records, in one process.
    for (Device d : {Device{.tableVersion = 4, .optionA = 1}, Device{.tableVersion = 1, .optionA = 0}}) {
        const Reply reply = MakeReply(d);
        theApp.m_aedInfo.ParseIdentity(reply);
        qorvel10::theApp.m_aedInfo.ParseIdentity(reply);
        EXPECT_NE(theApp.IsDeviceAccepted(), qorvel10::theApp.IsDeviceAccepted()) << int(d.tableVersion);
    }
    // Clears the other module's global record so its state does not outlast this test.
    qorvel10::theApp.m_aedInfo.Reset();
}

}  // namespace
