#pragma once
// Texts of the link's set-up: the baud negotiation, the identification exchange and the port
// selection; each module joins them into its string table.
#include "platform/text/StringTable.h"

#include <cstddef>

namespace qorvel::link {

enum LinkSetupMessage : unsigned {
    MSG_DETECTING_PORT = 6502,
    MSG_LEGACY_ECHO_FAILED = 8030,
    MSG_PORT_NOT_DETECTED = 8050,
    MSG_COMMAND_FILE_FAILED = 8054,
    MSG_VERSION_FILE_FAILED = 8055,
    TXT_PORT_STATUS_FIRST = 9520,  // + the port's detection status
    TXT_SENDING_COMMAND = 9528,
    TXT_RECEIVING_DEVICE_ID = 9538,
};

extern const platform::StringEntry kLinkSetupStrings[];
extern const std::size_t kLinkSetupStringCount;

}  // namespace qorvel::link
