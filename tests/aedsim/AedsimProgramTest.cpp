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
#include <optional>
#include <string>
#include <vector>

namespace {
using namespace qorvel::link;

// Starts the simulator on a link in a temporary directory, fetches the device id over COM2 through
// that link, then checks that termination exits 0 and removes the link.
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
    // The command is a 128-byte block with the command code in byte 0 and zeros after it.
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
    // The reply begins with the model given by --model.
    EXPECT_EQ(dir.Read("Version.tmp").substr(0, 8), "00009400");
    ::unsetenv("QORVEL_COM2");

    EXPECT_EQ(aed.Terminate(), 0);
    // symlink_status looks at the link itself, so a link left dangling would still count as
    // existing.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
}

// The identification exchange with the program on COM2: the 128-byte reply, and the device's
// identity record when it sent one.
struct Identification {
    std::string reply;
    std::vector<std::uint8_t> deviceIdentity;
};

// Runs one device-id exchange like the test above, but with a fixed host version of 9.10 and the
// host's identity copied into the command. It unsets QORVEL_COM2 again so that later exchanges and
// tests start clean.
Identification Identify(const qvtest::TempDir& dir, const std::string& link) {
    ::setenv("QORVEL_COM2", link.c_str(), 1);
    qvtest::FakeLinkHost host;
    host.port = 2;
    LinkSettings earlier;
    earlier.fixedHostVersion = ProductVersion{9, 10};
    CComm comm(host, earlier);
    comm.SetWindowSystemCheck([] { return false; });
    comm.m_bBaudKnown = 1;
    comm.m_nBaudRate = 115200;
    comm.m_nLinkProtocol = PROTOCOL_COMMAND;
    Identification result;
    EXPECT_EQ(comm.EstablishComm(0), 1);
    std::string command(128, '\0');
    command[0] = static_cast<char>(CMD_GET_DEVICE_ID);
    // The host identity goes into the command starting at byte 10.
    std::copy(comm.m_hostIdentity.begin(), comm.m_hostIdentity.end(), command.begin() + 10);
    dir.Write("Command.tmp", command);
    platform::File cmd, reply;
    EXPECT_TRUE(cmd.Open(dir / "Command.tmp", platform::File::ModeRead));
    EXPECT_EQ(comm.SendData(cmd, 0), 1);
    EXPECT_TRUE(reply.Open(dir / "Version.tmp", platform::File::ModeWrite | platform::File::ModeCreate));
    EXPECT_EQ(comm.ReadData(reply, CMD_GET_DEVICE_ID, 0), 1);
    reply.Close();
    comm.EndComm();
    ::unsetenv("QORVEL_COM2");
    result.reply = dir.Read("Version.tmp");
    result.deviceIdentity = host.deviceIdentity;
    return result;
}

TEST(AedsimProgram, AnEarlierGenerationDeviceFromItsOptions) {
    struct Case {
        std::vector<std::string> options;
        std::optional<std::size_t> capabilityAt;
        std::uint8_t tableVersion, optionA;
        bool identity;
    };
    // Each case gives the options, the expected capability offset (or none), the table version,
    // option A and whether an identity record comes back.
    const Case cases[] = {
        {{}, 56, 4, 0, true},
        {{"--cap-at", "37", "--table-version", "1", "--no-identity"}, 37, 1, 0, false},
        {{"--cap-at", "56", "--table-version", "255", "--option-a", "7"}, 56, 255, 7, true},
        {{"--cap-at", "none", "--no-identity"}, std::nullopt, 0, 0, false},
    };
    for (const Case& c : cases) {
        qvtest::TempDir dir;
        const std::string link = (dir / "aed").string();
        std::vector<std::string> args{"--baud", "115200", "--model", "00034350", "--host-log",
                                      (dir / "hosts.log").string()};
        args.insert(args.end(), c.options.begin(), c.options.end());
        qvtest::AedsimProcess aed(AEDSIM_PATH, link, args);
        ASSERT_TRUE(aed.Ready());
        const Identification id = Identify(dir, link);
        // Labels failures with the first option's value, or with "defaults" when there are no
        // options.
        SCOPED_TRACE(c.options.empty() ? "defaults" : c.options[1]);
        ASSERT_EQ(id.reply.size(), 128u);
        EXPECT_EQ(id.reply.substr(0, 8), "00034350");
        // At each possible offset, "CAP" follows the offset byte only where the case expects it.
        // With the offset at 56, reply[56] is the table version, reply[57..59] is "CAP" and
        // reply[66] is option A.
        for (std::size_t at : {std::size_t{37}, std::size_t{56}}) {
            const bool here = c.capabilityAt == at;
            EXPECT_EQ(id.reply.substr(at + 1, 3) == "CAP", here) << at;
            if (!here) continue;
            EXPECT_EQ(static_cast<std::uint8_t>(id.reply[at]), c.tableVersion);
            EXPECT_EQ(static_cast<std::uint8_t>(id.reply[at + 10]), c.optionA);
        }
        // No identity record: the host keeps none of the device's.
        EXPECT_EQ(!id.deviceIdentity.empty(), c.identity);
        EXPECT_EQ(aed.Terminate(), 0);
        // Each run has one exchange, so the host log holds exactly one line with the 9.10 version
        // that Identify sets.
        EXPECT_EQ(dir.Read("hosts.log"), "9.10\n") << "the host's record was logged";
    }
}

// The host version the device asks for, and the log of every command it received.
TEST(AedsimProgram, TheRequiredHostVersionAndTheCommandLog) {
    qvtest::TempDir dir;
    const std::string link = (dir / "aed").string();
    qvtest::AedsimProcess aed(AEDSIM_PATH, link,
                              {"--baud", "115200", "--required-host", "11.3", "--command-log",
                               (dir / "commands.log").string()});
    ASSERT_TRUE(aed.Ready());
    const Identification first = Identify(dir, link);
    // The second exchange only adds a second command to the log; its result is not used.
    Identify(dir, link);
    ASSERT_EQ(first.deviceIdentity.size(), 14u);
    // The required host version 11.3 comes back as two little-endian 16-bit values at bytes 6 to 9
    // of the 14-byte identity record.
    EXPECT_EQ(first.deviceIdentity[6] | first.deviceIdentity[7] << 8, 11);
    EXPECT_EQ(first.deviceIdentity[8] | first.deviceIdentity[9] << 8, 3);
    EXPECT_EQ(aed.Terminate(), 0);
    // Each received command is logged on its own line, so two exchanges give two lines.
    EXPECT_EQ(dir.Read("commands.log"), "0c\n0c\n");
}

// Each set of bad options must make the program exit with status 2 within five seconds, before it
// serves anything.
TEST(AedsimProgram, RefusesOptionsItCannotTake) {
    for (std::vector<std::string> bad : {std::vector<std::string>{"--cap-at", "40"}, {"--table-version", "256"},
                                         {"--option-a", "x"}, {"--host-log"}, {"--required-host", "11"},
                                         {"--required-host", "11.x"}, {"--command-log"}, {"--reply-delay", "1s"},
                                         {"--no-reply", "0x100"}, {"--no-reply", "0x12", "--lose-set-reply"}}) {
        qvtest::TempDir dir;
        qvtest::AedsimProcess aed(AEDSIM_PATH, (dir / "aed").string(), bad);
        // bad[0] names the option that was refused.
        EXPECT_EQ(aed.WaitForExit(std::chrono::seconds(5)), 2) << bad[0];
    }
}

// A dangling link is taken over and removed again at the end, while a link to a live terminal or a
// regular file makes the program exit with status 1 and leaves it untouched.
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
    // The live terminal's link still points where it did.
    EXPECT_EQ(std::filesystem::read_symlink(link), live.SlavePath());
    EXPECT_EQ(dir.Read("notes"), "mine");
}

}  // namespace
