#pragma once
// Finding the AED's port: COM1 to COM4 are opened in turn and negotiated until an AED answers;
// the choice and whether the chosen port was opened (the UART type) go to the settings file.
#include <cstdint>

namespace qorvel::link {

class CComm;
class PortSettingsHost;

// Detection result of one port, as kept in CComm::m_portStatus (index = port number).
enum PortStatus : std::uint8_t {
    PORT_NOT_SET = 0,
    PORT_AVAILABLE = 1,
    PORT_NOT_AVAILABLE = 2,
    PORT_AED_DETECTED = 4,
};

inline constexpr int kDetectionPortCount = 4;

// What follows the selection-method dialog: the automatic detection (with its results and, when
// nothing was found, the manual choice) or the manual choice alone; then the port and the UART
// type are stored and the next link opening negotiates again.
void RunPortDetection(CComm& comm, PortSettingsHost& settings, bool automatic);

}  // namespace qorvel::link
