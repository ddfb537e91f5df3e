// The Windows read time-out rules as the in-memory and the real port apply them.
#include "platform/serial/MemoryPort.h"
#include "platform/serial/TermiosPort.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {
using namespace platform::serial;
using platform::time::ManualClock;
using std::chrono::milliseconds;
using Bytes = std::vector<std::uint8_t>;

// Checks the read, purge and open rules of the in-memory port under a manual clock and of the
// termios port over a pseudo-terminal. Timeouts are given as read interval, read per-byte
// multiplier and read constant, then two write values; a read ends when its buffer fills, when the
// gap after the last byte exceeds the interval, or at multiplier times bytes asked plus constant,
// and it returns true with whatever came. DeviceSend schedules bytes at clock times and Read moves
// the clock, so the elapsed time shows which rule ended a read.
class MemoryPortTimeouts : public ::testing::Test {
protected:
    // Each test starts with the port open.
    MemoryPortTimeouts() { port.Reopen(); }
    ManualClock clock;
    MemoryPort port{clock};
    std::array<std::uint8_t, 16> buffer{};
    std::size_t got = 0;
};

TEST_F(MemoryPortTimeouts, ReadWaitsTheTotalTimeOutOnASilentLine) {
    ASSERT_TRUE(port.SetTimeouts({30, 30, 30, 0, 0}));
    auto start = clock.Now();
    ASSERT_TRUE(port.Read(std::span(buffer).first(4), got));
    EXPECT_EQ(got, 0u);
    // Nothing arrives, so the read runs to its total limit, 30 ms x 4 bytes + 30 ms = 150 ms, and
    // still succeeds with 0 bytes.
    EXPECT_EQ(clock.Now() - start, milliseconds(30 * 4 + 30));
}

TEST_F(MemoryPortTimeouts, ReadReturnsWhatArrivedWhenTheGapExceedsTheInterval) {
    ASSERT_TRUE(port.SetTimeouts({30, 30, 30, 0, 0}));
    auto start = clock.Now();
    Bytes first{1, 2}, late{3};
    port.DeviceSend(first, start + milliseconds(10));
    port.DeviceSend(late, start + milliseconds(100));  // after a 90 ms gap
    ASSERT_TRUE(port.Read(std::span(buffer).first(8), got));
    EXPECT_EQ(got, 2u);
    // No byte follows within 30 ms of the one at 10 ms, so the read ends at 40 ms, long before its
    // 8 x 30 + 30 = 270 ms total, and the late byte stays queued.
    EXPECT_EQ(clock.Now() - start, milliseconds(40));  // last byte at 10 ms + 30 ms interval
    ASSERT_TRUE(port.Read(std::span(buffer).first(1), got));
    EXPECT_EQ(got, 1u);
    EXPECT_EQ(buffer[0], 3);
}

TEST_F(MemoryPortTimeouts, ReadEndsAtTheTotalLimitEvenWhileBytesTrickleIn) {
    ASSERT_TRUE(port.SetTimeouts({30, 10, 5, 0, 0}));  // 10 x 4 + 5 = 45 ms for 4 bytes
    auto start = clock.Now();
    for (int i = 0; i < 4; ++i) {
        Bytes one{static_cast<std::uint8_t>(i)};
        port.DeviceSend(one, start + milliseconds(20 * (i + 1)));
    }
    ASSERT_TRUE(port.Read(std::span(buffer).first(4), got));
    // Bytes come every 20 ms, inside the 30 ms interval, so only the 45 ms total ends the read;
    // the bytes due at 20 and 40 ms are in, those at 60 and 80 ms are not.
    EXPECT_EQ(got, 2u);
    EXPECT_EQ(clock.Now() - start, milliseconds(45));
}

TEST_F(MemoryPortTimeouts, ReadReturnsAtOnceWhenTheBufferFills) {
    ASSERT_TRUE(port.SetTimeouts({30, 30, 30, 0, 0}));
    auto start = clock.Now();
    Bytes three{7, 8, 9};
    port.DeviceSend(three);
    ASSERT_TRUE(port.Read(std::span(buffer).first(3), got));
    EXPECT_EQ(got, 3u);
    // All three asked bytes were already waiting, so the clock never moved.
    EXPECT_EQ(clock.Now(), start);
}

TEST_F(MemoryPortTimeouts, PurgeDropsOnlyWhatHasArrived) {
    Bytes early{1}, later{2};
    port.DeviceSend(early);
    port.DeviceSend(later, clock.Now() + milliseconds(5));
    // Only the byte already received is dropped; the one due 5 ms later still arrives and is read.
    ASSERT_TRUE(port.Purge(PURGE_RXCLEAR | PURGE_TXCLEAR));
    ASSERT_TRUE(port.SetTimeouts({30, 30, 30, 0, 0}));
    ASSERT_TRUE(port.Read(std::span(buffer).first(1), got));
    ASSERT_EQ(got, 1u);
    EXPECT_EQ(buffer[0], 2);
}

TEST_F(MemoryPortTimeouts, PacedBytesArriveOneCharacterTimeApart) {
    port.SetPacing(10000);  // 1 ms a character
    ASSERT_TRUE(port.SetTimeouts({30, 30, 30, 0, 0}));
    auto start = clock.Now();
    Bytes five{1, 2, 3, 4, 5};
    port.DeviceSend(five);
    ASSERT_TRUE(port.Read(std::span(buffer).first(5), got));
    EXPECT_EQ(got, 5u);
    // Each gap is 1 ms, under the 30 ms interval, so the read ends by filling its 5 bytes at 5 ms.
    EXPECT_EQ(clock.Now() - start, milliseconds(5));
}

TEST(MemoryPort, OpensForOneHolderAtATime) {
    ManualClock clock;
    MemoryPort port(clock);
    int error = 0;
    auto first = port.OpenHandle(error);
    ASSERT_TRUE(first);
    // While the first handle lives, a second open fails with EBUSY; resetting it frees the port.
    EXPECT_FALSE(port.OpenHandle(error));
    EXPECT_EQ(error, EBUSY);
    first.reset();
    EXPECT_TRUE(port.OpenHandle(error));
}

// A pseudo-terminal stands in for the device.
class PtyPort : public ::testing::Test {
protected:
    // Opens and unlocks a pseudo-terminal master, which plays the device, and records the slave
    // path the port under test opens.
    void SetUp() override {
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(master, 0);
        ASSERT_EQ(::grantpt(master), 0);
        ASSERT_EQ(::unlockpt(master), 0);
        path = ::ptsname(master);
    }
    void TearDown() override { ::close(master); }
    int master = -1;
    std::string path;
};

TEST_F(PtyPort, OpensExclusivelyAndReadsWithTimeouts) {
    int error = 0;
    auto port = TermiosPort::Open(path, error);
    ASSERT_TRUE(port) << error;
    // The termios port holds its path exclusively: a second open fails with EBUSY while the first
    // is held.
    EXPECT_FALSE(TermiosPort::Open(path, error));
    EXPECT_EQ(error, EBUSY);

    LineSettings line;
    ASSERT_TRUE(port->GetState(line));
    line.baudRate = 19200;
    line.rtsEnabled = true;  // a pseudo-terminal has no modem lines: accepted and ignored
    ASSERT_TRUE(port->SetState(line));
    ASSERT_TRUE(port->GetState(line));
    EXPECT_EQ(line.baudRate, 19200u);
    EXPECT_EQ(line.dataBits, 8);
    bool cts = true;
    ASSERT_TRUE(port->GetCts(cts));
    // A pseudo-terminal reports CTS off.
    EXPECT_FALSE(cts);

    ASSERT_TRUE(port->SetTimeouts({30, 30, 30, 30, 30}));
    std::array<std::uint8_t, 8> buffer{};
    // got starts at 9 so the check proves the read wrote 0.
    std::size_t got = 9;
    // Nothing was sent, so the 2-byte read ends at its total limit of 30 x 2 + 30 = 90 ms with no
    // bytes.
    ASSERT_TRUE(port->Read(std::span(buffer).first(2), got));
    EXPECT_EQ(got, 0u);

    const std::uint8_t sent[] = {0x01, 0x02, 0x03};
    ASSERT_EQ(::write(master, sent, 3), 3);
    ASSERT_TRUE(port->Read(buffer, got));  // fewer than asked: ends after the interval
    EXPECT_EQ(got, 3u);
    EXPECT_EQ(buffer[2], 0x03);

    std::size_t written = 0;
    const std::uint8_t reply[] = {0x06};
    // A byte the port writes is read back on the master side.
    ASSERT_TRUE(port->Write(reply, written));
    EXPECT_EQ(written, 1u);
    std::uint8_t echoed = 0;
    ASSERT_EQ(::read(master, &echoed, 1), 1);
    EXPECT_EQ(echoed, 0x06);

    ASSERT_EQ(::write(master, sent, 3), 3);
    ::usleep(20000);
    // The 20 ms pause lets the three bytes reach the port's input first, so the purge has
    // something to discard.
    ASSERT_TRUE(port->Purge(PURGE_RXCLEAR | PURGE_TXCLEAR));
    ASSERT_TRUE(port->Read(std::span(buffer).first(1), got));
    EXPECT_EQ(got, 0u);
    EXPECT_TRUE(port->Close());
}

TEST(TermiosPortOpen, AMissingDeviceFailsWithItsError) {
    int error = 0;
    EXPECT_FALSE(TermiosPort::Open("/nonexistent/ttyQ9", error));
    // Open reports the system's error through error, here ENOENT for a path that does not exist.
    EXPECT_EQ(error, ENOENT);
}

}  // namespace
