// The aedsim program as scripts/run.sh starts it: a symbolic link to its pseudo-terminal that a
// COM port can point at, answers on it, and a clean end on SIGTERM.
#include "common/link/CComm.h"
#include "tests/link/FakeLinkHost.h"
#include "tests/support/AedsimProcess.h"
#include "tests/support/TempDir.h"
#include "tools/aedsim/PtyDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace {
using namespace qorvel::link;

TEST(AedsimProgram, ServesOnItsLinkUntilTerminated) {
    qvtest::TempDir dir;
    const std::string link = (dir / "aed").string();
    qvtest::AedsimProcess aed(AEDSIM_PATH, link, {"--baud", "115200", "--model", "00009400"});
    ASSERT_TRUE(aed.Ready());

    ::setenv("QORVEL_COM2", link.c_str(), 1);
    qvtest::FakeLinkHost host;
    host.port = 2;
    CComm comm(host, LinkSettings{});
    comm.SetWindowSystemCheck([] { return false; });
    comm.m_bBaudKnown = 1;
    comm.m_nBaudRate = 115200;
    comm.m_nLinkProtocol = PROTOCOL_COMMAND;
    ASSERT_EQ(comm.EstablishComm(0), 1);
    std::string command(128, '\0');
    command[0] = static_cast<char>(CMD_GET_DEVICE_ID);
    dir.Write("Command.tmp", command);
    platform::File cmd, reply;
    ASSERT_TRUE(cmd.Open(dir / "Command.tmp", platform::File::ModeRead));
    ASSERT_EQ(comm.SendData(cmd, 0), 1);
    ASSERT_TRUE(reply.Open(dir / "Version.tmp", platform::File::ModeWrite | platform::File::ModeCreate));
    ASSERT_EQ(comm.ReadData(reply, CMD_GET_DEVICE_ID, 0), 1);
    reply.Close();
    comm.EndComm();
    EXPECT_EQ(dir.Read("Version.tmp").substr(0, 8), "00009400");
    ::unsetenv("QORVEL_COM2");

    EXPECT_EQ(aed.Terminate(), 0);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
}

TEST(AedsimProgram, ReplacesTheLinkOfAKilledRunButNothingElse) {
    qvtest::TempDir dir;
    const std::string link = (dir / "aed").string();
    // A run that was killed left its link; its terminal went with it. (Not a real terminal that
    // closed: another program may take its number at once.)
    std::filesystem::create_symlink(dir / "pts-of-a-killed-run", link);
    {
        qvtest::AedsimProcess aed(AEDSIM_PATH, link, {});
        EXPECT_TRUE(aed.Ready());
        EXPECT_EQ(aed.Terminate(), 0);
    }

    // A link to a terminal that is there, and a file that is no link, stay as they are.
    aedsim::PtyDevice live(0);
    std::filesystem::create_symlink(live.SlavePath(), link);
    dir.Write("notes", "mine");
    struct Case { std::string path; };
    for (const Case& c : {Case{link}, Case{(dir / "notes").string()}}) {
        SCOPED_TRACE(c.path);
        qvtest::AedsimProcess aed(AEDSIM_PATH, c.path, {});
        EXPECT_EQ(aed.WaitForExit(std::chrono::seconds(5)), 1);
    }
    EXPECT_EQ(std::filesystem::read_symlink(link), live.SlavePath());
    EXPECT_EQ(dir.Read("notes"), "mine");
}

}  // namespace
