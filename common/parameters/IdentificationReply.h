#pragma once
// Taking a device's 128-byte identification reply into the module: the global document's
// model, serial and code-version texts, and both identity records (the application's and the
// document's), each read by its own rules.
#include "common/parameters/CAedInfo.h"

#include <cstdint>
#include <span>

namespace qorvel::parameters {

class ParameterHost;

void TakeIdentificationReply(ParameterHost& host,
                             std::span<const std::uint8_t, kIdentificationReplySize> reply);

}  // namespace qorvel::parameters
