// A line that never falls quiet (noise, or a wrong device that sends a byte every 0.1 s) on the
// in-memory port with a manual clock: every exchange still ends, with the transfer's failure,
// after a bounded time.
#include "common/link/CComm.h"
#include "platform/serial/MemoryPort.h"
#include "tests/link/FakeLinkHost.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace {
using namespace qorvel::link;
using namespace std::chrono_literals;
using platform::File;
using platform::serial::MemoryPort;
using platform::time::ManualClock;

constexpr unsigned kTooManyErrors = 8027;
constexpr auto kByteInterval = 100ms;
// Far longer than any bounded exchange: a wait that ends only when the line falls quiet ends
// here, when the queued bytes run out.
constexpr auto kBabbleFor = 30min;

class BabblingLine : public ::testing::TestWithParam<std::uint8_t> {
protected:
    BabblingLine() {
        comm.SetPortOpener([this](std::string_view, int& error) { return port.OpenHandle(error); });
        comm.SetEventPump([] {});
        comm.m_bBaudKnown = 1;
        comm.m_nLinkProtocol = PROTOCOL_COMMAND;
        host.silent = true;
    }
    void SetUp() override {
        ASSERT_EQ(comm.EstablishComm(0), 1);
        const auto start = clock.Now();
        const std::uint8_t byte = GetParam();
        for (auto at = start; at < start + kBabbleFor; at += kByteInterval) port.DeviceSend(std::span(&byte, 1), at);
    }

    // Sends a one-block command and, when that went, receives the reply: 1 when both succeeded.
    int Exchange() {
        dir.Write("cmd.tmp", std::string(128, '\x11'));
        File cmd;
        EXPECT_TRUE(cmd.Open(dir / "cmd.tmp", File::ModeRead));
        if (!comm.SendData(cmd, 0)) return 0;
        File reply;
        EXPECT_TRUE(reply.Open(dir / "reply.tmp", File::ModeWrite | File::ModeCreate));
        return comm.ReadData(reply, 0x11, 0);
    }
    bool SentCancelSequence() const {
        const auto& wire = port.HostBytes();
        return std::search_n(wire.begin(), wire.end(), 5, std::uint8_t{0x18}) != wire.end();
    }

    ManualClock clock;
    MemoryPort port{clock};
    qvtest::FakeLinkHost host;
    CComm comm{host, LinkSettings{}, clock};
    qvtest::TempDir dir;
};

// NUL and 'C' fail every try of the block, NAK refuses it, ACK lets the command go and then no
// reply block ever comes: each ends in the cancel sequence and the transfer's failure. Each
// drain after a bad block or a cancel lasts about a second at 19200 baud, however long the line
// talks on, and an exchange makes at most five of them.
TEST_P(BabblingLine, TheExchangeEndsWithItsFailure) {
    const auto start = clock.Now();
    EXPECT_EQ(Exchange(), 0);
    EXPECT_LT(clock.Now() - start, 10s);
    EXPECT_EQ(host.messageIds, std::vector<unsigned>{kTooManyErrors});
    EXPECT_TRUE(SentCancelSequence());
}

INSTANTIATE_TEST_SUITE_P(Byte, BabblingLine, ::testing::Values(0x00, 0x06, 0x15, 0x43), [](const auto& info) {
    switch (info.param) {
    case 0x00: return std::string("Nul");
    case 0x06: return std::string("Ack");
    case 0x15: return std::string("Nak");
    default: return std::string("LetterC");
    }
});

}  // namespace
