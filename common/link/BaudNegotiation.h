#pragma once
// How the link finds out the way the AED is attached and what it speaks: a directly cabled AED
// raises CTS and answers the identification at 19200 baud; behind the infrared adapter it
// keeps CTS off and answers at 115200 baud; a legacy AED answers a carriage return with its
// name, which the host echoes.
#include "common/link/LinkNegotiation.h"

#include <functional>
#include <memory>

namespace platform::ui {
class Dialog;
}

namespace qorvel::link {

class BaudNegotiation final : public LinkNegotiation {
public:
    // identify runs the module's identification exchange on the open port: 1 when the device
    // answered.
    explicit BaudNegotiation(std::function<int()> identify);

    int GetBaudRate(CComm& comm, std::string_view portName) override;
    int WaitCts(CComm& comm, int milliseconds) override;
    // Switches the port to 115200 baud and tries the identification through the adapter.
    int WaitForIR(CComm& comm);

    // The "Baud Rate Message" window shown while negotiating (none without a window system);
    // tests may replace it.
    using MessageWindowFactory = std::function<std::unique_ptr<platform::ui::Dialog>()>;
    void SetMessageWindowFactory(MessageWindowFactory factory) { messageWindow_ = std::move(factory); }

private:
    int Negotiate(CComm& comm);
    int LegacyHandshake(CComm& comm);

    std::function<int()> identify_;
    MessageWindowFactory messageWindow_;
};

}  // namespace qorvel::link
