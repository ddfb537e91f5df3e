#pragma once
// The baud negotiation that runs inside EstablishComm and the wait for clear-to-send before
// each block: supplied by the module once it has them.
#include <string_view>

namespace qorvel::link {

class CComm;

class LinkNegotiation {
public:
    virtual ~LinkNegotiation() = default;
    // Finds the rate and protocol the device answers with on the open port; 1 on success.
    virtual int GetBaudRate(CComm& comm, std::string_view portName) = 0;
    // Waits for CTS: 0 cancelled, 1 CTS on (or no wait needed), CTS_TIMEOUT.
    virtual int WaitCts(CComm& comm, int milliseconds) = 0;
};

}  // namespace qorvel::link
