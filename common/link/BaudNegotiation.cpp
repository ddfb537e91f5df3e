#include "common/link/BaudNegotiation.h"

#include "common/link/CBaudDlg.h"
#include "common/link/CComm.h"
#include "common/link/LegacyDevice.h"
#include "common/link/LinkSetupStrings.h"
#include "common/link/LinkTypes.h"
#include "platform/ui/GuiApplication.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstring>

namespace qorvel::link {
namespace {

using platform::serial::LineSettings;

constexpr std::uint32_t kCableRate = 19200;
constexpr std::uint32_t kInfraredRate = 115200;
constexpr int kCtsWaitMs = 200;
constexpr std::uint8_t kCarriageReturn = 0x0D;
// CTS is polled at this interval: short against the waits and the meter's dispatch interval,
// long enough not to wake the processor needlessly.
constexpr auto kCtsPoll = std::chrono::milliseconds(10);

std::unique_ptr<platform::ui::Dialog> ShowBaudMessage() {
    if (!platform::ui::DisplayAvailable()) return nullptr;
    auto dialog = std::make_unique<CBaudDlg>();
    if (!dialog->Show()) return nullptr;
    return dialog;
}

// The legacy reply names the device when it begins with the name, in any letter case.
bool NamesLegacyDevice(const char* reply) {
    if (std::strlen(reply) < kLegacyDeviceName.size()) return false;
    for (std::size_t i = 0; i < kLegacyDeviceName.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(reply[i])) !=
            std::tolower(static_cast<unsigned char>(kLegacyDeviceName[i])))
            return false;
    }
    return true;
}

}  // namespace

BaudNegotiation::BaudNegotiation(std::function<int()> identify)
    : identify_(std::move(identify)), messageWindow_(ShowBaudMessage) {}

int BaudNegotiation::WaitCts(CComm& comm, int milliseconds) {
    if (comm.m_nLinkProtocol < PROTOCOL_COMMAND) return 1;
    auto& clock = comm.Clock();
    const auto end = clock.Now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        if (comm.m_bMeterShown && comm.PumpMessages()) return 0;
        const auto now = clock.Now();
        if (now >= end) return CTS_TIMEOUT;
        if (comm.IsCtsOn()) return 1;
        // A port that went away raises nothing any more: the caller ends on its failure.
        if (comm.PortFailed()) return CTS_TIMEOUT;
        // The last poll falls on the wait's end, not after it.
        clock.SleepFor(std::min<platform::time::Duration>(end - now, kCtsPoll));
    }
}

int BaudNegotiation::GetBaudRate(CComm& comm, std::string_view /*portName*/) {
    // The message stays up for the whole negotiation and goes away on every return.
    std::unique_ptr<platform::ui::Dialog> message = messageWindow_ ? messageWindow_() : nullptr;
    return Negotiate(comm);
}

int BaudNegotiation::Negotiate(CComm& comm) {
    comm.m_nBaudRate = kCableRate;
    comm.m_nLinkProtocol = PROTOCOL_COMMAND;

    LineSettings line;
    if (!comm.OnGetCommState(line)) return 0;
    line.baudRate = kCableRate;
    line.dataBits = 8;
    line.parity = platform::serial::Parity::None;
    line.stopBits = 1;
    const int set = comm.OnSetCommState(line);
    comm.SetRts(1);
    if (!set) {
        comm.LogFailure("$eOnSetCommState Failed, GetBaudRate");
        return 0;
    }
    if (!comm.OnSetCommTimeouts()) {
        comm.LogFailure("$eOnSetCommTimeouts Failed, GetBaudRate");
        return 0;
    }

    // A port that went away has said so once: no other road is tried on it and nothing is
    // awaited from it.
    const int cts = WaitCts(comm, kCtsWaitMs);
    // Nor is another road tried on a device whose answer the user cancelled: the cancel ends
    // the link's opening.
    if (comm.PortFailed() || comm.UserCancelled()) return 0;
    if (cts == CTS_TIMEOUT) comm.LogFailure("$eCTS_TIMEOUT,GetBaudRate");
    if (cts != 0) {
        if (cts == CTS_TIMEOUT) {
            comm.m_bProbing = 1;
            const int infrared = WaitForIR(comm);
            comm.m_bProbing = 0;
            if (infrared) {
                comm.LogFailure("$eWaitForIR succeeded,GetBaudRate");
                return 1;  // the rate stays unknown: the next opening probes again
            }
            if (comm.PortFailed() || comm.UserCancelled()) return 0;
        }
        if (identify_ && identify_()) {
            comm.m_nBaudRate = kCableRate;
            comm.m_bBaudKnown = 1;
            return 1;
        }
        if (comm.PortFailed() || comm.UserCancelled()) return 0;
        comm.LogFailure("$eFailed, OnGetAedDevicedId,GetBaudRate");
    }
    return LegacyHandshake(comm);
}

int BaudNegotiation::LegacyHandshake(CComm& comm) {
    comm.m_nLinkProtocol = PROTOCOL_LEGACY_NAME;
    comm.WriteByte(kCarriageReturn);
    // One byte more than is read, so that the reply is always a terminated text.
    std::array<char, xmodem::kBlockSize> reply{};
    std::size_t got = 0;
    comm.ReadBytes(comm.Settings().legacyReplySeconds,
                   std::span(reinterpret_cast<std::uint8_t*>(reply.data()), kLegacyReplyMax), got);
    if (!NamesLegacyDevice(reply.data())) return 0;

    const std::size_t length = std::strlen(reply.data());
    std::size_t written = 0;
    comm.WritePort(std::span(reinterpret_cast<const std::uint8_t*>(reply.data()), length), written);
    if (written != length) {
        comm.Host().ShowMessage(MSG_LEGACY_ECHO_FAILED, 0, 0);
        return 0;
    }
    comm.m_bBaudKnown = 1;
    return 1;
}

int BaudNegotiation::WaitForIR(CComm& comm) {
    const std::uint32_t remembered = comm.m_nBaudRate;
    comm.m_nBaudRate = kInfraredRate;
    // The system's text follows the primitive's message, except for a port that went away: its
    // one message has said it.
    auto showSystemError = [&comm] {
        if (!comm.PortFailed()) comm.Host().ShowLastSystemError(comm.LastPortError());
    };
    LineSettings line;
    if (!comm.OnGetCommState(line)) {
        showSystemError();
        comm.LogFailure("$eOnGetCommState  failed, WaitForIR");
        comm.m_nBaudRate = remembered;
        return 0;
    }
    const LineSettings kept = line;
    line.baudRate = kInfraredRate;
    if (!comm.OnSetCommState(line)) {
        showSystemError();
        comm.LogFailure("$eOnSetCommState failed, WaitForIR");
        comm.m_nBaudRate = remembered;
        return 0;
    }
    comm.Host().SetIrMode(true);
    if (identify_ && identify_()) {
        comm.m_nBaudRate = kInfraredRate;
        return 1;
    }
    if (!comm.PortFailed() && !comm.OnSetCommState(kept)) {
        comm.LogFailure("$eOnSetCommState K8 failed, WaitForIR");
        showSystemError();
    }
    comm.Host().SetIrMode(false);
    comm.m_nBaudRate = remembered;
    return 0;
}

}  // namespace qorvel::link
