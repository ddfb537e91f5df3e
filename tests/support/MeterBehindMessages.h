#pragma once
// Whether a progress meter was still up behind each message box: a message that names a lost
// device must not leave the meter of the exchange it ended on the screen.
#include "common/link/CComm.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/MeterWatch.h"

#include <string>
#include <vector>

namespace qvtest {

// The message of a device that went away in the middle of an exchange (the error's own text
// follows it).
inline constexpr const char* kDeviceLostText = "Error Code 32\n\nCommunications could not be established with the AED.";

// While it lives, each box shown notes whether the link's meter was up (its flag or its window),
// then goes on to the handler that was set before.
class MeterBehindMessages {
public:
    explicit MeterBehindMessages(const qorvel::link::CComm& comm)
        : previous_(platform::ui::SetMessageBoxHandler(nullptr)) {
        platform::ui::SetMessageBoxHandler([this, &comm](const std::string& text, const std::string& caption,
                                                         unsigned style) {
            upAtMessage.push_back(comm.m_bMeterShown != 0 || VisibleWindowTitled("Communications Progress"));
            return previous_(text, caption, style);
        });
    }
    ~MeterBehindMessages() { platform::ui::SetMessageBoxHandler(previous_); }
    MeterBehindMessages(const MeterBehindMessages&) = delete;
    MeterBehindMessages& operator=(const MeterBehindMessages&) = delete;

    std::vector<bool> upAtMessage;

private:
    platform::ui::MessageBoxHandler previous_;
};

}  // namespace qvtest
