// The module's own link object behind OpenDeviceLink, over a pseudo-terminal to the simulator.
#include "Qorvel10/CQorvel10App.h"
#include "Qorvel10/ModuleLink.h"
#include "Qorvel10/CFileClass.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TempDir.h"
#include "tools/aedsim/PtyDevice.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
using namespace qorvel10;
using qorvel::link::PROTOCOL_COMMAND;
using qorvel::link::PROTOCOL_LEGACY_NAME;
using platform::File;

// Drives the module's global application, document and link objects against the simulator on a
// pseudo-terminal and against a missing port, and checks the link host's error text, reply-header
// storage and product version. The fixture tests point QORVEL_COM6 at a device path, set
// theDoc.m_port to 6 and preset theComm before calling theApp.OpenDeviceLink. Because theApp,
// theDoc and theComm outlive each test, TearDown ends the link, clears the protocol and known-rate
// flags and removes the variable; recorder collects the texts and boxes shown meanwhile.
class ModuleLink : public ::testing::Test {
protected:
    void TearDown() override {
        theComm.EndComm();
        theComm.m_nLinkProtocol = 0;
        theComm.m_bBaudKnown = 0;
        ::unsetenv("QORVEL_COM6");
    }
    qvtest::MessageRecorder recorder;
};

TEST_F(ModuleLink, OpenDeviceLinkOpensTheDocumentsPortAndTransfersThrough) {
    aedsim::PtyDevice aed(115200);
    aed.Start();
    ::setenv("QORVEL_COM6", aed.SlavePath().c_str(), 1);
    // Port 6 is looked up through QORVEL_COM6, which now names the simulator's slave end.
    theDoc.m_port = 6;
    // The rate is marked known and set to 115200, the rate the simulator was built with.
    theComm.m_bBaudKnown = 1;
    theComm.m_nBaudRate = 115200;
    theComm.m_nLinkProtocol = PROTOCOL_COMMAND;
    // OpenDeviceLink returns 1 once the link is up; the transfers below need it, so the test stops
    // here otherwise.
    ASSERT_EQ(theApp.OpenDeviceLink(0), 1);
    EXPECT_TRUE(theComm.IsCommEstablished());

    qvtest::TempDir dir;
    // A 128-byte command block whose first byte is the code later passed to ReadData and expected
    // back as the reply header's first byte.
    std::string command(128, '\0');
    command[0] = 0x0C;
    dir.Write("Command.tmp", command);
    File cmd, reply;
    ASSERT_TRUE(cmd.Open(dir / "Command.tmp", File::ModeRead));
    ASSERT_EQ(theComm.SendData(cmd, 0), 1);
    ASSERT_TRUE(reply.Open(dir / "Version.tmp", File::ModeWrite | File::ModeCreate));
    ASSERT_EQ(theComm.ReadData(reply, 0x0C, 0), 1);
    EXPECT_EQ(theComm.EndComm(), 1);

    // Header and device identity land in the document.
    EXPECT_EQ(theDoc.m_replyHeader[0], 0x0C);
    EXPECT_FALSE(theDoc.HasNoIdentity());
    // The reply file's first 8 bytes must match the simulator's model field.
    EXPECT_EQ(dir.Read("Version.tmp").substr(0, 8), aed.model.model);
    // No message box was shown during the whole exchange.
    EXPECT_TRUE(recorder.Boxes().empty());
}

TEST_F(ModuleLink, AMissingPortIsReportedByTheLinkAndThenByOpenDeviceLink) {
    ::setenv("QORVEL_COM6", "/nonexistent/qorvel-port", 1);
    theDoc.m_port = 6;
    theComm.m_bBaudKnown = 1;
    // The open fails with 0, and two texts result: the port's own error, then OpenDeviceLink's.
    EXPECT_EQ(theApp.OpenDeviceLink(0), 0);
    auto texts = recorder.Texts();
    ASSERT_EQ(texts.size(), 2u);
    // rfind at position 0 is a prefix test, so anything after the code may vary; the port name
    // appears with the path it resolved to.
    EXPECT_EQ(texts[0].rfind("COM6 (/nonexistent/qorvel-port): Error Code 77", 0), 0u) << texts[0];
    EXPECT_EQ(texts[1], "Error Code 84\n\nConnection with the AED\nwas not established.");
    EXPECT_EQ(theComm.m_nLinkState, qorvel::link::LINK_OPEN_FAILED);
}

}  // namespace

namespace {

TEST(ModuleLinkHost, ShowsTheSystemTextOfTheErrorItIsGiven) {
    qvtest::MessageRecorder recorder;
    // errno holds a different error, so only the argument can produce the expected text.
    errno = ENOSPC;  // whatever happened since the failing call
    theLinkHost.ShowLastSystemError(EACCES);
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{std::strerror(EACCES)});
}

TEST(ModuleLinkHost, AStoredReplyHeaderReplacesTheLastOneWhole) {
    // The 1024-byte header is overwritten by the 128-byte one, so bytes from index 128 on read 0,
    // not the old 0xAA.
    theLinkHost.StoreReplyHeader(std::vector<std::uint8_t>(1024, 0xAA));
    theLinkHost.StoreReplyHeader(std::vector<std::uint8_t>(128, 0x11));
    EXPECT_EQ(theDoc.m_replyHeader[127], 0x11);
    EXPECT_EQ(theDoc.m_replyHeader[128], 0);
    EXPECT_EQ(theDoc.m_replyHeader[1023], 0);
    theLinkHost.StoreReplyHeader({});  // a receive starts
    EXPECT_EQ(theDoc.m_replyHeader[0], 0);
}

// This test program carries the product version "10, 5, 0, 0", as the module does.
TEST(ModuleLinkHost, HostVersionIsTheProductVersion) {
    // A freshly built host reads this test program's own version, so the check follows the build's
    // product version.
    qorvel10::ModuleLinkHost host;
    auto version = host.GetProductVersion();
    EXPECT_EQ(version.major, 10);
    EXPECT_EQ(version.minor, 5);
}

}  // namespace
