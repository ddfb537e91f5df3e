// SendData and ReadData against the simulated AED on the in-memory port, with a manual clock:
// the ordinary exchange, every fault the device can show, the meter and a user's cancel.
#include "common/link/BaudNegotiation.h"
#include "common/link/CComm.h"
#include "common/link/Crc16.h"
#include "common/parameters/IdentityRecord.h"
#include "tests/link/FakeLinkHost.h"
#include "tests/link/FakeMeter.h"
#include "tests/support/TempDir.h"
#include "tools/aedsim/SimulatedAed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {
using namespace qorvel::link;
using platform::File;
using platform::serial::MemoryPort;
using platform::time::ManualClock;
using Bytes = std::vector<std::uint8_t>;

Bytes Block(std::uint8_t command, std::uint8_t fill = 0) {
    Bytes b(128, fill);
    b[0] = command;
    return b;
}

class Xmodem : public ::testing::Test {
protected:
    Xmodem() {
        comm.SetPortOpener([this](std::string_view, int& error) { return port.OpenHandle(error); });
        comm.SetEventPump([this] {
            ++pumps;
            if (cancelAtPump && pumps >= cancelAtPump && comm.m_bMeterShown) comm.MeterClosedByUser();
            const bool errorShown = !meter.statuses.empty() && meter.statuses.back().starts_with("Error Code");
            if (closeOnError && errorShown && comm.m_bMeterShown && ++pumpsWithError == closeOnError)
                comm.MeterClosedByUser();
        });
        comm.SetWindowSystemCheck([this] { return windowSystem; });
        comm.m_bBaudKnown = 1;
        comm.m_nLinkProtocol = PROTOCOL_COMMAND;
        host.silent = true;  // transfer errors go through the message routine, where we see them
        for (int i = 0; i < 128; ++i) aed.model.parameters[i] = static_cast<std::uint8_t>(i * 3);
    }
    void SetUp() override { ASSERT_EQ(comm.EstablishComm(0), 1); }

    void WithMeter() {
        comm.SetMeterFactory([this](CComm&) { return std::make_unique<qvtest::FakeMeter>(meter); });
    }

    // Sends the command file and receives the reply; 1 when both succeeded.
    int Exchange(const Bytes& command, std::uint8_t expected, int sendTotal = 0, int readTotal = 0) {
        dir.Write("cmd.tmp", std::string(command.begin(), command.end()));
        File cmd;
        EXPECT_TRUE(cmd.Open(dir / "cmd.tmp", File::ModeRead));
        sent = comm.SendData(cmd, sendTotal);
        if (!sent) return 0;
        File reply;
        EXPECT_TRUE(reply.Open(dir / "reply.tmp", File::ModeWrite | File::ModeCreate));
        received = comm.ReadData(reply, expected, readTotal);
        return received;
    }
    Bytes ReplyFile() const {
        std::string s = dir.Read("reply.tmp");
        return Bytes(s.begin(), s.end());
    }
    Bytes Params() const { return Bytes(aed.model.parameters.begin(), aed.model.parameters.end()); }
    // How often the host put this frame of block `number` with `data` on the wire.
    int FramesOnWire(std::uint8_t number, const Bytes& data) const {
        Bytes frame{0x01, number, static_cast<std::uint8_t>(255 - number)};
        frame.insert(frame.end(), data.begin(), data.end());
        std::uint16_t crc = Crc16Xmodem(data);
        frame.push_back(static_cast<std::uint8_t>(crc >> 8));
        frame.push_back(static_cast<std::uint8_t>(crc));
        const auto& wire = port.HostBytes();
        int count = 0;
        for (auto it = wire.begin(); (it = std::search(it, wire.end(), frame.begin(), frame.end())) != wire.end(); ++it)
            ++count;
        return count;
    }
    bool EndsWithCancel() const {
        const auto& wire = port.HostBytes();
        return wire.size() >= 5 && std::all_of(wire.end() - 5, wire.end(), [](auto b) { return b == 0x18; });
    }

    ManualClock clock;
    MemoryPort port{clock};
    aedsim::SimulatedAed aed{port};
    qvtest::FakeLinkHost host;
    CComm comm{host, LinkSettings{}, clock};
    qvtest::TempDir dir;
    qvtest::MeterLog meter;
    int pumps = 0;
    int cancelAtPump = 0;
    // The user closes the meter at this dispatch of the ones that find it showing an error.
    int closeOnError = 0;
    int pumpsWithError = 0;
    bool windowSystem = true;
    int sent = -1;
    int received = -1;
};

TEST_F(Xmodem, GetParametersDeliversTheRecordAndKeepsTheHeaderApart) {
    ASSERT_EQ(Exchange(Block(CMD_GET_PARAMETERS), CMD_GET_PARAMETERS), 1);
    EXPECT_EQ(ReplyFile(), Params());
    ASSERT_EQ(host.replyHeader.size(), 128u);
    EXPECT_EQ(host.replyHeader[0], CMD_GET_PARAMETERS);
    EXPECT_EQ(aed.Device().Exchanges(), 1);
    ASSERT_EQ(aed.Device().LastCommand().size(), 1u);
    EXPECT_EQ(aed.Device().LastCommand()[0][0], CMD_GET_PARAMETERS);
    EXPECT_EQ(FramesOnWire(1, Block(CMD_GET_PARAMETERS)), 1);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(Xmodem, ACommandWithDataGoesOutAsTwoBlocksAndTheMeterCountsThem) {
    WithMeter();
    comm.ShowMeter();
    Bytes command = Block(CMD_SET_PARAMETERS);
    Bytes record(128);
    for (int i = 0; i < 128; ++i) record[i] = static_cast<std::uint8_t>(200 - i);
    command.insert(command.end(), record.begin(), record.end());
    aed.model.setStatus = 0x8000;
    ASSERT_EQ(Exchange(command, CMD_SET_PARAMETERS, 2), 1);
    EXPECT_EQ(meter.percents, (std::vector<std::string>{"50%", "100%"}));
    ASSERT_EQ(aed.Device().LastCommand().size(), 2u);
    EXPECT_TRUE(std::equal(record.begin(), record.end(), aed.Device().LastCommand()[1].begin()));
    Bytes reply = ReplyFile();
    ASSERT_EQ(reply.size(), 128u);
    EXPECT_EQ(reply[124] | reply[125] << 8 | reply[126] << 16 | reply[127] << 24, 0x8000);
}

TEST_F(Xmodem, IdentityIsTakenFromTheHeaderOfAGoodBlock) {
    ASSERT_EQ(Exchange(Block(CMD_GET_DEVICE_ID), CMD_GET_DEVICE_ID), 1);
    auto bytes = qorvel::parameters::identity_record::Make(10, 5);
    EXPECT_EQ(host.deviceIdentity, Bytes(bytes.begin(), bytes.end()));
    EXPECT_EQ(ReplyFile().size(), 128u);
}

TEST_F(Xmodem, ADeviceWithoutIdentityLeavesTheStoredOneAlone) {
    aed.model.requiredHostVersion.reset();
    ASSERT_EQ(Exchange(Block(CMD_GET_DEVICE_ID), CMD_GET_DEVICE_ID), 1);
    EXPECT_TRUE(host.deviceIdentity.empty());
}

TEST_F(Xmodem, AHeaderWithABadCrcGivesNoIdentity) {
    aed.faults.corruptReplyCrc = aedsim::kAlways;
    EXPECT_EQ(Exchange(Block(CMD_GET_DEVICE_ID), CMD_GET_DEVICE_ID), 0);
    EXPECT_TRUE(host.deviceIdentity.empty());
    EXPECT_EQ(host.messageIds, std::vector<unsigned>{8027});
}

// Faults of the device while it takes the command, and how the transfer ends.
struct SendCase {
    const char* name;
    void (*arrange)(aedsim::Faults&);
    int result;
    std::vector<unsigned> messages;
    bool cancelSequence;
    int framesOfBlock1;
};

void PrintTo(const SendCase& c, std::ostream* os) { *os << c.name; }

class SendFaults : public Xmodem, public ::testing::WithParamInterface<SendCase> {};

TEST_P(SendFaults, EndAsExpected) {
    const SendCase& c = GetParam();
    c.arrange(aed.faults);
    dir.Write("cmd.tmp", std::string(128, '\0').replace(0, 1, 1, static_cast<char>(CMD_GET_PARAMETERS)));
    File cmd;
    ASSERT_TRUE(cmd.Open(dir / "cmd.tmp", File::ModeRead));
    EXPECT_EQ(comm.SendData(cmd, 0), c.result);
    EXPECT_EQ(host.messageIds, c.messages);
    EXPECT_EQ(EndsWithCancel(), c.cancelSequence);
    EXPECT_EQ(FramesOnWire(1, Block(CMD_GET_PARAMETERS)), c.framesOfBlock1);
}

INSTANTIATE_TEST_SUITE_P(
    Device, SendFaults,
    ::testing::Values(
        SendCase{"NakTwiceThenAck", [](aedsim::Faults& f) { f.nakCommandBlocks = 2; }, 1, {}, false, 3},
        SendCase{"NakThreeTimes", [](aedsim::Faults& f) { f.nakCommandBlocks = 3; }, 0, {8027}, true, 3},
        SendCase{"SilentThreeTimes", [](aedsim::Faults& f) { f.silentCommandBlocks = 3; }, 0, {8027}, true, 3},
        SendCase{"AckLostOnce", [](aedsim::Faults& f) { f.loseAcks = 1; }, 1, {}, false, 2},
        SendCase{"CanCan", [](aedsim::Faults& f) { f.canCommand = 1; }, 0, {8022}, false, 1},
        SendCase{"SixEotsUnanswered", [](aedsim::Faults& f) { f.ignoreEots = 6; }, 1, {}, false, 1},
        SendCase{"SevenEotsUnanswered", [](aedsim::Faults& f) { f.ignoreEots = 7; }, 0, {8023}, true, 1},
        SendCase{"CanThenAckAfterEot", [](aedsim::Faults& f) { f.canThenAckEots = 1; }, 1, {}, false, 1},
        SendCase{"CanCanAfterEot", [](aedsim::Faults& f) { f.canCanEots = 1; }, 0, {8024}, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Xmodem, TheDeviceReceivesALostAckBlockOnlyOnce) {
    aed.faults.loseAcks = 1;
    ASSERT_EQ(Exchange(Block(CMD_GET_PARAMETERS), CMD_GET_PARAMETERS), 1);
    EXPECT_EQ(aed.Device().DuplicatesAcknowledged(), 1);
    EXPECT_EQ(aed.Device().LastCommand().size(), 1u);
}

TEST_F(Xmodem, AnEmptyOrPartialCommandFileNeverSendsStaleBytes) {
    // Leave something in the chunk buffer from an earlier send.
    ASSERT_EQ(Exchange(Block(CMD_GET_PARAMETERS, 0x77), CMD_GET_PARAMETERS), 1);
    struct Case { std::size_t size; int blocksOnWire; };
    for (Case c : {Case{0, 0}, Case{100, 0}, Case{200, 1}}) {
        port.ClearHostBytes();
        Bytes command(c.size, 0x11);
        dir.Write("cmd.tmp", std::string(command.begin(), command.end()));
        File cmd;
        ASSERT_TRUE(cmd.Open(dir / "cmd.tmp", File::ModeRead));
        comm.SendData(cmd, 0);
        const auto& wire = port.HostBytes();
        EXPECT_EQ(std::count(wire.begin(), wire.end(), 0x77), 0) << c.size;
        EXPECT_EQ(FramesOnWire(1, Bytes(128, 0x11)), c.blocksOnWire) << c.size;
        EXPECT_EQ(wire.back(), 0x04) << c.size;  // the transfer still ends with EOT
    }
}

// Faults of the device while it replies.
struct ReadCase {
    const char* name;
    void (*arrange)(aedsim::Faults&);
    int result;
    std::vector<unsigned> messages;
    bool cancelSequence;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadFaults : public Xmodem, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadFaults, EndAsExpected) {
    const ReadCase& c = GetParam();
    c.arrange(aed.faults);
    EXPECT_EQ(Exchange(Block(CMD_GET_PARAMETERS), CMD_GET_PARAMETERS), c.result);
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(host.messageIds, c.messages);
    EXPECT_EQ(EndsWithCancel(), c.cancelSequence);
    if (c.result) {
        EXPECT_EQ(ReplyFile(), Params());
        EXPECT_EQ(host.replyHeader.at(0), CMD_GET_PARAMETERS);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Device, ReadFaults,
    ::testing::Values(
        ReadCase{"CrcBadOnce", [](aedsim::Faults& f) { f.corruptReplyCrc = 1; }, 1, {}, false},
        ReadCase{"CrcBadThreeTimes", [](aedsim::Faults& f) { f.corruptReplyCrc = 3; }, 1, {}, false},
        ReadCase{"CrcBadFourTimes", [](aedsim::Faults& f) { f.corruptReplyCrc = 4; }, 0, {8027}, true},
        ReadCase{"DuplicateBlock", [](aedsim::Faults& f) { f.duplicateReplyBlocks = 2; }, 1, {}, false},
        // A device that only ever repeats its block would hold the transfer for ever.
        ReadCase{"RepeatsABlockOverAndOver", [](aedsim::Faults& f) { f.duplicateReplyBlocks = 1000; }, 0, {8027},
                 true},
        ReadCase{"WrongEcho", [](aedsim::Faults& f) { f.wrongEcho = true; }, 0, {8026}, true},
        ReadCase{"CanCan", [](aedsim::Faults& f) { f.canReply = 1; }, 0, {8022}, false},
        ReadCase{"NoReply", [](aedsim::Faults& f) { f.noReply = true; }, 0, {8025}, false},
        // A reply that ends before a single block was taken in is no reply.
        ReadCase{"EmptyReply", [](aedsim::Faults& f) { f.emptyReply = true; }, 0, {8032}, false},
        ReadCase{"GivesUpAfterABadHeader",
                 [](aedsim::Faults& f) {
                     f.corruptReplyCrc = 1;
                     f.giveUpOnNak = 1;
                 },
                 0, {8032}, false},
        ReadCase{"SlowReply", [](aedsim::Faults& f) { f.replyDelay = std::chrono::seconds(14); }, 1, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A device that never ends its reply: it answers every ACK and NAK with another block, all of
// them good and correctly numbered, or a good one after every three bad ones (each good block
// forgives the bad ones before it). The receive fails after a bounded number of blocks, as
// after too many errors. The device gives up after 1000 blocks, so that a receive without a
// bound fails the test rather than hangs it.
TEST_F(Xmodem, AReplyThatNeverEndsFailsAfterABoundedNumberOfBlocks) {
    struct Case {
        const char* name;
        int badBeforeEachGood;
    };
    for (const Case c : {Case{"good blocks without end", 0}, Case{"three bad blocks before each good one", 3}}) {
        SCOPED_TRACE(c.name);
        int frames = 0;
        std::uint8_t number = 1;
        auto sendNext = [&] {
            if (frames == 1000) return;
            const bool bad = c.badBeforeEachGood && frames % (c.badBeforeEachGood + 1) != c.badBeforeEachGood;
            ++frames;
            const Bytes data = number == 1 ? Block(CMD_GET_PARAMETERS) : Block(0x55, number);
            Bytes frame{xmodem::SOH, number, static_cast<std::uint8_t>(255 - number)};
            frame.insert(frame.end(), data.begin(), data.end());
            const std::uint16_t crc = static_cast<std::uint16_t>(Crc16Xmodem(data) ^ (bad ? 1 : 0));
            frame.push_back(static_cast<std::uint8_t>(crc >> 8));
            frame.push_back(static_cast<std::uint8_t>(crc));
            if (!bad) ++number;
            port.DeviceSend(frame);
        };
        port.OnHostWrite([&](std::span<const std::uint8_t> bytes, platform::time::TimePoint) {
            if (bytes.size() == 1 && (bytes[0] == xmodem::ACK || bytes[0] == xmodem::NAK)) sendNext();
        });
        port.ClearHostBytes();
        host.messageIds.clear();
        sendNext();
        File reply;
        ASSERT_TRUE(reply.Open(dir / "reply.tmp", File::ModeWrite | File::ModeCreate));
        EXPECT_EQ(comm.ReadData(reply, CMD_GET_PARAMETERS, 0), 0);
        EXPECT_EQ(host.messageIds, std::vector<unsigned>{8027});
        EXPECT_TRUE(EndsWithCancel());
        EXPECT_LE(frames, 100);
    }
}

TEST_F(Xmodem, NoReceiveLeavesTheLastRepliesHeaderBehind) {
    ASSERT_EQ(Exchange(Block(CMD_GET_PARAMETERS), CMD_GET_PARAMETERS), 1);
    ASSERT_FALSE(host.replyHeader.empty());
    struct Case { const char* name; void (*arrange)(aedsim::Faults&); };
    for (Case c : {Case{"no reply", [](aedsim::Faults& f) { f.noReply = true; }},
                   Case{"empty reply", [](aedsim::Faults& f) { f.emptyReply = true; }},
                   Case{"bad header", [](aedsim::Faults& f) { f.corruptReplyCrc = aedsim::kAlways; }}}) {
        aed.faults = {};
        c.arrange(aed.faults);
        host.replyHeader.assign(128, CMD_GET_PARAMETERS);  // the last reply's
        EXPECT_EQ(Exchange(Block(CMD_GET_PARAMETERS), CMD_GET_PARAMETERS), 0) << c.name;
        EXPECT_TRUE(host.replyHeader.empty()) << c.name;
        clock.Advance(std::chrono::seconds(30));  // the device forgets the failed exchange
        std::size_t n;
        port.Write(std::vector<std::uint8_t>(5, 0x18), n);
    }
}

TEST_F(Xmodem, ADuplicateHeaderIsAcknowledgedAndNotWrittenAsData) {
    aed.faults.duplicateReplyBlocks = 1;  // the header comes twice
    ASSERT_EQ(Exchange(Block(CMD_GET_PARAMETERS), CMD_GET_PARAMETERS), 1);
    EXPECT_EQ(ReplyFile(), Params());
    const auto& wire = port.HostBytes();
    EXPECT_EQ(std::count(wire.begin(), wire.end(), 0x15), 0);  // no NAK
}

TEST_F(Xmodem, TheFirstReplyByteIsAwaitedTenSecondsOrFifteenInSilentMode) {
    struct Case { bool silent; int delay; int result; };
    for (Case c : {Case{false, 9, 1}, Case{false, 11, 0}, Case{true, 14, 1}, Case{true, 16, 0}}) {
        host.silent = c.silent;
        aed.faults.replyDelay = std::chrono::seconds(c.delay);
        EXPECT_EQ(Exchange(Block(CMD_GET_PARAMETERS), CMD_GET_PARAMETERS), c.result)
            << c.silent << " " << c.delay;
        // Let a late reply go by before the next case.
        clock.Advance(std::chrono::seconds(30));
        std::size_t n;
        std::array<std::uint8_t, 2048> sink;
        while (port.PendingDeviceBytes()) port.Read(sink, n);
        aed.faults.replyDelay = {};
        port.Write(std::vector<std::uint8_t>(5, 0x18), n);  // the device forgets the exchange
    }
}

TEST_F(Xmodem, LongBlocksAreWrittenWholeAndTheHeaderKeptWhole) {
    aed.faults.longBlocks = true;
    ASSERT_EQ(Exchange(Block(CMD_GET_PARAMETERS), CMD_GET_PARAMETERS), 1);
    Bytes reply = ReplyFile();
    ASSERT_EQ(reply.size(), 1024u);
    EXPECT_TRUE(std::equal(aed.model.parameters.begin(), aed.model.parameters.end(), reply.begin()));
    EXPECT_EQ(host.replyHeader.size(), 1024u);
}

TEST_F(Xmodem, ReadDataUpdatesTheMeterByBlocksReceived) {
    WithMeter();
    comm.ShowMeter();
    ASSERT_EQ(Exchange(Block(CMD_GET_PARAMETERS), CMD_GET_PARAMETERS, 0, 2), 1);
    EXPECT_EQ(meter.percents, (std::vector<std::string>{"50%", "100%"}));
}

TEST_F(Xmodem, CancelInTheMeterStopsTheTransferWithoutAMessage) {
    WithMeter();
    comm.ShowMeter();
    cancelAtPump = 1;
    host.silent = false;
    EXPECT_EQ(Exchange(Block(CMD_GET_PARAMETERS), CMD_GET_PARAMETERS), 0);
    EXPECT_EQ(sent, 0);
    EXPECT_TRUE(EndsWithCancel());
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(meter.statuses.back(), "Cancelling...");
    EXPECT_EQ(comm.m_bMeterShown, 0);
    EXPECT_EQ(meter.destroyed, 1);
}

// A Cancel in the wait of the last try (the third of a block, the seventh EOT) ends the transfer
// as any cancel does: the cancel sequence and no message, also where errors are written down
// (silent mode).
TEST_F(Xmodem, CancelInTheLastTrysWaitEndsTheSendWithoutAMessage) {
    struct Case {
        const char* name;
        void (*arrange)(aedsim::Faults&);
        std::size_t bytesAtCancel;  // what the host has written when the user cancels
    };
    const Case cases[] = {
        {"the third try of the block", [](aedsim::Faults& f) { f.silentCommandBlocks = 3; }, 3 * 133},
        {"the seventh EOT", [](aedsim::Faults& f) { f.ignoreEots = 7; }, 133 + 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        aed.faults = {};
        c.arrange(aed.faults);
        host.messageIds.clear();
        comm.EndComm();
        ASSERT_EQ(comm.EstablishComm(0), 1);
        const std::size_t before = port.HostBytes().size();
        WithMeter();
        comm.ShowMeter();
        comm.SetEventPump([&] {
            if (comm.m_bMeterShown && port.HostBytes().size() == before + c.bytesAtCancel) comm.MeterClosedByUser();
        });
        dir.Write("cmd.tmp", std::string(128, '\0').replace(0, 1, 1, static_cast<char>(CMD_GET_PARAMETERS)));
        File cmd;
        ASSERT_TRUE(cmd.Open(dir / "cmd.tmp", File::ModeRead));
        EXPECT_EQ(comm.SendData(cmd, 0), 0);
        EXPECT_TRUE(comm.UserCancelled()) << "the wait was never reached";
        EXPECT_EQ(port.HostBytes().size(), before + c.bytesAtCancel + 5) << "the cancel sequence, and nothing more";
        EXPECT_TRUE(EndsWithCancel());
        EXPECT_EQ(host.messageIds, std::vector<unsigned>{});
    }
}

TEST_F(Xmodem, CancelWhileTheReplyArrivesStopsTheReceiveWithoutAMessage) {
    WithMeter();
    comm.ShowMeter();
    host.silent = false;
    cancelAtPump = 3;  // one pump for the command block, one for the header, then the data block
    EXPECT_EQ(Exchange(Block(CMD_GET_PARAMETERS), CMD_GET_PARAMETERS), 0);
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(received, 0);
    EXPECT_TRUE(EndsWithCancel());
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(ReplyFile().empty());  // the data block was not taken in
    EXPECT_EQ(comm.m_bMeterShown, 0);

    // The device took the cancel and serves the next exchange.
    cancelAtPump = 0;
    comm.ShowMeter();
    ASSERT_EQ(Exchange(Block(CMD_GET_PARAMETERS), CMD_GET_PARAMETERS), 1);
    EXPECT_EQ(ReplyFile(), Params());
}

TEST_F(Xmodem, CancelWhileWaitingForCtsIsError29WithoutACancelSequence) {
    BaudNegotiation negotiation{nullptr};
    negotiation.SetMessageWindowFactory(nullptr);
    comm.SetNegotiation(&negotiation);
    WithMeter();
    comm.ShowMeter();
    port.SetCts(false);  // the sender waits for CTS before the block
    cancelAtPump = 2;    // the pump before the try passes, the one in the wait cancels
    dir.Write("cmd.tmp", std::string(128, '\x11'));
    File cmd;
    ASSERT_TRUE(cmd.Open(dir / "cmd.tmp", File::ModeRead));
    EXPECT_EQ(comm.SendData(cmd, 1), 0);
    EXPECT_EQ(host.messageIds, std::vector<unsigned>{8029});
    EXPECT_TRUE(port.HostBytes().empty());  // neither the block nor a cancel sequence went out
    comm.SetNegotiation(nullptr);
}

TEST_F(Xmodem, WithoutAMeterPumpingIsNeverACancel) {
    cancelAtPump = 1;
    EXPECT_EQ(comm.PumpMessages(), 0);
    EXPECT_EQ(Exchange(Block(CMD_GET_PARAMETERS), CMD_GET_PARAMETERS), 1);
}

// The wait offers a working Cancel, also where the transaction had greyed it (the set while its
// reply is awaited).
TEST_F(Xmodem, AnInteractiveErrorWaitsInTheMeterUntilTheUserClosesIt) {
    WithMeter();
    comm.ShowMeter();
    comm.EnableMeterCancel(1);
    host.silent = false;
    aed.faults.wrongEcho = true;
    closeOnError = 3;  // the user reads the error for a while, then closes the meter
    EXPECT_EQ(Exchange(Block(CMD_GET_PARAMETERS), CMD_GET_PARAMETERS), 0);
    EXPECT_EQ(pumpsWithError, 3) << "the wait dispatched until the user closed the meter";
    ASSERT_GE(meter.statuses.size(), 2u);
    // Wrong reply is shown with the general text.
    EXPECT_EQ(meter.statuses[meter.statuses.size() - 2], host.LoadText(8032));
    EXPECT_TRUE(meter.cancelEnabled);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(Xmodem, WithoutAWindowSystemTheErrorIsReportedAndTheTransferReturns) {
    host.silent = false;
    windowSystem = false;
    aed.faults.noReply = true;
    EXPECT_EQ(Exchange(Block(CMD_GET_PARAMETERS), CMD_GET_PARAMETERS), 0);
    EXPECT_EQ(host.messageIds, std::vector<unsigned>{8025});
}

TEST_F(Xmodem, QuietModeReportsNoTransferError) {
    comm.m_bQuiet = 1;
    aed.faults.noReply = true;
    EXPECT_EQ(Exchange(Block(CMD_GET_PARAMETERS), CMD_GET_PARAMETERS), 0);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(Xmodem, WhileProbingOnlySilentModeReportsAndTheMeterCloses) {
    WithMeter();
    comm.m_bProbing = 1;
    aed.faults.noReply = true;
    for (bool silent : {false, true}) {
        host.messageIds.clear();
        comm.ShowMeter();
        host.silent = silent;
        EXPECT_EQ(Exchange(Block(CMD_GET_PARAMETERS), CMD_GET_PARAMETERS), 0);
        EXPECT_EQ(host.messageIds, silent ? std::vector<unsigned>{8025} : std::vector<unsigned>{});
        EXPECT_EQ(comm.m_bMeterShown, silent ? 0 : 1);
    }
}

TEST_F(Xmodem, InfraredTransfersPauseBeforeEveryWrite) {
    host.irMode = true;
    auto start = clock.Now();
    ASSERT_EQ(Exchange(Block(CMD_GET_PARAMETERS), CMD_GET_PARAMETERS), 1);
    // frame, EOT, two ACKs and the final ACK: five writes, each after 12 ms
    EXPECT_GE(clock.Now() - start, std::chrono::milliseconds(5 * 12));
    host.irMode = false;
}

// Known answers of CRC-16/XMODEM, independent of the simulator's own CRC.
TEST(Crc16Xmodem, GivesThePublishedCheckValues) {
    struct Case { std::string_view text; std::uint16_t crc; };
    for (Case c : {Case{"123456789", 0x31C3}, Case{"A", 0x58E5}, Case{"", 0x0000}}) {
        auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(c.text.data()), c.text.size());
        EXPECT_EQ(Crc16Xmodem(bytes), c.crc) << c.text;
    }
}

}  // namespace

namespace {

// The earlier-generation module's link: no pause after opening, 1 s per EOT acknowledgement,
// transfer errors reported also when quiet.
TEST(EarlierGenerationLink, UsesItsOwnTimingsAndReportsWhenQuiet) {
    struct Case { LinkSettings settings; std::chrono::milliseconds open; double eotSeconds; bool quietReports; };
    LinkSettings earlier;
    earlier.openSettleMs = 0;
    earlier.eotAckSeconds = 1.0;
    earlier.quietSilencesCommErrors = false;
    earlier.fixedHostVersion = ProductVersion{9, 10};
    for (const Case& c : {Case{LinkSettings{}, std::chrono::milliseconds(100), 0.5, false},
                          Case{earlier, std::chrono::milliseconds(0), 1.0, true}}) {
        ManualClock clock;
        MemoryPort port(clock);
        aedsim::SimulatedAed aed(port);
        qvtest::FakeLinkHost host;
        host.silent = true;
        CComm comm(host, c.settings, clock);
        comm.SetPortOpener([&](std::string_view, int& error) { return port.OpenHandle(error); });
        auto start = clock.Now();
        ASSERT_EQ(comm.CommOpen("COM1"), 1);
        EXPECT_EQ(clock.Now() - start, c.open);
        ASSERT_EQ(comm.OnSetCommTimeouts(), 1);

        aed.faults.ignoreEots = 7;
        comm.m_bQuiet = 1;
        qvtest::TempDir dir;
        dir.Write("cmd", std::string(128, '\x11'));
        File cmd;
        ASSERT_TRUE(cmd.Open(dir / "cmd", File::ModeRead));
        start = clock.Now();
        EXPECT_EQ(comm.SendData(cmd, 0), 0);
        const double seconds = std::chrono::duration<double>(clock.Now() - start).count();
        // seven EOT waits, then the drain of the cancel sequence (0.5 s)
        EXPECT_GE(seconds, 7 * c.eotSeconds + 0.5);
        EXPECT_LT(seconds, 7 * c.eotSeconds + 0.5 + 1.0);
        EXPECT_EQ(host.messageIds, c.quietReports ? std::vector<unsigned>{8023} : std::vector<unsigned>{});
    }
    qvtest::FakeLinkHost host;
    EXPECT_EQ(CComm(host, earlier).m_hostIdentity, qorvel::parameters::identity_record::Make(9, 10));
}

}  // namespace
