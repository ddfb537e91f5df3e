#pragma once
// The 14-byte identity record: the host sends its own with the identification command, the
// device answers with the host version it requires.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace qorvel::link {

// Marks a valid record; the same value everywhere in the system.
inline constexpr std::uint32_t kIdentityMarker = 0x51564944;  // "DIVQ" little-endian
inline constexpr std::uint16_t kIdentityKind = 2;
inline constexpr std::size_t kIdentityRecordSize = 14;

struct IdentityRecord {
    std::uint32_t marker = kIdentityMarker;
    std::uint16_t kind = kIdentityKind;
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    std::uint32_t reserved = 0;

    std::array<std::uint8_t, kIdentityRecordSize> Encode() const;
    // The record in bytes; empty when the marker is not there.
    static std::optional<IdentityRecord> Decode(std::span<const std::uint8_t> bytes);
};

}  // namespace qorvel::link
