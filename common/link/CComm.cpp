#include "common/link/CComm.h"

#include "common/link/CMeterDlg.h"
#include "common/link/LinkNegotiation.h"
#include "common/link/LinkStrings.h"
#include "platform/serial/PortName.h"
#include "platform/serial/TermiosPort.h"
#include "platform/ui/GuiApplication.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace qorvel::link {
namespace {

using platform::serial::LineSettings;
using platform::serial::Parity;

// The port's read and write time-outs, in milliseconds.
constexpr std::uint32_t kPortTimeoutMs = 30;
// While the meter is up its events are dispatched at least this often (milliseconds).
constexpr double kDispatchIntervalMs = 100;

std::unique_ptr<platform::serial::Port> OpenSystemPort(std::string_view name, int& error) {
    auto path = platform::serial::ResolvePortName(name);
    if (!path) {
        error = ENOENT;
        return nullptr;
    }
    return platform::serial::TermiosPort::Open(*path, error);
}

}  // namespace

std::string PortNameForNumber(int portNumber) {
    return "COM" + std::to_string(portNumber >= 2 && portNumber <= 8 ? portNumber : 1);
}

CComm::CComm(LinkHost& host, LinkSettings settings, platform::time::Clock& clock)
    : host_(host), settings_(settings), clock_(clock), opener_(OpenSystemPort),
      meterFactory_(CMeterDlg::Open) {
    if (settings_.fixedHostVersion) {
        m_hostIdentity = qorvel::parameters::identity_record::Make(settings_.fixedHostVersion->major,
                                                         settings_.fixedHostVersion->minor);
    }
}

CComm::~CComm() = default;

// ---------------------------------------------------------------- life cycle

int CComm::EstablishComm(int resetBaud) {
    if (resetBaud) m_bBaudKnown = 0;
    const std::string name = PortNameForNumber(host_.PortNumber());
    m_nOpenResult = CommOpen(name);
    if (!m_nOpenResult) {
        m_nLinkState = LINK_OPEN_FAILED;
        LogFailure("$eCommOpen Failed, EstablishComm");
        return 0;
    }
    m_nLinkState = LINK_OPENING;
    int ok = m_bBaudKnown ? SetBaudRate(name) : GetBaudRate(name);
    // A device that the user cancelled on its way is no link, whatever the negotiation came to.
    if (!ok || cancelled_) {
        m_nLinkState = LINK_BAUD_FAILED;
        LogFailure("$eGet/Set BaudRate Failed, EstablishComm");
        EndComm();
        return 0;
    }
    m_nLinkState = LINK_ESTABLISHED;
    return 1;
}

int CComm::EndComm() {
    int result = 1;
    switch (m_nLinkState) {
    case LINK_IDLE:
        return 1;
    case LINK_ESTABLISHED: {
        if (!portFailed_) SetRts(0);  // a port that went away has no lines left to drop
        // A port whose loss was shown has said all there is: its close adds nothing.
        const bool lossReported = portLossReported_;
        if (!ClosePort()) {
            if (!lossReported) host_.ShowMessage(MSG_END_COMM_FAILED, 0, 0);
            result = 0;
        }
        break;
    }
    case LINK_OPENING:
    case LINK_BAUD_FAILED:
        ClosePort();
        break;
    default:
        break;
    }
    m_nLinkState = LINK_IDLE;
    return result;
}

int CComm::SetBaudRate(std::string_view /*portName*/) {
    if (m_nBaudRate != 19200 && m_nBaudRate != 115200) m_nBaudRate = 9600;
    LineSettings line;
    if (!OnGetCommState(line)) {
        if (!portFailed_) host_.ShowMessage(MSG_GET_STATE_FAILED, 0, 0);  // a lost port said so
        return 0;
    }
    line.baudRate = m_nBaudRate;
    line.dataBits = 8;
    line.parity = Parity::None;
    line.stopBits = 1;
    int set = OnSetCommState(line);
    SetRts(1);
    if (!set) {
        if (!portFailed_) host_.ShowMessage(MSG_SET_STATE_FAILED, 0, 0);
        return 0;
    }
    if (!OnSetCommTimeouts()) {
        if (!portFailed_) host_.ShowMessage(MSG_SET_TIMEOUTS_FAILED, 0, 0);
        return 0;
    }
    DelayMs(100);
    PurgePort(platform::serial::PURGE_TXCLEAR | platform::serial::PURGE_RXCLEAR);
    return 1;
}

bool CComm::OpenPortByNumber() {
    m_nOpenResult = CommOpen("COM" + std::to_string(host_.PortNumber()));
    return m_nOpenResult == 1;
}

int CComm::GetBaudRate(std::string_view portName) {
    if (!negotiation_) {
        LogFailure("$eNo negotiation, GetBaudRate");
        return 0;
    }
    return negotiation_->GetBaudRate(*this, portName);
}

int CComm::WaitCts(int milliseconds) {
    return negotiation_ ? negotiation_->WaitCts(*this, milliseconds) : 1;
}

// ---------------------------------------------------------------- port primitives

std::string CComm::ErrorTail(int error) const {
    // The number alone tells a user little: the system's own text says what is wrong, e.g. no
    // access to the device, or another program holding it.
    std::string tail = "\n";
    tail += std::strerror(error);
    tail += host_.FormatErrorWithCode(error);
    return tail;
}

void CComm::ReportPortFailure(unsigned id, int error, bool lost) {
    lastPortError_ = error;
    // A port that went away fails every call after the first: that one says why, once.
    if (portFailed_) return;
    if (lost || (port_ && port_->HungUp())) {
        MarkPortFailed(!m_bQuiet);
        // The loss ends the exchange: its meter goes first, so that none stays behind the message.
        CloseMeter();
    }
    if (m_bQuiet) return;
    const std::string text = host_.LoadText(id) + ErrorTail(error);
    if (portFailed_) {
        lossMessage_ = text;
        lossShownSilently_ = host_.IsSilent();
    }
    host_.ShowMessageText(text, 0, 0);
}

void CComm::TellLossNobodyRead() {
    if (!lossShownSilently_ || host_.IsSilent()) return;
    lossShownSilently_ = false;
    host_.ShowMessageText(lossMessage_, 0, 0);
}

void CComm::NoteHungUp(int error) {
    lastPortError_ = error;
    if (portFailed_ || !port_ || !port_->HungUp()) return;
    ReportPortFailure(MSG_TRANSFER_FAILED, error);
}

void CComm::MarkPortFailed(bool reported) {
    portFailed_ = true;
    portLossReported_ = reported;
}

int CComm::CommOpen(std::string_view portName) {
    port_.reset();  // one port at a time
    portFailed_ = false;
    portLossReported_ = false;
    lossShownSilently_ = false;
    cancelled_ = false;  // a new exchange
    int error = 0;
    port_ = opener_(portName, error);
    if (!port_) {
        if (!m_bQuiet) {
            host_.ShowMessageText(
                platform::serial::PortNameWithDevice(portName) + ": " + host_.LoadText(MSG_INVALID_HANDLE) +
                    ErrorTail(error),
                0, 0);
        }
        return 0;
    }
    HoldUserInput();
    // The driver's queues are larger than the 1034 bytes the link asks for: nothing to set up.
    DelayMs(settings_.openSettleMs);
    return 1;
}

int CComm::ClosePort() {
    if (!port_) return 1;
    bool ok = port_->Close();
    if (!ok) ReportPortFailure(MSG_SET_STATE_FAILED, port_->LastError());
    port_.reset();
    portFailed_ = false;
    ReleaseUserInputWhenIdle();
    return ok ? 1 : 0;
}

int CComm::OnGetCommState(LineSettings& settings) {
    if (port_ && port_->GetState(settings)) return 1;
    ReportPortFailure(MSG_GET_STATE_FAILED, port_ ? port_->LastError() : EBADF);
    return 0;
}

int CComm::OnSetCommState(const LineSettings& settings) {
    if (port_ && port_->SetState(settings)) return 1;
    ReportPortFailure(MSG_SET_STATE_FAILED, port_ ? port_->LastError() : EBADF);
    return 0;
}

int CComm::OnSetCommTimeouts() {
    platform::serial::Timeouts t{kPortTimeoutMs, kPortTimeoutMs, kPortTimeoutMs, kPortTimeoutMs,
                                 kPortTimeoutMs};
    if (port_ && port_->SetTimeouts(t)) return 1;
    ReportPortFailure(MSG_SET_TIMEOUTS_FAILED, port_ ? port_->LastError() : EBADF);
    return 0;
}

void CComm::SetRts(std::uint16_t on) {
    LineSettings line;
    if (!OnGetCommState(line)) return;
    line.rtsEnabled = on != 0;
    OnSetCommState(line);
}

int CComm::IsCtsOn() {
    if (!port_ || portFailed_) return 0;
    bool on = false;
    if (port_->GetCts(on)) return on ? 1 : 0;
    NoteHungUp(port_->LastError());
    return 0;
}

int CComm::PurgePort(unsigned flags) {
    if (!port_ || portFailed_) return 0;
    if (port_->Purge(flags)) return 1;
    NoteHungUp(port_->LastError());
    return 0;
}

int CComm::ReadPort(std::span<std::uint8_t> buffer, std::size_t& got) {
    got = 0;
    if (!port_ || portFailed_) return 0;
    if (port_->Read(buffer, got)) return 1;
    // A quiet line is a short count, not a failure: a read fails only when the port itself went
    // away (an adapter unplugged). Say so once; no later read of this opening can succeed.
    ReportPortFailure(MSG_TRANSFER_FAILED, port_->LastError(), true);
    return 0;
}

int CComm::WritePort(std::span<const std::uint8_t> bytes, std::size_t& written) {
    written = 0;
    if (!port_ || portFailed_) return 0;
    if (host_.IsIrMode()) DelayMs(12);  // the infrared adapter needs a gap before each write
    if (port_->Write(bytes, written)) return 1;
    NoteHungUp(port_->LastError());
    return 0;
}

int CComm::WriteByte(std::uint8_t byte) {
    std::size_t written = 0;
    WritePort(std::span(&byte, 1), written);
    return written == 1 ? 1 : 0;
}

int CComm::ReadByte(std::uint8_t& byte, double seconds) {
    byte = 0;
    const auto start = clock_.Now();
    const double limitMs = seconds * 1000.0;
    // An exchange the user cancelled awaits nothing more.
    while (!cancelled_ && platform::time::MillisecondsBetween(start, clock_.Now()) < limitMs) {
        std::uint8_t b = 0;
        std::size_t got = 0;
        if (!ReadPort(std::span(&b, 1), got)) break;  // the port failed: waiting cannot help
        if (got == 1) {
            byte = b;
            return 1;
        }
        DispatchWhileWaiting();
    }
    return 0;
}

int CComm::ReadBytes(double seconds, std::span<std::uint8_t> buffer, std::size_t& got) {
    got = 0;
    const auto start = clock_.Now();
    const double limitMs = seconds * 1000.0;
    for (;;) {
        double left = limitMs - platform::time::MillisecondsBetween(start, clock_.Now());
        if (got >= buffer.size() || left <= 0 || cancelled_) break;
        // A read of k bytes may block for 30 x k + 30 ms when the line is silent: ask for no
        // more than fits into the time that is left, so that the limit holds, and while the
        // meter is up no more than lets the events be dispatched in time.
        const double slice = m_bMeterShown && meter_ ? std::min(left, kDispatchIntervalMs) : left;
        std::size_t fits = slice > 2 * kPortTimeoutMs
                               ? static_cast<std::size_t>((slice - kPortTimeoutMs) / kPortTimeoutMs)
                               : 1;
        std::size_t want = std::clamp<std::size_t>(fits, 1, buffer.size() - got);
        std::size_t n = 0;
        const int ok = ReadPort(buffer.subspan(got, want), n);
        got += n;
        if (!ok) break;
        if (n == 0) DispatchWhileWaiting();
    }
    return got == buffer.size() ? 1 : 0;
}

int CComm::PumpMessages() {
    if (pump_) pump_();
    else platform::ui::PumpMessages();
    closedMeter_.reset();
    // Only a meter that the user closed means cancel; no meter, no cancel.
    return userClosedMeter_ && !m_bMeterShown ? 1 : 0;
}

void CComm::DispatchWhileWaiting() {
    // A quiet read blocks for the port's time-outs at most (some 60 ms for a byte), so the
    // events are dispatched well within the interval; without a meter nobody waits on them.
    if (m_bMeterShown && meter_) PumpMessages();
}

void CComm::LogFailure(std::string_view /*text*/) {}

void CComm::DelayMs(int milliseconds) {
    if (milliseconds <= 0) return;
    clock_.SleepFor(std::chrono::milliseconds(milliseconds));
}

}  // namespace qorvel::link
