// One whole exchange over a real pseudo-terminal against the simulator program's device.
#include "common/link/CComm.h"
#include "tests/link/FakeLinkHost.h"
#include "tests/support/TempDir.h"
#include "tools/aedsim/PtyDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
using namespace qorvel::link;
using platform::File;

// Runs a full parameter read through CComm against the simulator on a pseudo-terminal. The
// device's 128 parameters are set to 255 - i so both value and position are checked, port 5 is
// mapped to the slave path through QORVEL_COM5, and the rate and protocol are preset before
// EstablishComm. The command block is sent, the reply overwrites the same file, and after EndComm
// the link is opened and ended once more to show the port was released.
TEST(PtyTransfer, GetParametersEndToEnd) {
    aedsim::PtyDevice aed(115200);
    for (int i = 0; i < 128; ++i) aed.model.parameters[i] = static_cast<std::uint8_t>(255 - i);
    aed.Start();
    ::setenv("QORVEL_COM5", aed.SlavePath().c_str(), 1);

    qvtest::FakeLinkHost host;
    host.port = 5;
    CComm comm(host, LinkSettings{});
    comm.SetWindowSystemCheck([] { return false; });
    comm.m_bBaudKnown = 1;
    comm.m_nBaudRate = 115200;
    comm.m_nLinkProtocol = PROTOCOL_COMMAND;
    ASSERT_EQ(comm.EstablishComm(0), 1) << (host.messages.empty() ? "" : host.messages[0]);

    qvtest::TempDir dir;
    std::string command(128, '\0');
    command[0] = static_cast<char>(CMD_GET_PARAMETERS);
    dir.Write("Param1.tmp", command);
    File cmd;
    ASSERT_TRUE(cmd.Open(dir / "Param1.tmp", File::ModeRead));
    ASSERT_EQ(comm.SendData(cmd, 1), 1);
    cmd.Close();
    File reply;
    ASSERT_TRUE(reply.Open(dir / "Param1.tmp", File::ModeWrite | File::ModeCreate));
    ASSERT_EQ(comm.ReadData(reply, CMD_GET_PARAMETERS, 1), 1);
    reply.Close();
    EXPECT_EQ(comm.EndComm(), 1);

    std::string got = dir.Read("Param1.tmp");
    ASSERT_EQ(got.size(), 128u);
    for (int i = 0; i < 128; ++i) ASSERT_EQ(static_cast<std::uint8_t>(got[i]), 255 - i) << i;
    EXPECT_EQ(host.replyHeader.at(0), CMD_GET_PARAMETERS);
    EXPECT_TRUE(host.messages.empty());

    // The port is free again for the next transaction.
    ASSERT_EQ(comm.EstablishComm(0), 1);
    EXPECT_EQ(comm.EndComm(), 1);
    ::unsetenv("QORVEL_COM5");
}

}  // namespace
