// The baud negotiation and the identification exchange against simulated devices on the
// in-memory port, with a manual clock: each way of attaching an AED, the legacy handshake in its
// variants, and silence.
#include "common/link/BaudNegotiation.h"
#include "common/link/CComm.h"
#include "common/link/Identification.h"
#include "common/link/LinkSetupStrings.h"
#include "common/parameters/IdentityRecord.h"
#include "tests/link/FakeLinkHost.h"
#include "tests/support/TempDir.h"
#include "tools/aedsim/SimulatedAed.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {
using namespace qorvel::link;
using platform::serial::MemoryPort;
using platform::time::ManualClock;
using aedsim::Attachment;
using std::chrono::milliseconds;

class Negotiation : public ::testing::Test {
protected:
    Negotiation() {
        comm.SetPortOpener([this](std::string_view, int& error) { return port.OpenHandle(error); });
        comm.SetWindowSystemCheck([] { return true; });
        comm.SetMeterFactory(nullptr);  // no meter: transfer errors are not shown
        comm.SetNegotiation(&negotiation);
        negotiation.SetMessageWindowFactory(nullptr);
        host.programPath = dir.Path();
    }

    // Attaches a simulated AED; without a call the line stays silent.
    aedsim::SimulatedAed& Attach(Attachment how) {
        aed.emplace(port, how);
        return *aed;
    }
    std::vector<std::string> FilesLeft() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.Path())) names.push_back(e.path().filename());
        return names;
    }

    ManualClock clock;
    MemoryPort port{clock};
    std::optional<aedsim::SimulatedAed> aed;
    qvtest::FakeLinkHost host;
    CComm comm{host, LinkSettings{}, clock};
    int identifications = 0;
    BaudNegotiation negotiation{[this] {
        ++identifications;
        return ExchangeDeviceId(comm);
    }};
    qvtest::TempDir dir;
};

TEST_F(Negotiation, EachWayOfAttachingEndsAsItShould) {
    struct Case {
        const char* name;
        std::optional<Attachment> attachment;
        std::string legacyReply;  // for legacy devices
        int result;
        int protocol;
        std::uint32_t rate;
        int baudKnown;
        bool irMode;
        std::string echo;  // what a legacy device got back
    };
    const Case cases[] = {
        {"cabled", Attachment::Cable, "", 1, PROTOCOL_COMMAND, 19200, 1, false, ""},
        {"infrared", Attachment::Infrared, "", 1, PROTOCOL_COMMAND, 115200, 0, true, ""},
        {"legacy", Attachment::Legacy, "QV100", 1, PROTOCOL_LEGACY_NAME, 19200, 1, false, "QV100"},
        {"legacy in other case, longer", Attachment::Legacy, "qV100 rev B 2024", 1, PROTOCOL_LEGACY_NAME,
         19200, 1, false, "qV100 rev B "},
        {"legacy reply shorter than the name", Attachment::Legacy, "QV1", 0, PROTOCOL_LEGACY_NAME, 19200, 0,
         false, ""},
        {"legacy reply of another name", Attachment::Legacy, "XV100", 0, PROTOCOL_LEGACY_NAME, 19200, 0,
         false, ""},
        {"silence", std::nullopt, "", 0, PROTOCOL_LEGACY_NAME, 19200, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        aed.reset();
        port.Purge(platform::serial::PURGE_RXCLEAR);  // nothing of the last device is left
        port.SetCts(false);
        if (c.attachment) Attach(*c.attachment).legacyReply = c.legacyReply;
        host.irMode = false;
        host.messages.clear();
        comm.m_bBaudKnown = 0;

        EXPECT_EQ(comm.EstablishComm(1), c.result);
        EXPECT_EQ(comm.m_nLinkProtocol, c.protocol);
        EXPECT_EQ(comm.m_nBaudRate, c.rate);
        EXPECT_EQ(comm.m_bBaudKnown, c.baudKnown);
        EXPECT_EQ(host.irMode, c.irMode);
        EXPECT_EQ(comm.m_bProbing, 0);
        EXPECT_EQ(comm.m_nLinkState, c.result ? LINK_ESTABLISHED : LINK_IDLE);
        if (c.result) {
            // The port is left at the rate the device answered at.
            EXPECT_EQ(port.Settings().baudRate, c.rate);
        }
        if (c.attachment == Attachment::Legacy) {
            EXPECT_EQ(std::string(aed->legacyEcho.begin(), aed->legacyEcho.end()), c.echo);
        }
        EXPECT_TRUE(host.messages.empty()) << host.messages.front();
        EXPECT_TRUE(FilesLeft().empty());
        comm.EndComm();
    }
}

TEST_F(Negotiation, CtsOffProbesInfraredFirstAndFallsBackToTheCable) {
    // A cabled AED that keeps CTS down: the infrared attempt at 115200 finds nobody, then the
    // port is back at 19200 with the infrared flag cleared and the identification succeeds.
    auto& device = Attach(Attachment::Cable);
    port.SetCts(false);
    host.irMode = true;  // left over from an earlier probe
    ASSERT_EQ(comm.EstablishComm(1), 1);
    EXPECT_EQ(identifications, 2);
    EXPECT_FALSE(host.irMode);
    EXPECT_EQ(comm.m_nBaudRate, 19200u);
    EXPECT_EQ(comm.m_bBaudKnown, 1);
    EXPECT_EQ(port.Settings().baudRate, 19200u);
    EXPECT_EQ(device.Device().Exchanges(), 1);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(Negotiation, CtsOnAtOnceSkipsTheInfraredProbe) {
    Attach(Attachment::Cable);
    ASSERT_EQ(comm.EstablishComm(1), 1);
    EXPECT_EQ(identifications, 1);
    // A known rate is reused: no second negotiation.
    comm.EndComm();
    ASSERT_EQ(comm.EstablishComm(0), 1);
    EXPECT_EQ(identifications, 1);
}

TEST_F(Negotiation, AnInfraredLinkIsProbedAgainAtTheNextOpening) {
    Attach(Attachment::Infrared);
    ASSERT_EQ(comm.EstablishComm(0), 1);
    comm.EndComm();
    ASSERT_EQ(comm.EstablishComm(0), 1);
    EXPECT_EQ(identifications, 2);
    EXPECT_EQ(comm.m_nBaudRate, 115200u);
}

TEST_F(Negotiation, AnEchoThatCannotBeWrittenIsError30) {
    // A legacy device whose echo the port refuses to send.
    port.SetCts(true);
    port.OnHostWrite([this](std::span<const std::uint8_t> bytes, platform::time::TimePoint) {
        if (bytes.size() == 1 && bytes[0] == 0x0D) {
            const std::string name = "QV100";
            port.DeviceSend(std::span(reinterpret_cast<const std::uint8_t*>(name.data()), name.size()));
            port.FailNext(MemoryPort::Op::Write, EIO);
        }
    });
    EXPECT_EQ(comm.EstablishComm(1), 0);
    EXPECT_EQ(host.messageIds, std::vector<unsigned>{MSG_LEGACY_ECHO_FAILED});
    EXPECT_EQ(comm.m_nLinkProtocol, PROTOCOL_LEGACY_NAME);
    EXPECT_EQ(comm.m_bBaudKnown, 0);
}

TEST_F(Negotiation, APortWhoseStateCannotBeReadFailsAtOnce) {
    // The line settings cannot be read at all: the negotiation ends at once.
    Attach(Attachment::Infrared);
    port.FailNext(MemoryPort::Op::GetState, EIO);
    EXPECT_EQ(comm.EstablishComm(1), 0);
    EXPECT_EQ(comm.m_nLinkProtocol, PROTOCOL_COMMAND);
    EXPECT_EQ(comm.m_nBaudRate, 19200u);
    EXPECT_EQ(identifications, 0);
    // The primitive's own message, error code 36 with the system's code.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].rfind("Error Code 36", 0), 0u) << host.messages[0];
    EXPECT_NE(host.messages[0].find(std::to_string(EIO)), std::string::npos);
}

TEST_F(Negotiation, TheInfraredProbeShowsTheFailingCallsOwnSystemError) {
    // Each step of the probe that can fail, with an error of its own; the primitive's message
    // comes first and may change errno before the system's text is shown.
    struct Case {
        const char* step;
        MemoryPort::Op op;
        bool afterIdentification;  // the state written back after the identification failed
        int error;
        unsigned primitiveMessage;
        bool irModeAfter;
    };
    const Case cases[] = {
        {"read the state", MemoryPort::Op::GetState, false, EIO, 8036, true},
        {"set 115200", MemoryPort::Op::SetState, false, EPROTO, 8033, true},
        {"write the state back", MemoryPort::Op::SetState, true, ENXIO, 8033, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        BaudNegotiation probe{[&] {
            if (c.afterIdentification) port.FailNext(c.op, c.error);
            return 0;  // nobody answers at 115200
        }};
        ASSERT_EQ(comm.CommOpen("COM1"), 1);
        host.messages.clear();
        host.irMode = true;  // left by an earlier probe
        comm.m_nBaudRate = 19200;
        if (!c.afterIdentification) port.FailNext(c.op, c.error);

        EXPECT_EQ(probe.WaitForIR(comm), 0);
        EXPECT_EQ(comm.m_nBaudRate, 19200u);
        EXPECT_EQ(host.irMode, c.irModeAfter);
        ASSERT_EQ(host.messages.size(), 2u);
        EXPECT_EQ(host.messages[0], host.LoadText(c.primitiveMessage) + "\n" + std::strerror(c.error) +
                                        " [code " + std::to_string(c.error) + "]");
        EXPECT_EQ(host.messages[1], std::strerror(c.error));
        comm.ClosePort();
    }
}

// A meter that shows nothing: the waits below dispatch while one is up.
struct NoMeter : MeterWindow {
    void SetStatusText(const std::string&) override {}
    void SetPercentText(const std::string&) override {}
    void PaintBar(int) override {}
    void SetCaption(const std::string&) override {}
    void EnableCancel(bool) override {}
    void Activate() override {}
    void Paint() override {}
};

TEST_F(Negotiation, AWaitForCtsEndsWhenTheUserClosesTheMeter) {
    comm.SetMeterFactory([](CComm&) { return std::make_unique<NoMeter>(); });
    comm.SetEventPump([this] { comm.MeterClosedByUser(); });
    ASSERT_EQ(comm.CommOpen("COM1"), 1);
    comm.m_nLinkProtocol = PROTOCOL_COMMAND;
    comm.ShowMeter();
    EXPECT_EQ(negotiation.WaitCts(comm, 500), 0);

    comm.SetEventPump([] {});
    port.SetCts(false);
    auto start = clock.Now();
    EXPECT_EQ(negotiation.WaitCts(comm, 200), CTS_TIMEOUT);
    EXPECT_GE(platform::time::MillisecondsBetween(start, clock.Now()), 200.0);
    port.SetCts(true);
    EXPECT_EQ(negotiation.WaitCts(comm, 200), 1);
    // Below the command protocol nothing is awaited.
    port.SetCts(false);
    comm.m_nLinkProtocol = PROTOCOL_LEGACY_NAME;
    EXPECT_EQ(negotiation.WaitCts(comm, 200), 1);
    comm.ClosePort();
}

// The wait for CTS looks at the line every 10 ms, no more often (it would only wake the processor),
// dispatching the meter's events each time, and it ends at its bound, not a poll later.
TEST_F(Negotiation, AWaitForCtsPollsEveryTenMillisecondsAndEndsAtItsBound) {
    comm.SetMeterFactory([](CComm&) { return std::make_unique<NoMeter>(); });
    std::vector<platform::time::TimePoint> dispatches;
    comm.SetEventPump([&] { dispatches.push_back(clock.Now()); });
    ASSERT_EQ(comm.CommOpen("COM1"), 1);
    comm.m_nLinkProtocol = PROTOCOL_COMMAND;
    comm.ShowMeter();
    port.SetCts(false);
    const auto start = clock.Now();
    EXPECT_EQ(negotiation.WaitCts(comm, 205), CTS_TIMEOUT);
    EXPECT_EQ(clock.Now() - start, milliseconds(205));
    ASSERT_FALSE(dispatches.empty());
    EXPECT_EQ(dispatches.front(), start);
    for (std::size_t i = 1; i < dispatches.size(); ++i)
        EXPECT_LE(dispatches[i] - dispatches[i - 1], milliseconds(10)) << i;
    EXPECT_LE(dispatches.size(), 22u) << "polled more often than every 10 ms";
    comm.CloseMeter();
    comm.ClosePort();
}

// ---------------------------------------------------------------- a port that goes away

// A manual clock that runs an action when it reaches a set time. The action wakes whoever
// sleeps on the clock then, as a hang-up wakes a wait on the port.
class AlarmClock final : public platform::time::Clock {
public:
    platform::time::TimePoint Now() const override { return now_; }
    void SleepUntil(platform::time::TimePoint until) override {
        if (alarm_ && *alarm_ <= until) {
            now_ = std::max(now_, *alarm_);
            alarm_.reset();
            std::exchange(action_, {})();
            return;
        }
        now_ = std::max(now_, until);
    }
    void At(platform::time::TimePoint when, std::function<void()> action) {
        alarm_ = when;
        action_ = std::move(action);
    }

private:
    platform::time::TimePoint now_{std::chrono::hours(1)};
    std::optional<platform::time::TimePoint> alarm_;
    std::function<void()> action_;
};

class PortLost : public ::testing::Test {
protected:
    PortLost() {
        comm.SetPortOpener([this](std::string_view, int& error) { return port.OpenHandle(error); });
        comm.SetWindowSystemCheck([] { return true; });
        comm.SetMeterFactory(nullptr);
        comm.SetNegotiation(&negotiation);
        negotiation.SetMessageWindowFactory(nullptr);
        host.programPath = dir.Path();
    }
    // The adapter is pulled now.
    void Unplug() {
        port.HangUp();
        unpluggedAt = clock.Now();
    }

    AlarmClock clock;
    MemoryPort port{clock};
    qvtest::FakeLinkHost host;
    CComm comm{host, LinkSettings{}, clock};
    BaudNegotiation negotiation{[this] { return ExchangeDeviceId(comm); }};
    qvtest::TempDir dir;
    std::optional<platform::time::TimePoint> unpluggedAt;
};

TEST_F(PortLost, DuringTheNegotiationItIsOneMessageAndNothingMoreIsAwaited) {
    // The adapter is pulled while the link waits for CTS, while the identification command is
    // on its way through the infrared adapter, or on the cable while the reply is awaited.
    // The port's own message names the system's reason, once; no other road is tried and no
    // wait runs on to its limit.
    enum class When { CtsWait, Command, Reply };
    struct Case {
        const char* name;
        bool cts;
        When when;
    };
    const Case cases[] = {
        {"waiting for CTS", false, When::CtsWait},
        {"infrared probe, the command on its way", false, When::Command},
        {"cable, the reply awaited", true, When::Reply},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.messages.clear();
        host.messageIds.clear();
        host.irMode = false;
        unpluggedAt.reset();
        port.SetCts(c.cts);
        port.OnHostWrite([&](std::span<const std::uint8_t> bytes, platform::time::TimePoint) {
            if (unpluggedAt) return;
            if (bytes.size() == xmodem::kFrameSize && bytes[3] == CMD_GET_DEVICE_ID) {
                if (c.when == When::Command) Unplug();
                else port.DeviceSend(std::vector<std::uint8_t>{xmodem::ACK});
            } else if (bytes.size() == 1 && bytes[0] == xmodem::EOT) {
                port.DeviceSend(std::vector<std::uint8_t>{xmodem::ACK});
                clock.At(clock.Now() + milliseconds(5), [this] { Unplug(); });
            }
        });
        const auto start = clock.Now();
        if (c.when == When::CtsWait) clock.At(start + milliseconds(150), [this] { Unplug(); });

        EXPECT_EQ(comm.EstablishComm(1), 0);
        ASSERT_TRUE(unpluggedAt);
        EXPECT_LE(platform::time::MillisecondsBetween(*unpluggedAt, clock.Now()), 5.0);
        EXPECT_EQ(host.messages, std::vector<std::string>{host.LoadText(MSG_TRANSFER_FAILED) + "\n" +
                                                          std::strerror(EIO) + " [code " +
                                                          std::to_string(EIO) + "]"});
        EXPECT_TRUE(host.messageIds.empty());
        EXPECT_TRUE(comm.PortLossReported());  // what the module's opening needs to say no more
        EXPECT_EQ(comm.m_nLinkState, LINK_IDLE);
        EXPECT_TRUE(port.IsClosed());
        EXPECT_FALSE(host.irMode);
        EXPECT_EQ(comm.m_bProbing, 0);
    }

    // Plugged in again, the device is found as ever.
    aedsim::SimulatedAed aed(port, Attachment::Cable);
    host.messages.clear();
    EXPECT_EQ(comm.EstablishComm(1), 1);
    EXPECT_FALSE(comm.PortLossReported());
    EXPECT_TRUE(host.messages.empty());
    comm.EndComm();
}

// ---------------------------------------------------------------- identification exchange

class Identification : public Negotiation {
protected:
    void SetUp() override {
        Attach(Attachment::Cable);
        comm.m_bBaudKnown = 1;
        comm.m_nLinkProtocol = PROTOCOL_COMMAND;
        ASSERT_EQ(comm.EstablishComm(0), 1);
    }
    void TearDown() override { comm.EndComm(); }
};

TEST_F(Identification, TheCommandCarriesTheHostsRecordForVersion10Point5) {
    ASSERT_EQ(ExchangeDeviceId(comm), 1);
    ASSERT_EQ(aed->Device().LastCommand().size(), 1u);
    const auto& block = aed->Device().LastCommand()[0];
    std::vector<std::uint8_t> expected(128, 0);
    expected[0] = 12;
    const auto record = qorvel::parameters::identity_record::Make(10, 5);
    std::copy(record.begin(), record.end(), expected.begin() + 10);
    EXPECT_EQ(std::vector<std::uint8_t>(block.begin(), block.end()), expected);
    // Bytes 16 to 19: major 10 and minor 5, little-endian.
    EXPECT_EQ(block[16], 10);
    EXPECT_EQ(block[17], 0);
    EXPECT_EQ(block[18], 5);
    EXPECT_EQ(block[19], 0);

    // The reply lands in the chunk buffer; the device's record in the host's place for it.
    const auto reply = aed->model.IdentificationReply();
    EXPECT_TRUE(std::equal(reply.begin(), reply.end(), comm.m_ioBuffer.begin()));
    ASSERT_EQ(host.deviceIdentity.size(), 14u);
    EXPECT_TRUE(qorvel::parameters::identity_record::HasMarker(std::span<const std::uint8_t, 14>(host.deviceIdentity.data(), 14)));
    EXPECT_TRUE(FilesLeft().empty());
}

TEST_F(Identification, AFixedHostVersionIsSentUnchanged) {
    LinkSettings earlier;
    earlier.fixedHostVersion = ProductVersion{9, 10};
    CComm other{host, earlier, clock};
    other.SetPortOpener([this](std::string_view, int& error) { return port.OpenHandle(error); });
    comm.EndComm();
    other.m_bBaudKnown = 1;
    other.m_nLinkProtocol = PROTOCOL_COMMAND;
    ASSERT_EQ(other.EstablishComm(0), 1);
    ASSERT_EQ(ExchangeDeviceId(other), 1);
    const auto& block = aed->Device().LastCommand()[0];
    EXPECT_EQ(block[16], 9);
    EXPECT_EQ(block[18], 10);
    other.EndComm();
}

TEST_F(Identification, FailuresLeaveNoFilesBehind) {
    aed->faults.corruptReplyCrc = aedsim::kAlways;
    EXPECT_EQ(ExchangeDeviceId(comm), 0);
    EXPECT_TRUE(FilesLeft().empty());

    aed->faults.corruptReplyCrc = 0;
    aed->faults.nakCommandBlocks = aedsim::kAlways;
    EXPECT_EQ(ExchangeDeviceId(comm), 0);
    EXPECT_TRUE(FilesLeft().empty());
}

TEST_F(Identification, TheFilesAreMadeInTheProgramFolderWithoutFollowingLinks) {
    // A link where the command file goes must not redirect the write: the exchange refuses.
    qvtest::TempDir elsewhere;
    std::filesystem::create_symlink(elsewhere / "target", dir / "Command.tmp");
    EXPECT_EQ(ExchangeDeviceId(comm), 0);
    EXPECT_EQ(host.messageIds, std::vector<unsigned>{MSG_COMMAND_FILE_FAILED});
    EXPECT_FALSE(std::filesystem::exists(elsewhere / "target"));
    std::filesystem::remove(dir / "Command.tmp");

    // The same for the reply file.
    host.messageIds.clear();
    std::filesystem::create_symlink(elsewhere / "target", dir / "Version.tmp");
    EXPECT_EQ(ExchangeDeviceId(comm), 0);
    EXPECT_EQ(host.messageIds, std::vector<unsigned>{MSG_VERSION_FILE_FAILED});
    EXPECT_FALSE(std::filesystem::exists(elsewhere / "target"));
    std::filesystem::remove(dir / "Version.tmp");

    // Joined with a separator: nothing is made beside the folder under a glued name. (A fresh
    // device: the last one still waits for its unread reply to be acknowledged.)
    Attach(Attachment::Cable);
    ASSERT_EQ(ExchangeDeviceId(comm), 1);
    const auto glued = dir.Path().string() + "Command.tmp";
    EXPECT_FALSE(std::filesystem::exists(glued));
}

}  // namespace
