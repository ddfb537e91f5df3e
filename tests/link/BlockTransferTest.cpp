// The transfer the command dialogs and the get and set transactions share, against the
// simulated AED on the in-memory port with a manual clock: what reaches the device and the
// files, the meter's steps as each caller words them, and where a file stops the transfer.
#include "common/exchange/BlockTransfer.h"
#include "common/link/CComm.h"
#include "tests/link/FakeLinkHost.h"
#include "tests/support/TempDir.h"
#include "tools/aedsim/SimulatedAed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {
using namespace qorvel::link;
using qorvel::exchange::Block;
using qorvel::exchange::TransferBlocks;
using qorvel::exchange::TransferOutcome;
using qorvel::exchange::TransferSteps;
using platform::serial::MemoryPort;
using platform::time::ManualClock;

// A meter without a window that notes when each status text came up, and whether its Cancel
// was on then.
struct StatusLog {
    std::vector<std::string> texts;
    std::vector<platform::time::TimePoint> times;
    std::vector<bool> cancelOn;
    bool cancelEnabled = true;
    int destroyed = 0;
};
class TimedMeter : public MeterWindow {
public:
    TimedMeter(StatusLog& log, platform::time::Clock& clock) : log_(log), clock_(clock) {}
    ~TimedMeter() override { ++log_.destroyed; }
    void SetStatusText(const std::string& text) override {
        log_.texts.push_back(text);
        log_.times.push_back(clock_.Now());
        log_.cancelOn.push_back(log_.cancelEnabled);
    }
    void SetPercentText(const std::string&) override {}
    void PaintBar(int) override {}
    void SetCaption(const std::string&) override {}
    void EnableCancel(bool enable) override { log_.cancelEnabled = enable; }
    void Activate() override {}
    void Paint() override {}

private:
    StatusLog& log_;
    platform::time::Clock& clock_;
};

class BlockTransfer : public ::testing::Test {
protected:
    BlockTransfer() {
        comm.SetPortOpener([this](std::string_view, int& error) { return port.OpenHandle(error); });
        comm.SetEventPump([] {});
        comm.SetMeterFactory([this](CComm&) { return std::make_unique<TimedMeter>(meter, clock); });
        comm.m_bBaudKnown = 1;
        comm.m_nLinkProtocol = PROTOCOL_COMMAND;
        host.silent = true;
        for (int i = 0; i < 128; ++i) aed.model.parameters[i] = static_cast<std::uint8_t>(i * 3);
    }
    void SetUp() override { ASSERT_EQ(comm.EstablishComm(0), 1); }

    std::string Completed() const { return host.LoadText(TXT_COMPLETED); }

    ManualClock clock;
    MemoryPort port{clock};
    aedsim::SimulatedAed aed{port};
    qvtest::FakeLinkHost host;
    CComm comm{host, LinkSettings{}, clock};
    qvtest::TempDir dir;
    StatusLog meter;
};

// A reading command whose reply comes back through its own file, and a writing command with a
// data block whose reply goes to another file while the meter's Cancel is off.
struct TransferCase {
    const char* name;
    std::uint8_t command;
    bool withRecord;
    const char* replyFile;
    bool disableCancel;
    bool completeBeforeReadBack;
};

TEST_F(BlockTransfer, EachCallersBlocksFilesAndMeterSteps) {
    for (const TransferCase& c : {TransferCase{"get", CMD_GET_PARAMETERS, false, "param.tmp", false, true},
                                  TransferCase{"set", CMD_SET_PARAMETERS, true, "error.tmp", true, false}}) {
        SCOPED_TRACE(c.name);
        meter = {};
        aed.model.setStatus = 0x8000;
        std::vector<Block> blocks(c.withRecord ? 2 : 1);
        blocks[0][0] = c.command;
        if (c.withRecord)
            for (int i = 0; i < 128; ++i) blocks[1][i] = static_cast<std::uint8_t>(200 - i);
        const TransferSteps steps{
            .commandFile = dir / "param.tmp",
            .replyFile = dir / c.replyFile,
            .replyBlocks = 2,
            .sending = {0, "Sending"},
            .completed = {TXT_COMPLETED, {}},
            .receiving = {0, "Receiving"},
            .cancelOffOnceSent = c.disableCancel,
            .completeMeterBeforeReadBack = c.completeBeforeReadBack,
        };
        Block reply{};
        ASSERT_EQ(TransferBlocks(comm, blocks, steps, reply), TransferOutcome::Replied);

        ASSERT_EQ(aed.Device().LastCommand().size(), blocks.size());
        for (std::size_t i = 0; i < blocks.size(); ++i)
            EXPECT_TRUE(std::ranges::equal(aed.Device().LastCommand()[i], blocks[i])) << i;
        const std::string replyBytes = dir.Read(c.replyFile);
        ASSERT_GE(replyBytes.size(), 128u);
        EXPECT_TRUE(std::equal(reply.begin(), reply.end(), replyBytes.begin(),
                               [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }));
        if (c.command == CMD_GET_PARAMETERS) {
            EXPECT_TRUE(std::ranges::equal(reply, aed.model.parameters));
        } else {
            EXPECT_EQ(reply[124] | reply[125] << 8, 0x8000);
            EXPECT_EQ(dir.Read("param.tmp").size(), 256u);  // the command file keeps what was sent
        }

        std::vector<std::string> expected{"Sending", Completed(), "Receiving"};
        if (c.completeBeforeReadBack) expected.push_back(Completed());
        EXPECT_EQ(meter.texts, expected);
        EXPECT_EQ(meter.destroyed, c.completeBeforeReadBack ? 1 : 0);
        // Where the device writes what it was sent, Cancel is off from the moment it was sent;
        // and no closing "completed" takes a Cancel.
        std::vector<bool> cancelOn{true, !c.disableCancel, !c.disableCancel};
        if (c.completeBeforeReadBack) cancelOn.push_back(false);
        EXPECT_EQ(meter.cancelOn, cancelOn);
        // The device's "completed" stays in view half a second before the receive begins.
        ASSERT_GE(meter.times.size(), 3u);
        EXPECT_EQ(meter.times[2] - meter.times[1], std::chrono::milliseconds(500));
        comm.CloseMeter();
    }
}

TEST_F(BlockTransfer, AFileThatCannotBeOpenedStopsTheTransferWhereItFails) {
    const auto missing = dir / "missing" / "file.tmp";
    struct Case {
        const char* name;
        bool commandFileMissing;
        TransferOutcome outcome;
        bool sent;  // the command went on the wire
        std::size_t meterTexts;
    };
    for (const Case& c : {Case{"command file", true, TransferOutcome::CommandFileFailed, false, 1},
                          Case{"reply file", false, TransferOutcome::ReplyFileFailed, true, 3}}) {
        SCOPED_TRACE(c.name);
        meter = {};
        port.ClearHostBytes();
        const std::array<Block, 1> blocks{Block{CMD_GET_PARAMETERS}};
        const TransferSteps steps{
            .commandFile = c.commandFileMissing ? missing : dir / "param.tmp",
            .replyFile = missing,
            .sending = {0, "Sending"},
            .completed = {0, "Done"},
            .receiving = {0, "Receiving"},
        };
        Block reply{};
        reply.fill(0x5A);
        EXPECT_EQ(TransferBlocks(comm, blocks, steps, reply), c.outcome);
        EXPECT_EQ(!port.HostBytes().empty(), c.sent);
        EXPECT_EQ(meter.texts.size(), c.meterTexts);
        EXPECT_TRUE(std::ranges::all_of(reply, [](std::uint8_t b) { return b == 0x5A; }));
        comm.CloseMeter();
    }
}

}  // namespace
