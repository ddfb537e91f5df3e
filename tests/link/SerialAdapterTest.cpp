// The link on a real serial port as adapters behave: a port that goes away in the middle of a
// reply, the last bytes leaving before the line settings are restored, and the modem lines the
// port really has. A pseudo-terminal stands in for the adapter; its master side is the device.
#include "common/link/BaudNegotiation.h"
#include "common/link/CComm.h"
#include "common/link/Identification.h"
#include "platform/serial/TermiosPort.h"
#include "tests/link/FakeLinkHost.h"
#include "tests/support/TempDir.h"
#include "tools/aedsim/PtyDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <string>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
using namespace qorvel::link;
using platform::File;
using platform::serial::LineSettings;
using platform::serial::TermiosPort;
using Bytes = std::vector<std::uint8_t>;

// CPU time the whole process has used, all threads together.
std::chrono::nanoseconds ProcessCpuTime() {
    timespec ts{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

// The device's end of a pseudo-terminal; the link opens the other end as its port.
class PtyMaster {
public:
    PtyMaster() {
        fd_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (fd_ >= 0 && ::grantpt(fd_) == 0 && ::unlockpt(fd_) == 0) slavePath_ = ::ptsname(fd_);
    }
    ~PtyMaster() { HangUp(); }
    PtyMaster(const PtyMaster&) = delete;
    PtyMaster& operator=(const PtyMaster&) = delete;

    bool Ok() const { return !slavePath_.empty(); }
    int Fd() const { return fd_; }
    const std::string& SlavePath() const { return slavePath_; }
    bool Send(const Bytes& bytes) const {
        return ::write(fd_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }
    // Closing the master hangs the terminal up, as unplugging a USB adapter does.
    void HangUp() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
    std::string slavePath_;
};

class PortGoesAway : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(device.Ok());
        ::setenv("QORVEL_COM7", device.SlavePath().c_str(), 1);
        host.port = 7;
        host.silent = true;  // transfer errors would go through the message routine too
        comm.SetWindowSystemCheck([] { return false; });
        comm.m_bBaudKnown = 1;
        comm.m_nBaudRate = 19200;
        comm.m_nLinkProtocol = PROTOCOL_COMMAND;
        ASSERT_EQ(comm.EstablishComm(0), 1);
    }
    void TearDown() override { ::unsetenv("QORVEL_COM7"); }

    PtyMaster device;
    qvtest::FakeLinkHost host;
    CComm comm{host, LinkSettings{}};
    qvtest::TempDir dir;
};

TEST_F(PortGoesAway, AReplyCutOffByAHangUpEndsTheTransferAtOnceWithoutSpinning) {
    // The device starts a reply block, then its adapter is pulled while the host waits for the
    // rest of the block.
    std::thread unplug([this] {
        Bytes start{0x01, 0x01, 0xFE};
        start.resize(3 + 40, 0x11);
        device.Send(start);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        device.HangUp();
    });
    File reply;
    ASSERT_TRUE(reply.Open(dir / "reply.tmp", File::ModeWrite | File::ModeCreate));
    const auto cpuBefore = ProcessCpuTime();
    const int result = comm.ReadData(reply, CMD_GET_PARAMETERS, 0);
    const auto cpu = ProcessCpuTime() - cpuBefore;
    unplug.join();

    EXPECT_EQ(result, 0);
    EXPECT_TRUE(comm.PortFailed());
    // The port's own message with the system's error, no time-out or error count after it.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].rfind(host.LoadText(MSG_TRANSFER_FAILED), 0), 0u) << host.messages[0];
    EXPECT_EQ(host.messages[0], host.LoadText(MSG_TRANSFER_FAILED) + "\n" + std::strerror(EIO) + " [code " +
                                    std::to_string(EIO) + "]");
    EXPECT_TRUE(host.messageIds.empty());
    // The wait blocked: a loop over empty reads would burn the rest of the block's second.
    EXPECT_LT(cpu, std::chrono::milliseconds(400));

    // Ending the link neither touches the lost lines nor says more.
    EXPECT_EQ(comm.EndComm(), 1);
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_FALSE(comm.PortFailed());
}

TEST_F(PortGoesAway, ASendToAPortThatIsGoneFailsWithThePortMessage) {
    device.HangUp();
    dir.Write("cmd.tmp", std::string(128, '\x11'));
    File cmd;
    ASSERT_TRUE(cmd.Open(dir / "cmd.tmp", File::ModeRead));
    const auto cpuBefore = ProcessCpuTime();
    EXPECT_EQ(comm.SendData(cmd, 0), 0);
    EXPECT_LT(ProcessCpuTime() - cpuBefore, std::chrono::milliseconds(400));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].rfind(host.LoadText(MSG_TRANSFER_FAILED), 0), 0u) << host.messages[0];
    EXPECT_TRUE(host.messageIds.empty());  // neither 8027 nor 8023 after three tries
}

TEST(PortHangUp, ATerminalSaysItHungUpOnceItsFarSideIsClosed) {
    PtyMaster device;
    ASSERT_TRUE(device.Ok());
    int error = 0;
    auto port = TermiosPort::Open(device.SlavePath(), error);
    ASSERT_NE(port, nullptr) << std::strerror(error);
    EXPECT_FALSE(port->HungUp());
    device.HangUp();
    EXPECT_TRUE(port->HungUp());
    EXPECT_TRUE(port->HungUp());  // and stays so
}

TEST(PortHangUp, TheWaitForCtsOnAHungUpTerminalEndsWithoutPolling) {
    // The link's clock is a manual one: every poll of the wait moves it, so the time it shows
    // counts the polls. A terminal has no CTS; once hung up, the line status cannot be read and
    // the port says why at the first look.
    PtyMaster device;
    ASSERT_TRUE(device.Ok());
    platform::time::ManualClock clock;
    qvtest::FakeLinkHost host;
    CComm comm{host, LinkSettings{}, clock};
    comm.SetPortOpener([&](std::string_view, int& error) -> std::unique_ptr<platform::serial::Port> {
        return TermiosPort::Open(device.SlavePath(), error);
    });
    comm.SetWindowSystemCheck([] { return false; });
    BaudNegotiation negotiation{[] { return 0; }};
    comm.m_nLinkProtocol = PROTOCOL_COMMAND;  // a device that answered before: CTS is awaited
    ASSERT_EQ(comm.CommOpen("COM1"), 1);
    device.HangUp();

    const auto start = clock.Now();
    EXPECT_EQ(negotiation.WaitCts(comm, 500), CTS_TIMEOUT);
    EXPECT_LT(platform::time::MillisecondsBetween(start, clock.Now()), 50.0);
    EXPECT_TRUE(comm.PortFailed());
    EXPECT_EQ(host.messages, std::vector<std::string>{host.LoadText(MSG_TRANSFER_FAILED) + "\n" +
                                                      std::strerror(EIO) + " [code " + std::to_string(EIO) + "]"});
    comm.ClosePort();
}

}  // namespace

namespace {

speed_t SpeedSeenBy(int master) {
    termios t{};
    return ::tcgetattr(master, &t) == 0 ? ::cfgetospeed(&t) : B0;
}

TEST(PortClose, TheLastBytesLeaveAtTheRateTheyWereWrittenWith) {
    // A block's worth of bytes and the final ACK go out at 9600 baud (about 140 ms on the
    // wire); the device records the rate of the line when the ACK reaches it. The close may
    // restore the line's original rate only after that.
    PtyMaster device;
    ASSERT_TRUE(device.Ok());
    {
        termios t{};
        ASSERT_EQ(::tcgetattr(device.Fd(), &t), 0);
        ::cfsetispeed(&t, B38400);
        ::cfsetospeed(&t, B38400);
        ASSERT_EQ(::tcsetattr(device.Fd(), TCSANOW, &t), 0);
    }
    int error = 0;
    auto port = TermiosPort::Open(device.SlavePath(), error);
    ASSERT_TRUE(port) << error;
    LineSettings line;
    ASSERT_TRUE(port->GetState(line));
    line.baudRate = 9600;
    ASSERT_TRUE(port->SetState(line));

    speed_t atAck = B0;
    std::thread receiver([&] {
        std::uint8_t buffer[256];
        for (int i = 0; i < 500 && atAck == B0; ++i) {
            pollfd p{device.Fd(), POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            ssize_t n = ::read(device.Fd(), buffer, sizeof buffer);
            for (ssize_t k = 0; k < n; ++k)
                if (buffer[k] == 0x06) atAck = SpeedSeenBy(device.Fd());
        }
    });
    Bytes bytes(133, 0x55);
    bytes.push_back(0x06);
    std::size_t written = 0;
    ASSERT_TRUE(port->Write(bytes, written));
    EXPECT_EQ(written, bytes.size());
    EXPECT_TRUE(port->Close());
    receiver.join();

    EXPECT_EQ(atAck, B9600);
    EXPECT_EQ(SpeedSeenBy(device.Fd()), B38400);  // restored once the bytes were out
}

// Every byte that can be read from the device's end within the limit.
Bytes ReceivedBy(const PtyMaster& device, std::size_t expected, std::chrono::milliseconds limit) {
    Bytes got;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (got.size() < expected && std::chrono::steady_clock::now() < end) {
        pollfd p{device.Fd(), POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        std::uint8_t buffer[256];
        const ssize_t n = ::read(device.Fd(), buffer, sizeof buffer);
        if (n > 0) got.insert(got.end(), buffer, buffer + n);
    }
    return got;
}

TEST(PortPurge, TheClosingAckOfAReplyReachesTheDeviceThoughTheNextFramePurgesAtOnce) {
    // ReadData ends with the ACK of the device's EOT and SendData purges the port at once before
    // its next frame. A device that still waits for that ACK would take the frame for noise.
    // On a pseudo-terminal a written byte is with the other side at once, but its flush would
    // drop what the other side has not yet taken in.
    PtyMaster device;
    ASSERT_TRUE(device.Ok());
    int error = 0;
    auto port = TermiosPort::Open(device.SlavePath(), error);
    ASSERT_TRUE(port) << error;
    LineSettings line;
    ASSERT_TRUE(port->GetState(line));
    line.baudRate = 115200;
    ASSERT_TRUE(port->SetState(line));

    constexpr int kExchanges = 200;
    for (int i = 0; i < kExchanges; ++i) {
        std::size_t written = 0;
        ASSERT_TRUE(port->Write(Bytes{0x06}, written));
        ASSERT_EQ(written, 1u);
        ASSERT_TRUE(port->Purge(platform::serial::PURGE_TXCLEAR | platform::serial::PURGE_RXCLEAR));
    }
    EXPECT_EQ(ReceivedBy(device, kExchanges, std::chrono::seconds(10)), Bytes(kExchanges, 0x06));

    // What had come in from the device is still thrown away.
    ASSERT_TRUE(device.Send({0x43, 0x43, 0x43}));
    platform::serial::Timeouts t{30, 30, 30, 30, 30};
    ASSERT_TRUE(port->SetTimeouts(t));
    std::uint8_t first = 0;
    std::size_t got = 0;
    ASSERT_TRUE(port->Read(std::span(&first, 1), got));
    ASSERT_EQ(got, 1u);  // the rest came with it
    ASSERT_TRUE(port->Purge(platform::serial::PURGE_TXCLEAR | platform::serial::PURGE_RXCLEAR));
    std::uint8_t rest[3];
    ASSERT_TRUE(port->Read(rest, got));
    EXPECT_EQ(got, 0u);
}

// An adapter's output queue: what it still holds goes out one byte per query.
struct AdapterQueue {
    int pending = 0;
    bool stuck = false;  // held by flow control: nothing leaves
    std::vector<std::string> calls;
};

class FakeOutputQueue final : public platform::serial::OutputQueue {
public:
    explicit FakeOutputQueue(AdapterQueue& queue) : queue_(queue) {}
    bool Queued(int, int& bytes) override {
        bytes = queue_.pending;
        queue_.calls.push_back("queued " + std::to_string(bytes));
        if (!queue_.stuck && queue_.pending > 0) --queue_.pending;
        return true;
    }
    bool Discard(int) override {
        queue_.calls.push_back("discard");
        queue_.pending = 0;
        return true;
    }

private:
    AdapterQueue& queue_;
};

TEST(PortPurge, OnASerialPortThePurgeDropsOnlyWhatCouldNotLeaveInItsTime) {
    struct Case {
        const char* adapter;
        bool stuck;
    };
    for (Case c : {Case{"sends", false}, Case{"held by flow control", true}}) {
        SCOPED_TRACE(c.adapter);
        PtyMaster device;
        ASSERT_TRUE(device.Ok());
        AdapterQueue queue;
        int error = 0;
        auto port = TermiosPort::Open(device.SlavePath(), error, nullptr,
                                      std::make_unique<FakeOutputQueue>(queue));
        ASSERT_TRUE(port) << error;
        std::size_t written = 0;
        ASSERT_TRUE(port->Write(Bytes{0x06, 0x06, 0x06}, written));
        queue.pending = 3;
        queue.stuck = c.stuck;
        ASSERT_TRUE(port->Purge(platform::serial::PURGE_TXCLEAR | platform::serial::PURGE_RXCLEAR));

        // The queue was watched before the discard; a queue that drains is empty by then, one
        // that is held is dropped once its time is up (the purge returned at all).
        ASSERT_GE(queue.calls.size(), 2u);
        EXPECT_EQ(queue.calls.back(), "discard");
        EXPECT_EQ(std::count(queue.calls.begin(), queue.calls.end(), "discard"), 1);
        EXPECT_EQ(queue.calls[queue.calls.size() - 2], c.stuck ? "queued 3" : "queued 0");
        if (!c.stuck) {
            EXPECT_EQ(queue.calls, (std::vector<std::string>{"queued 3", "queued 2", "queued 1", "queued 0",
                                                             "discard"}));
        }
    }
}

}  // namespace

namespace {

// Modem lines as a serial adapter has them: the driver raises DTR and RTS when the port opens.
struct AdapterLines {
    int bits = TIOCM_DTR | TIOCM_RTS;
    int rtsDrops = 0;
};

class FakeModemLines final : public platform::serial::ModemLines {
public:
    explicit FakeModemLines(AdapterLines& lines) : lines_(lines) {}
    bool Get(int, int& bits) override {
        bits = lines_.bits;
        return true;
    }
    bool Change(int, int bits, bool raise) override {
        if (!raise && (bits & TIOCM_RTS) && (lines_.bits & TIOCM_RTS)) ++lines_.rtsDrops;
        lines_.bits = raise ? lines_.bits | bits : lines_.bits & ~bits;
        return true;
    }

private:
    AdapterLines& lines_;
};

TEST(ModemLines, ThePortReportsRtsAsTheLineIsAndARoundTripKeepsIt) {
    PtyMaster device;
    ASSERT_TRUE(device.Ok());
    AdapterLines lines;
    lines.bits |= TIOCM_CTS;
    int error = 0;
    auto port = TermiosPort::Open(device.SlavePath(), error, std::make_unique<FakeModemLines>(lines));
    ASSERT_TRUE(port) << error;

    LineSettings line;
    ASSERT_TRUE(port->GetState(line));
    EXPECT_TRUE(line.rtsEnabled);  // raised by the open, not a remembered "off"
    bool cts = false;
    ASSERT_TRUE(port->GetCts(cts));
    EXPECT_TRUE(cts);
    line.baudRate = 115200;
    ASSERT_TRUE(port->SetState(line));
    EXPECT_EQ(lines.rtsDrops, 0);
    EXPECT_TRUE(lines.bits & TIOCM_RTS);

    line.rtsEnabled = false;
    ASSERT_TRUE(port->SetState(line));
    EXPECT_EQ(lines.rtsDrops, 1);
    ASSERT_TRUE(port->GetState(line));
    EXPECT_FALSE(line.rtsEnabled);
}

TEST(ModemLines, APortWithoutModemLinesReportsTheRtsLastSet) {
    PtyMaster device;  // a pseudo-terminal has no modem lines
    ASSERT_TRUE(device.Ok());
    int error = 0;
    auto port = TermiosPort::Open(device.SlavePath(), error);
    ASSERT_TRUE(port) << error;
    LineSettings line;
    for (bool rts : {true, false, true}) {
        ASSERT_TRUE(port->GetState(line));
        line.rtsEnabled = rts;
        ASSERT_TRUE(port->SetState(line));
        ASSERT_TRUE(port->GetState(line));
        EXPECT_EQ(line.rtsEnabled, rts);
    }
    bool cts = true;
    ASSERT_TRUE(port->GetCts(cts));
    EXPECT_FALSE(cts);
}

TEST(ModemLines, OpeningTheLinkNeverDropsRtsUntilItEnds) {
    // An AED on a cable raises CTS and answers at 19200; behind the infrared adapter, which may
    // draw its power from RTS, CTS stays off and it answers at 115200.
    struct Case { const char* road; bool cts; std::uint32_t rate; };
    for (Case c : {Case{"cable", true, 19200}, Case{"infrared", false, 115200}}) {
        SCOPED_TRACE(c.road);
        aedsim::PtyDevice aed(c.rate);
        aed.Start();
        AdapterLines lines;
        if (c.cts) lines.bits |= TIOCM_CTS;
        qvtest::TempDir dir;
        qvtest::FakeLinkHost host;
        host.programPath = dir.Path();
        CComm comm{host, LinkSettings{}};
        comm.SetWindowSystemCheck([] { return false; });
        comm.SetMeterFactory(nullptr);
        comm.SetPortOpener([&](std::string_view, int& error) -> std::unique_ptr<platform::serial::Port> {
            return TermiosPort::Open(aed.SlavePath(), error, std::make_unique<FakeModemLines>(lines));
        });
        BaudNegotiation negotiation{[&comm] { return ExchangeDeviceId(comm); }};
        negotiation.SetMessageWindowFactory(nullptr);
        comm.SetNegotiation(&negotiation);

        ASSERT_EQ(comm.EstablishComm(1), 1) << (host.messages.empty() ? "" : host.messages[0]);
        EXPECT_EQ(comm.m_nBaudRate, c.rate);
        EXPECT_EQ(lines.rtsDrops, 0);
        comm.EndComm();
        // A known rate is set again the same way.
        comm.m_bBaudKnown = 1;
        lines.bits |= TIOCM_RTS;  // the next open raises it again
        ASSERT_EQ(comm.EstablishComm(0), 1);
        EXPECT_EQ(lines.rtsDrops, 1);
        EXPECT_EQ(comm.EndComm(), 1);
        EXPECT_EQ(lines.rtsDrops, 2);  // dropped once the link ends
        EXPECT_FALSE(lines.bits & TIOCM_RTS);
        EXPECT_TRUE(host.messages.empty()) << host.messages.front();
    }
}

}  // namespace
