#pragma once
// The 32-bit words of the battery-setting command, the same in both modules and known to the
// device: every test and life mode has a word whose high half is the reserved marker, the normal
// mode has a number of its own, and "Reset 3 Year" sends zero. Any other word is a lot number,
// which is why lot numbers with the marker's high half are refused.
#include <cstdint>

namespace qorvel::factory::battery_word {

inline constexpr std::uint32_t kReservedMarker = 0x5BA7u;  // the high 16 bits
inline constexpr std::uint32_t Reserved(std::uint32_t low) { return kReservedMarker << 16 | low; }

inline constexpr std::uint32_t kReset3Year = 0;
inline constexpr std::uint32_t kReset1Year = Reserved(0x0101);
inline constexpr std::uint32_t kResetThirdType = Reserved(0x0102);
inline constexpr std::uint32_t kBurnIn = Reserved(0x0201);
inline constexpr std::uint32_t kManufacturingBurnIn = Reserved(0x0202);
inline constexpr std::uint32_t kMbat = Reserved(0x0301);
inline constexpr std::uint32_t kFixtureTest = Reserved(0x0302);
inline constexpr std::uint32_t kMonthlySelfTest30Min = Reserved(0x0401);
inline constexpr std::uint32_t kSelfTest30Sec = Reserved(0x0402);
inline constexpr std::uint32_t kFactoryTest = Reserved(0x0501);
inline constexpr std::uint32_t kMfgSelfTest30Sec = Reserved(0x0502);
// The normal mode; its high half is not the marker.
inline constexpr std::uint32_t kNormal = 0x4E4F524Du;

// The device's answers in bytes 124-127 of the reply data; only these exact values count.
inline constexpr std::uint32_t kFlashWriteError = 0x80000000u;
inline constexpr std::uint32_t kBadDataError = 0x20000000u;

}  // namespace qorvel::factory::battery_word
