#pragma once
// The 14-byte identity record that host and device exchange with the identification command:
// marker (32-bit), kind (16-bit, 2), major and minor version (16-bit each), 4 reserved zero bytes.
// All fields little-endian.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace qorvel::parameters {

inline constexpr std::size_t kIdentityRecordSize = 14;
using IdentityRecord = std::array<std::uint8_t, kIdentityRecordSize>;

// Marks a valid record; the same value in every place of the system.
inline constexpr std::uint32_t kIdentityRecordMarker = 0x44495651;  // "QVID" on the wire
inline constexpr std::uint16_t kIdentityRecordKind = 2;

namespace identity_record {
inline constexpr std::size_t kMarker = 0;
inline constexpr std::size_t kKind = 4;
inline constexpr std::size_t kMajor = 6;
inline constexpr std::size_t kMinor = 8;

inline std::uint16_t U16(std::span<const std::uint8_t, kIdentityRecordSize> r, std::size_t at) {
    return static_cast<std::uint16_t>(r[at] | r[at + 1] << 8);
}
inline std::uint32_t Marker(std::span<const std::uint8_t, kIdentityRecordSize> r) {
    return static_cast<std::uint32_t>(U16(r, kMarker)) |
           static_cast<std::uint32_t>(U16(r, kMarker + 2)) << 16;
}
inline bool HasMarker(std::span<const std::uint8_t, kIdentityRecordSize> r) {
    return Marker(r) == kIdentityRecordMarker;
}
inline std::uint16_t Kind(std::span<const std::uint8_t, kIdentityRecordSize> r) { return U16(r, kKind); }
inline std::uint16_t Major(std::span<const std::uint8_t, kIdentityRecordSize> r) { return U16(r, kMajor); }
inline std::uint16_t Minor(std::span<const std::uint8_t, kIdentityRecordSize> r) { return U16(r, kMinor); }

// A valid record of the given kind and version.
inline IdentityRecord Make(std::uint16_t major, std::uint16_t minor,
                           std::uint16_t kind = kIdentityRecordKind) {
    IdentityRecord r{};
    auto put16 = [&r](std::size_t at, std::uint16_t v) {
        r[at] = static_cast<std::uint8_t>(v);
        r[at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    put16(kMarker, static_cast<std::uint16_t>(kIdentityRecordMarker));
    put16(kMarker + 2, static_cast<std::uint16_t>(kIdentityRecordMarker >> 16));
    put16(kKind, kind);
    put16(kMajor, major);
    put16(kMinor, minor);
    return r;
}
}  // namespace identity_record

}  // namespace qorvel::parameters
