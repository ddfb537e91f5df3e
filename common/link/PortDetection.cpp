/*
 * Probes COM1 to COM4 for an AED, opening, negotiating and closing each in turn, and keeps each
 * port's PortStatus in CComm::m_portStatus. The results or the manual choice follow through
 * PortSettingsHost, which then stores the port and UART type.
 */
#include "common/link/PortDetection.h"

#include "common/link/CComm.h"
#include "common/link/LinkSetupStrings.h"
#include "common/link/PortSettingsHost.h"
#include "platform/ui/MessageBox.h"

#include <array>

namespace qorvel::link {
namespace {

// The lowest rate at which a port counts as an AED's.
constexpr std::uint32_t kSlowestRate = 9600;

}  // namespace

void RunPortDetection(CComm& comm, PortSettingsHost& settings, bool automatic) {
    // Indexed by port number, so entry 0 stays unused; in the manual path every entry stays false.
    std::array<bool, kDetectionPortCount + 1> opened{};
    if (automatic) {
        comm.m_nDetectedPort = 0;
        bool found = false;
        std::uint32_t foundRate = 0;
        comm.Host().ShowMessage(MSG_DETECTING_PORT, platform::ui::MB_ICONINFORMATION, 0);
        for (int n = 1; n <= kDetectionPortCount && !found; ++n) {
            comm.m_bBaudKnown = 0;
            settings.SetPort(n);
            opened[n] = comm.OpenPortByNumber();
            if (!opened[n]) {
                comm.m_portStatus[n] = PORT_NOT_AVAILABLE;
                continue;
            }
            comm.m_portStatus[n] = PORT_AVAILABLE;
            // A port counts only when negotiation succeeds above 9600: one that answers at exactly
            // 9600 stays PORT_AVAILABLE and the search goes on.
            if (comm.GetBaudRate(PortNameForNumber(n)) && comm.m_nBaudRate > kSlowestRate) {
                comm.m_nDetectedPort = static_cast<std::uint8_t>(n);
                comm.m_portStatus[n] = PORT_AED_DETECTED;
                found = true;
                foundRate = comm.m_nBaudRate;
                for (int later = n + 1; later <= kDetectionPortCount; ++later)
                    comm.m_portStatus[later] = PORT_NOT_SET;
            }
            // Every probed port is closed before the next one is tried.
            comm.ClosePort();
            comm.EndComm();
        }
        comm.m_bQuiet = 0;
        if (found) {
            settings.SetPort(comm.m_nDetectedPort);
            comm.m_nBaudRate = foundRate;
            settings.RunResultsDlg();
        } else {
            comm.Host().ShowMessage(MSG_PORT_NOT_DETECTED, platform::ui::MB_ICONINFORMATION, 0);
            settings.RunResultsDlg();
            int firstAvailable = 1;
            // Walking down from COM4 leaves the lowest available port: with COM2 and COM4
            // available it is 2, with none it is 1.
            for (int n = kDetectionPortCount; n >= 1; --n)
                if (comm.m_portStatus[n] == PORT_AVAILABLE) firstAvailable = n;
            settings.SetPort(firstAvailable);
            settings.RunComPortDlg();
        }
    } else {
        settings.RunComPortDlg();
    }

    const int port = settings.Port();
    // UART type 1 only when the final port is one this run opened, such as an available COM2
    // chosen after detection; the manual-only path or COM5 to COM8 gives 0.
    const bool openedHere = port >= 1 && port <= kDetectionPortCount && opened[port];
    settings.SetUartType(openedHere ? 1 : 0);
    settings.WriteSetting(SETTING_PORT);
    settings.WriteSetting(SETTING_UART_TYPE);
    comm.m_bBaudKnown = 0;
}

}  // namespace qorvel::link
