// The link object: opening and ending the link, the port primitives and their messages, the
// timed reads, on the in-memory port with a manual clock.
#include "common/link/CComm.h"
#include "common/link/LinkNegotiation.h"
#include "platform/serial/MemoryPort.h"
#include "tests/link/FakeLinkHost.h"
#include "tests/settings/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {
using namespace qorvel::link;
using platform::serial::MemoryPort;
using platform::time::ManualClock;
using std::chrono::milliseconds;

// Stands in for rate negotiation. Each GetBaudRate call is counted and writes protocol into the
// link. It marks the rate known only when result is nonzero, and returns result. WaitCts always
// reports CTS as present.
class FakeNegotiation : public LinkNegotiation {
public:
    int GetBaudRate(CComm& comm, std::string_view) override {
        ++calls;
        comm.m_nLinkProtocol = protocol;
        if (result) comm.m_bBaudKnown = 1;
        return result;
    }
    int WaitCts(CComm&, int) override { return 1; }
    int result = 1;
    int protocol = PROTOCOL_COMMAND;
    int calls = 0;
};

// Members are initialised in declaration order, so clock comes before port and comm, which take
// it. The negotiation's address is handed over in the constructor body, after every member exists.
class LinkTest : public ::testing::Test {
protected:
    LinkTest() {
        // Every requested name is recorded before the missing check. A failed open still shows up
        // in openedNames, with ENOENT in error and an empty handle.
        comm.SetPortOpener([this](std::string_view name, int& error) {
            openedNames.emplace_back(name);
            if (missing) {
                error = ENOENT;
                return std::unique_ptr<platform::serial::Port>();
            }
            return port.OpenHandle(error);
        });
        comm.SetNegotiation(&negotiation);
    }
    ManualClock clock;
    MemoryPort port{clock};
    qvtest::FakeLinkHost host;
    CComm comm{host, LinkSettings{}, clock};
    FakeNegotiation negotiation;
    std::vector<std::string> openedNames;
    bool missing = false;
};

// Only 2 through 8 keep their own name; 0, 1, 9, 99 and -3 all fall back to COM1. EndComm after
// each case returns the link to idle, so the next EstablishComm opens afresh.
TEST_F(LinkTest, PortNumbersOutsideTwoToEightOpenCom1) {
    struct Case { int number; const char* name; };
    for (Case c : {Case{0, "COM1"}, Case{1, "COM1"}, Case{2, "COM2"}, Case{8, "COM8"},
                   Case{9, "COM1"}, Case{99, "COM1"}, Case{-3, "COM1"}}) {
        host.port = c.number;
        openedNames.clear();
        ASSERT_EQ(comm.EstablishComm(1), 1) << c.number;
        EXPECT_EQ(openedNames, std::vector<std::string>{c.name});
        EXPECT_EQ(comm.EndComm(), 1);
    }
}

TEST_F(LinkTest, EstablishNegotiatesOnceAndThenReusesTheKnownRate) {
    // The link starts with no known rate, so this first establish must call the negotiation.
    ASSERT_EQ(comm.EstablishComm(0), 1);
    EXPECT_EQ(comm.m_nLinkState, LINK_ESTABLISHED);
    EXPECT_TRUE(comm.IsCommEstablished());
    EXPECT_EQ(negotiation.calls, 1);
    EXPECT_EQ(comm.EndComm(), 1);
    EXPECT_EQ(comm.m_nLinkState, LINK_IDLE);
    EXPECT_TRUE(port.IsClosed());
    // The in-memory port keeps its last settings after the close, which is how the dropped RTS can
    // be read here.
    EXPECT_FALSE(port.Settings().rtsEnabled);  // RTS dropped before the close

    // Known rate: configured directly, RTS raised, time-outs set, buffers purged.
    comm.m_nBaudRate = 115200;
    // Taking the count as a baseline checks that the known-rate path purges exactly once.
    int purges = port.PurgeCount();
    ASSERT_EQ(comm.EstablishComm(0), 1);
    EXPECT_EQ(negotiation.calls, 1);
    EXPECT_EQ(port.Settings().baudRate, 115200u);
    EXPECT_TRUE(port.Settings().rtsEnabled);
    // Both the read interval and the write total constant come out as 30 ms on the configured
    // port.
    EXPECT_EQ(port.CurrentTimeouts().readInterval, 30u);
    EXPECT_EQ(port.CurrentTimeouts().writeTotalConstant, 30u);
    EXPECT_EQ(port.PurgeCount(), purges + 1);
    comm.EndComm();

    // A reset forgets the rate and negotiates again.
    ASSERT_EQ(comm.EstablishComm(1), 1);
    EXPECT_EQ(negotiation.calls, 2);
    comm.EndComm();
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(LinkTest, AFailedNegotiationClosesThePortAndReturnsToIdle) {
    // With result 0 the fake leaves m_bBaudKnown unset and returns failure.
    negotiation.result = 0;
    EXPECT_EQ(comm.EstablishComm(1), 0);
    EXPECT_EQ(comm.m_nLinkState, LINK_IDLE);
    EXPECT_TRUE(port.IsClosed());
    EXPECT_FALSE(comm.HasOpenPort());
}

TEST_F(LinkTest, AMissingPortShowsItsNameAndStaysOpenFailedUntilEndComm) {
    missing = true;
    host.port = 3;
    // ScopedEnv holds QORVEL_COM3 unset for this test, so the name shown beside COM3 comes from
    // the link's own default.
    qvtest::ScopedEnv com3("QORVEL_COM3", std::nullopt);
    EXPECT_EQ(comm.EstablishComm(1), 0);
    EXPECT_EQ(comm.m_nLinkState, LINK_OPEN_FAILED);
    // The open result stays 0 while the state records the failed open, until EndComm clears it.
    EXPECT_EQ(comm.m_nOpenResult, 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "COM3 (/dev/ttyUSB0): Error Code 77\n\nInvalid handle was returned\nopening com port!\n" +
                                    std::string(std::strerror(ENOENT)) + " [code " + std::to_string(ENOENT) + "]");
    EXPECT_EQ(comm.EndComm(), 1);
    EXPECT_EQ(comm.m_nLinkState, LINK_IDLE);
}

TEST_F(LinkTest, QuietModeOpensAMissingPortWithoutAnyMessage) {
    missing = true;
    comm.m_bQuiet = 1;
    EXPECT_EQ(comm.EstablishComm(1), 0);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(LinkTest, EndCommOnAnIdleLinkDoesNothing) {
    EXPECT_EQ(comm.EndComm(), 1);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(openedNames.empty());
}

TEST_F(LinkTest, AFailedCloseOfAnEstablishedLinkReportsAndStillResets) {
    ASSERT_EQ(comm.EstablishComm(1), 1);
    // Only the next close fails. The link still ends in LINK_IDLE but EndComm returns 0, showing
    // the close error text and then message 8031.
    port.FailNext(MemoryPort::Op::Close, EIO);
    EXPECT_EQ(comm.EndComm(), 0);
    EXPECT_EQ(comm.m_nLinkState, LINK_IDLE);
    EXPECT_EQ(host.messageIds, std::vector<unsigned>{8031});
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].substr(0, 13), "Error Code 33");
}

TEST_F(LinkTest, AFailedCloseOfAPortThatWentAwayAddsNothingToItsMessage) {
    // The adapter is pulled on an established link; a read notices, then the close fails too.
    // Shown, the port's message is the only one; a quiet link showed none, so 8031 says it.
    struct Case {
        // Case name for SCOPED_TRACE, the quiet flag, the ids expected through ShowMessage, and
        // the total message count.
        const char* name;
        int quiet;
        std::vector<unsigned> ids;
        std::size_t messages;
    };
    const Case cases[] = {
        {"shown", 0, {}, 1},
        {"quiet", 1, {8031}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both lists are cleared per case, because the fixture and host are shared across the
        // loop.
        host.messages.clear();
        host.messageIds.clear();
        comm.m_bQuiet = c.quiet;
        ASSERT_EQ(comm.EstablishComm(1), 1);
        // After HangUp a read of 0.1 s fails, and the link then reports PortFailed before the
        // close is made to fail.
        port.HangUp();
        std::uint8_t byte = 0;
        EXPECT_EQ(comm.ReadByte(byte, 0.1), 0);
        ASSERT_TRUE(comm.PortFailed());
        port.FailNext(MemoryPort::Op::Close, EIO);
        EXPECT_EQ(comm.EndComm(), 0);
        EXPECT_EQ(comm.m_nLinkState, LINK_IDLE);
        EXPECT_EQ(host.messageIds, c.ids);
        EXPECT_EQ(host.messages.size(), c.messages);
    }
}

TEST_F(LinkTest, SetStateStoresOnlyTheFiveStatesAndResetsAnythingElse) {
    // Values 0 to 4 are stored as given; 7 is outside them and becomes LINK_IDLE.
    for (int s : {0, 1, 2, 3, 4}) {
        comm.SetLinkState(s);
        EXPECT_EQ(comm.m_nLinkState, s);
    }
    comm.SetLinkState(7);
    EXPECT_EQ(comm.m_nLinkState, LINK_IDLE);
}

TEST_F(LinkTest, SetBaudRateFallsBackTo9600ForRatesItDoesNotUse) {
    ASSERT_EQ(comm.CommOpen("COM1"), 1);
    // 38400 is not used by SetBaudRate, so both the field and the port end at 9600.
    comm.m_nBaudRate = 38400;
    ASSERT_EQ(comm.SetBaudRate("COM1"), 1);
    EXPECT_EQ(comm.m_nBaudRate, 9600u);
    EXPECT_EQ(port.Settings().baudRate, 9600u);
}

// Each failing primitive maps to one id, e.g. SetTimeouts to 8034. The first text is that id's
// text, a newline, strerror(EIO) and the host's " [code 5]"-style suffix. The second comes from
// ShowMessage with the id.
TEST_F(LinkTest, SetBaudRateFailuresShowThePrimitiveMessageAndTheirOwn) {
    struct Case { MemoryPort::Op op; unsigned id; };
    for (Case c : {Case{MemoryPort::Op::GetState, 8036}, Case{MemoryPort::Op::SetState, 8033},
                   Case{MemoryPort::Op::SetTimeouts, 8034}}) {
        host.messages.clear();
        host.messageIds.clear();
        ASSERT_EQ(comm.CommOpen("COM1"), 1);
        port.FailNext(c.op, EIO);
        EXPECT_EQ(comm.SetBaudRate("COM1"), 0);
        EXPECT_EQ(host.messageIds, std::vector<unsigned>{c.id});
        ASSERT_EQ(host.messages.size(), 2u);
        EXPECT_EQ(host.messages[0], host.LoadText(c.id) + "\n" + std::strerror(EIO) + " [code " +
                                        std::to_string(EIO) + "]");
        // Closing the port lets the next case open COM1 again.
        comm.ClosePort();
    }
}

TEST_F(LinkTest, OpeningWaitsBeforeTheCallerConfiguresThePort) {
    auto start = clock.Now();
    ASSERT_EQ(comm.CommOpen("COM1"), 1);
    // CommOpen advances the manual clock by exactly 100 ms before returning.
    EXPECT_EQ(clock.Now() - start, milliseconds(100));
}

TEST_F(LinkTest, OpenPortByNumberOpensWithoutConfiguringOrChangingTheState) {
    host.port = 4;
    // Opens COMn from the host's port number alone; the state stays idle while the open result
    // becomes 1.
    EXPECT_TRUE(comm.OpenPortByNumber());
    EXPECT_EQ(openedNames, std::vector<std::string>{"COM4"});
    EXPECT_EQ(comm.m_nLinkState, LINK_IDLE);
    EXPECT_EQ(comm.m_nOpenResult, 1);
}

// Each timed test starts on COM1 with the link's time-outs set and no negotiation.
class TimedReads : public LinkTest {
protected:
    void SetUp() override {
        ASSERT_EQ(comm.CommOpen("COM1"), 1);
        ASSERT_EQ(comm.OnSetCommTimeouts(), 1);
    }
};

TEST_F(TimedReads, ReadByteWithNoTimeMakesNoAttempt) {
    std::vector<std::uint8_t> one{0x55};
    port.DeviceSend(one);
    std::uint8_t b = 9;
    auto start = clock.Now();
    // With a limit of 0 the call returns 0 and zeroes the output byte. No time passes and the sent
    // byte stays queued in the port.
    EXPECT_EQ(comm.ReadByte(b, 0), 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(clock.Now(), start);
    EXPECT_EQ(port.PendingDeviceBytes(), 1u);
}

TEST_F(TimedReads, ReadByteGivesUpAfterItsLimitOnASilentLine) {
    std::uint8_t b = 9;
    auto start = clock.Now();
    EXPECT_EQ(comm.ReadByte(b, 0.5), 0);
    auto waited = clock.Now() - start;
    EXPECT_GE(waited, milliseconds(500));
    // A 500 ms limit ends after at least 500 ms and under 570 ms.
    EXPECT_LT(waited, milliseconds(570));  // one port read of 60 ms at most beyond the limit
}

TEST_F(TimedReads, ReadByteTakesAByteThatArrivesLate) {
    std::vector<std::uint8_t> one{0x06};
    // The byte is due 300 ms from now, inside the 500 ms limit.
    port.DeviceSend(one, clock.Now() + milliseconds(300));
    std::uint8_t b = 0;
    EXPECT_EQ(comm.ReadByte(b, 0.5), 1);
    EXPECT_EQ(b, 0x06);
}

TEST_F(TimedReads, ReadBytesReportsAPartialCount) {
    std::vector<std::uint8_t> five{1, 2, 3, 4, 5};
    port.DeviceSend(five);
    std::array<std::uint8_t, 12> buffer{};
    std::size_t got = 0;
    auto start = clock.Now();
    // Five of twelve bytes arrive, so the call fails but still reports 5 in got.
    EXPECT_EQ(comm.ReadBytes(1.0, buffer, got), 0);
    EXPECT_EQ(got, 5u);
    EXPECT_EQ(buffer[4], 5);
    // The limit holds although a port read of 7 bytes alone could wait 240 ms.
    EXPECT_LT(clock.Now() - start, milliseconds(1100));
}

TEST_F(TimedReads, ReadBytesOfAWholeBlockSucceeds) {
    std::vector<std::uint8_t> block(128, 0xA5);
    // All 128 bytes arrive after 50 ms, well inside the 1 s limit, so the call returns 1.
    port.DeviceSend(block, clock.Now() + milliseconds(50));
    std::array<std::uint8_t, 128> buffer{};
    std::size_t got = 0;
    EXPECT_EQ(comm.ReadBytes(1.0, buffer, got), 1);
    EXPECT_EQ(got, 128u);
}

TEST_F(TimedReads, EveryInfraredWriteIsPrecededByAPause) {
    host.irMode = true;
    auto start = clock.Now();
    // In infrared mode each write waits 12 ms first: one byte takes 12 ms, and the 133-byte frame
    // brings the total to 24 ms.
    EXPECT_EQ(comm.WriteByte(0x06), 1);
    EXPECT_EQ(clock.Now() - start, milliseconds(12));
    std::array<std::uint8_t, 133> frame{};
    std::size_t written = 0;
    comm.WritePort(frame, written);
    EXPECT_EQ(clock.Now() - start, milliseconds(24));
    host.irMode = false;
    comm.WriteByte(0x06);
    EXPECT_EQ(clock.Now() - start, milliseconds(24));
    // 1 + 133 + 1 bytes reach the port, whether or not a pause came first.
    EXPECT_EQ(port.HostBytes().size(), 135u);
}

TEST_F(TimedReads, CtsFollowsTheLine) {
    // IsCtsOn reads the line each call: 0 before SetCts, 1 after.
    EXPECT_EQ(comm.IsCtsOn(), 0);
    port.SetCts(true);
    EXPECT_EQ(comm.IsCtsOn(), 1);
}

TEST(DelayMs, NeverReturnsEarlyOnTheRealClock) {
    qvtest::FakeLinkHost host;
    // Built without a clock argument, so DelayMs runs against the steady clock that the checks
    // read.
    CComm comm(host, LinkSettings{});
    for (int ms : {1, 12, 20}) {
        auto start = std::chrono::steady_clock::now();
        comm.DelayMs(ms);
        EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(ms));
    }
}

}  // namespace
