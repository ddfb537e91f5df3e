/*
 * Converts the identity record to and from its 14 little-endian bytes: the marker at 0, kind at 4,
 * major at 6, minor at 8 and reserved at 10.
 */
#include "link/IdentityRecord.h"

#include "link/ByteOrder.h"

namespace qorvel::link {

std::array<std::uint8_t, kIdentityRecordSize> IdentityRecord::Encode() const {
    std::array<std::uint8_t, kIdentityRecordSize> out{};
    PutLe32(out, 0, marker);
    PutLe16(out, 4, kind);
    PutLe16(out, 6, major);
    PutLe16(out, 8, minor);
    PutLe32(out, 10, reserved);
    return out;
}

std::optional<IdentityRecord> IdentityRecord::Decode(std::span<const std::uint8_t> bytes) {
    // Bytes beyond the record are ignored; short input or a different marker yields no record.
    if (bytes.size() < kIdentityRecordSize || GetLe32(bytes, 0) != kIdentityMarker) return std::nullopt;
    IdentityRecord r;
    r.marker = GetLe32(bytes, 0);
    r.kind = GetLe16(bytes, 4);
    r.major = GetLe16(bytes, 6);
    r.minor = GetLe16(bytes, 8);
    r.reserved = GetLe32(bytes, 10);
    return r;
}

}  // namespace qorvel::link
