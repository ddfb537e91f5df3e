#pragma once
// The legacy AED speaks no command protocol: it answers a carriage return with its model name,
// which the host echoes back. Shared with the simulator.
#include <string_view>

namespace qorvel::link {

inline constexpr std::string_view kLegacyDeviceName = "QV100";
// The most the host reads of the legacy reply.
inline constexpr std::size_t kLegacyReplyMax = 12;

}  // namespace qorvel::link
