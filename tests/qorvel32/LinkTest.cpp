// This module's link object: its texts, the identification through it into the document and
// both records, and the document's model-number fetch over it, against the simulated AED on an
// in-memory port.
#include "Qorvel32/CFileClass.h"
#include "Qorvel32/CQorvel32App.h"
#include "Qorvel32/ModuleLink.h"
#include "platform/serial/MemoryPort.h"
#include "platform/serial/PortName.h"
#include "platform/serial/TermiosPort.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TempDir.h"
#include "tools/aedsim/SimulatedAed.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {
using namespace qorvel32;

// The link's own way to its ports, given back after a test.
std::unique_ptr<platform::serial::Port> SystemPort(std::string_view name, int& error) {
    auto path = platform::serial::ResolvePortName(name);
    if (!path) {
        error = ENOENT;
        return nullptr;
    }
    return platform::serial::TermiosPort::Open(*path, error);
}

TEST(Qorvel32LinkTexts, ItsOwnWordingBesideTheSharedTexts) {
    EXPECT_EQ(theLinkHost.LoadText(9570), "Canceling...");
    EXPECT_EQ(theLinkHost.LoadText(9528), "Sending Command...");
    EXPECT_EQ(theLinkHost.LoadText(9538), "Receiving AED Device ID...");
    EXPECT_NE(theLinkHost.LoadText(8050).find("The next dialog box will"), std::string::npos);
    EXPECT_EQ(theLinkHost.LoadText(8032), "Error Code 32\n\nCommunications could not be established with the AED.");
    EXPECT_EQ(theLinkHost.FormatErrorWithCode(5), "\nError Code is 5\n\nClick OK to continue...");
}

class Qorvel32Link : public ::testing::Test {
protected:
    void SetUp() override {
        theComm.SetMeterFactory(nullptr);
        theComm.SetPortOpener([this](std::string_view, int& error) { return port.OpenHandle(error); });
        theDoc.SetModelNumberLink(&ModuleModelNumberLink());
        theDoc.m_programPath = dir.Path().string();
        theApp.SetSilentMode(0);
        theApp.m_aedInfo.Reset();
        theDoc.m_aedInfo.Reset();
        theDoc.m_deviceIdentity = {};
        // An earlier-generation AED: its block at offset 37, no identity record of its own.
        aed.model.model = "00034400";
        aed.model.codeFamily = "H6";
        aed.model.codeNumber = "30";
        aed.model.serial = "00001234";
        aed.model.capability = {1, 'C', 'A', 'P'};
        aed.model.capabilityAt = aedsim::DeviceModel::kCapabilityAt37;
        aed.model.requiredHostVersion.reset();
    }
    void TearDown() override {
        theComm.EndComm();
        theComm.SetPortOpener(SystemPort);
        theDoc.m_programPath.clear();
    }
    platform::serial::MemoryPort port{platform::time::SystemClock()};
    aedsim::SimulatedAed aed{port};
    qvtest::TempDir dir;
    qvtest::MessageRecorder recorder;
};

TEST_F(Qorvel32Link, TheModelNumberFetchIdentifiesQuietlyAndEndsTheLink) {
    theComm.m_bQuiet = 0;
    theComm.m_bBaudKnown = 1;
    theDoc.m_opParms.SetU8(OpParmsDoc::kModelNumber, 0);
    // The fetch fills the identity but not the record: the value stays 0.
    EXPECT_EQ(theDoc.GetModelNumberValue(), 0);
    EXPECT_EQ(theDoc.m_modelText, "00034400");
    EXPECT_EQ(theDoc.m_codeVersionText, "H6.30");
    EXPECT_EQ(theDoc.m_serialText, "00001234");
    EXPECT_EQ(theApp.m_aedInfo.ModelNumber(), 34400);
    EXPECT_EQ(theDoc.m_aedInfo.TableVersion(), 1);
    EXPECT_TRUE(theDoc.HasNoIdentity());
    EXPECT_TRUE(theApp.IsDeviceAccepted());
    // The host's record carried 9.10.
    ASSERT_TRUE(aed.model.lastHostIdentity);
    EXPECT_EQ((*aed.model.lastHostIdentity)[6], 9);
    EXPECT_EQ((*aed.model.lastHostIdentity)[8], 10);
    // Flags restored, link ended.
    EXPECT_EQ(theComm.m_bQuiet, 0);
    EXPECT_EQ(theComm.m_bBaudKnown, 1);
    EXPECT_EQ(theComm.m_nLinkState, qorvel::link::LINK_IDLE);
    EXPECT_TRUE(recorder.Boxes().empty());
    // With a model in the record the device is not asked.
    const int exchanges = aed.Device().Exchanges();
    theDoc.m_opParms.WriteModelText("34400");
    EXPECT_EQ(theDoc.GetAedType(-1), 10);
    EXPECT_EQ(aed.Device().Exchanges(), exchanges);
}

TEST_F(Qorvel32Link, ADeviceOnTheLegacyHandshakeIsToldAndStillCountsAsOpened) {
    aed.Attach(aedsim::Attachment::Legacy);
    aed.legacyReply = "QV100";
    EXPECT_NE(theApp.OpenDeviceLink(1), 0);
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"Error Code 83\n\nThis AED does not support\ncode updates."});
}

}  // namespace
