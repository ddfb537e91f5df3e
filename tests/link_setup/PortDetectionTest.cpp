// The port detection without its dialogs: COM1 to COM4 on in-memory ports (missing, silent or
// with a simulated AED), the statuses, the port and UART type written back.
#include "common/link/BaudNegotiation.h"
#include "common/link/CComm.h"
#include "common/link/Identification.h"
#include "common/link/LinkSetupStrings.h"
#include "common/link/PortDetection.h"
#include "common/link/PortSettingsHost.h"
#include "tests/link/FakeLinkHost.h"
#include "tests/support/TempDir.h"
#include "tools/aedsim/SimulatedAed.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {
using namespace qorvel::link;
using platform::serial::MemoryPort;
using platform::time::ManualClock;
using aedsim::Attachment;

// The document's port is the one the link opens: it lives in the link's host.
class FakePortSettings : public PortSettingsHost {
public:
    // Binds to the host's port by reference, so the port that detection writes back is the very
    // value the link opens. The host must outlive this object; the fixture declares host before
    // settings, so construction order keeps that true.
    explicit FakePortSettings(qvtest::FakeLinkHost& host) : port(host.port) {}
    int Port() const override { return port; }
    void SetPort(int p) override { port = p; }
    std::uint32_t MoreComPorts() const override { return more; }
    void SetMoreComPorts(std::uint32_t on) override { more = on; }
    void SetUartType(std::uint8_t type) override { uartType = type; }
    // Records each write as the code plus the value it stands for. For SETTING_UART_TYPE that is
    // the UART type; for any other code it is the port.
    void WriteSetting(int code) override { written.push_back({code, code == SETTING_UART_TYPE ? uartType : port}); }
    void RunComPortDlg() override {
        // Keeps the port that the selection opened on, then applies the scripted choice. Without a
        // choice the port stays as detection left it.
        portWhenChoosing = port;
        if (choice) port = *choice;
    }
    void RunResultsDlg() override { ++results; }

    int& port;
    std::uint32_t more = 0;
    // Starts at 99, a value no test expects. So an expected 0 or 1 beside SETTING_UART_TYPE shows
    // that SetUartType ran before the write.
    int uartType = 99;
    std::vector<std::pair<int, int>> written;  // code, value
    int results = 0;
    std::optional<int> portWhenChoosing;
    std::optional<int> choice;  // what the user picks in the port selection
};

// What lies behind a port name.
enum class Behind { Nothing, Silence, Cable, Infrared, Legacy };

class PortDetection : public ::testing::Test {
protected:
    PortDetection() {
        // Every name asked for is logged in opened, missing ones included. An unknown name fails
        // with ENOENT and a null port; a known one is opened through its MemoryPort, which sets
        // error itself.
        comm.SetPortOpener([this](std::string_view name, int& error) -> std::unique_ptr<platform::serial::Port> {
            opened.emplace_back(name);
            auto it = ports.find(std::string(name));
            if (it == ports.end()) {
                error = ENOENT;
                return nullptr;
            }
            return it->second->OpenHandle(error);
        });
        comm.SetWindowSystemCheck([] { return true; });
        comm.SetMeterFactory(nullptr);
        // The link negotiates through the fixture's negotiation, whose identification step runs
        // ExchangeDeviceId on this same comm.
        comm.SetNegotiation(&negotiation);
        negotiation.SetMessageWindowFactory(nullptr);
        // Each test gets a fresh temporary folder as the program path.
        host.programPath = dir.Path();
    }

    // Entry n-1 describes COMn. Nothing registers no port, so opening it fails. Silence registers
    // a port with no device behind it. Cable, Infrared and Legacy attach a SimulatedAed in that
    // attachment mode. The device holds the port, so both are kept in the fixture.
    void Setup(std::array<Behind, 4> behind) {
        for (int n = 1; n <= 4; ++n) {
            if (behind[n - 1] == Behind::Nothing) continue;
            auto port = std::make_unique<MemoryPort>(clock);
            if (behind[n - 1] != Behind::Silence) {
                Attachment how = behind[n - 1] == Behind::Cable      ? Attachment::Cable
                                 : behind[n - 1] == Behind::Infrared ? Attachment::Infrared
                                                                     : Attachment::Legacy;
                devices.push_back(std::make_unique<aedsim::SimulatedAed>(*port, how));
            }
            ports["COM" + std::to_string(n)] = std::move(port);
        }
    }
    // Index 0 of m_portStatus is skipped, so the result lists COM1 to COM4 in order.
    std::vector<int> Statuses() const { return {comm.m_portStatus[1], comm.m_portStatus[2], comm.m_portStatus[3], comm.m_portStatus[4]}; }

    ManualClock clock;
    std::map<std::string, std::unique_ptr<MemoryPort>> ports;
    std::vector<std::unique_ptr<aedsim::SimulatedAed>> devices;
    qvtest::FakeLinkHost host;
    // Members are built in declaration order. Clock and host exist before comm, comm before
    // negotiation, and host before settings. The one ManualClock is shared by the ports and the
    // link.
    CComm comm{host, LinkSettings{}, clock};
    // Captures this, so the exchange works only while the fixture lives.
    BaudNegotiation negotiation{[this] { return ExchangeDeviceId(comm); }};
    FakePortSettings settings{host};
    std::vector<std::string> opened;
    qvtest::TempDir dir;
};

using Pairs = std::vector<std::pair<int, int>>;

TEST_F(PortDetection, AnAedOnCom3) {
    Setup({Behind::Nothing, Behind::Silence, Behind::Cable, Behind::Cable});
    // Set before the run so that the check below shows detection clears it.
    comm.m_bQuiet = 1;
    RunPortDetection(comm, settings, true);
    // COM4 holds an AED but is never opened. The search stops at COM3, the first detection, and
    // leaves later ports PORT_NOT_SET. Port 3 is written with UART type 1 because it opened in
    // this run. The results dialog still shows once, but no port choice is offered.
    EXPECT_EQ(Statuses(), (std::vector<int>{PORT_NOT_AVAILABLE, PORT_AVAILABLE, PORT_AED_DETECTED, PORT_NOT_SET}));
    EXPECT_EQ(opened, (std::vector<std::string>{"COM1", "COM2", "COM3"}));
    EXPECT_EQ(comm.m_nDetectedPort, 3);
    EXPECT_EQ(settings.port, 3);
    EXPECT_EQ(settings.written, (Pairs{{SETTING_PORT, 3}, {SETTING_UART_TYPE, 1}}));
    EXPECT_EQ(settings.results, 1);
    EXPECT_FALSE(settings.portWhenChoosing);
    EXPECT_EQ(comm.m_nBaudRate, 19200u);
    EXPECT_EQ(comm.m_bBaudKnown, 0);  // the next opening negotiates again
    EXPECT_EQ(comm.m_bQuiet, 0);
    EXPECT_FALSE(comm.HasOpenPort());
    // Only the information before the search; the missing COM1 said nothing.
    EXPECT_EQ(host.messageIds, std::vector<unsigned>{MSG_DETECTING_PORT});
}

TEST_F(PortDetection, AnAedOnCom1LeavesTheOthersNotSet) {
    // Statuses of an earlier detection do not survive.
    comm.m_portStatus = {0, 4, 2, 1, 2};
    Setup({Behind::Infrared, Behind::Silence, Behind::Silence, Behind::Silence});
    RunPortDetection(comm, settings, true);
    EXPECT_EQ(Statuses(), (std::vector<int>{PORT_AED_DETECTED, PORT_NOT_SET, PORT_NOT_SET, PORT_NOT_SET}));
    // An infrared AED settles at 115200, against 19200 for the cable AED in the test above.
    EXPECT_EQ(comm.m_nBaudRate, 115200u);
    EXPECT_EQ(settings.written, (Pairs{{SETTING_PORT, 1}, {SETTING_UART_TYPE, 1}}));
}

TEST_F(PortDetection, ALegacyAedCountsAsDetected) {
    Setup({Behind::Nothing, Behind::Legacy, Behind::Nothing, Behind::Nothing});
    RunPortDetection(comm, settings, true);
    EXPECT_EQ(Statuses(), (std::vector<int>{PORT_NOT_AVAILABLE, PORT_AED_DETECTED, PORT_NOT_SET, PORT_NOT_SET}));
    EXPECT_EQ(settings.port, 2);
}

TEST_F(PortDetection, NoAedShowsTheResultsAndOffersTheFirstAvailablePort) {
    // With no AED on any port, both messages show, along with the results. The selection opens on
    // COM2, the first PORT_AVAILABLE port, and m_nDetectedPort stays 0.
    Setup({Behind::Nothing, Behind::Silence, Behind::Nothing, Behind::Silence});
    RunPortDetection(comm, settings, true);
    EXPECT_EQ(Statuses(), (std::vector<int>{PORT_NOT_AVAILABLE, PORT_AVAILABLE, PORT_NOT_AVAILABLE, PORT_AVAILABLE}));
    EXPECT_EQ(host.messageIds, (std::vector<unsigned>{MSG_DETECTING_PORT, MSG_PORT_NOT_DETECTED}));
    EXPECT_EQ(settings.results, 1);
    EXPECT_EQ(settings.portWhenChoosing, 2);
    EXPECT_EQ(comm.m_nDetectedPort, 0);
    // COM2 was opened in this run: UART type 1.
    EXPECT_EQ(settings.written, (Pairs{{SETTING_PORT, 2}, {SETTING_UART_TYPE, 1}}));
}

TEST_F(PortDetection, TheUartTypeSaysWhetherTheChosenPortOpenedInThisRun) {
    struct Case { std::optional<int> choice; int uart; };
    // Only COM4 exists, so the selection always opens there. Choice 3 (a missing port) and choice
    // 7 (beyond COM4) were not opened in this run and get UART type 0. Choice 4, opened in this
    // run, gets 1.
    for (Case c : {Case{3, 0}, Case{7, 0}, Case{4, 1}}) {
        SCOPED_TRACE(c.choice.value_or(0));
        Setup({Behind::Nothing, Behind::Nothing, Behind::Nothing, Behind::Silence});
        // Cleared each pass so that only this pass's two writes are compared.
        settings.written.clear();
        settings.choice = c.choice;
        RunPortDetection(comm, settings, true);
        EXPECT_EQ(settings.portWhenChoosing, 4);
        EXPECT_EQ(settings.written, (Pairs{{SETTING_PORT, *c.choice}, {SETTING_UART_TYPE, c.uart}}));
    }
    // Nothing available at all: the choice starts on COM1.
    ports.clear();
    settings.choice.reset();
    RunPortDetection(comm, settings, true);
    EXPECT_EQ(settings.portWhenChoosing, 1);
}

TEST_F(PortDetection, TheManualChoiceProbesNothing) {
    Setup({Behind::Cable, Behind::Nothing, Behind::Nothing, Behind::Nothing});
    comm.m_bBaudKnown = 1;
    settings.choice = 1;
    // With false, no port is opened, no message or results dialog shows, and the user's port goes
    // straight out with UART type 0. A known baud rate is still forgotten.
    RunPortDetection(comm, settings, false);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(settings.results, 0);
    EXPECT_EQ(settings.written, (Pairs{{SETTING_PORT, 1}, {SETTING_UART_TYPE, 0}}));
    EXPECT_EQ(comm.m_bBaudKnown, 0);
    EXPECT_TRUE(host.messageIds.empty());
}

}  // namespace
