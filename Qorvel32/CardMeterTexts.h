#pragma once
// The progress meter's texts while the PC card is read or erased; the module words them inline.
#include <string_view>

namespace qorvel32 {

inline constexpr std::string_view kCardMeterCaption = "Pcmcia Progress";
inline constexpr std::string_view kReadingUtilityBlock = "Reading Utility Block...";
inline constexpr std::string_view kReceivedUtilityBlock = "Received Utility Block.";
inline constexpr std::string_view kClearingCard = "Clearing PCMCIA card...";
inline constexpr std::string_view kCreatingParameterCard = "Creating Parameter Card...";

}  // namespace qorvel32
