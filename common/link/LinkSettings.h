#pragma once
// The ways in which the two device modules' links differ.
#include <optional>

#include "common/link/LinkHost.h"

namespace qorvel::link {

// The defaults are the current-generation module's; the earlier-generation module opens without
// a pause (0), waits 1.0 s for an EOT's acknowledgement and 0.5 s for the legacy name, reports
// transfer errors also when quiet, and always sends host version 9.10.
struct LinkSettings {
    // Pause after a port was opened, before it is configured.
    int openSettleMs = 100;
    // How long the sender waits for the acknowledgement of each end-of-transmission.
    double eotAckSeconds = 0.5;
    // How long the legacy name handshake waits for the device's name.
    double legacyReplySeconds = 1.0;
    // Quiet mode also silences the transfer error reports.
    bool quietSilencesCommErrors = true;
    // A host version sent with the identification that never changes; when empty the module's
    // product version is taken before every identification.
    std::optional<ProductVersion> fixedHostVersion;
};

}  // namespace qorvel::link
