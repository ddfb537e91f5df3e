#pragma once
// The PC card's data file: "KTV_DATA.ATA" in the root of the card's drive, read and written in
// 512-byte sectors. Its first byte is the card type; the utility block is its first eight
// sectors, and a parameter card carries the device record right behind its type byte.
#include "common/parameters/OpParms.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace qorvel32 {

inline constexpr std::string_view kCardFileName = "KTV_DATA.ATA";
inline constexpr std::size_t kCardSectorSize = 512;

// Card types: what a card may be used for.
enum CardType : std::uint8_t {
    kCardTypeErasable = 16,         // may be erased; gives and takes no parameters
    kCardTypeParameters = 18,       // may be erased, gives and takes parameters
    kCardTypeParametersKept = 19,   // gives and takes parameters, may not be erased
};
inline constexpr bool CardMayBeErased(std::uint8_t type) {
    return type == kCardTypeErasable || type == kCardTypeParameters;
}
inline constexpr bool CardCarriesParameters(std::uint8_t type) {
    return type == kCardTypeParameters || type == kCardTypeParametersKept;
}

// Sectors 0 to 7 of the file; byte 0 is the card type, the rest is not interpreted.
inline constexpr std::size_t kUtilityBlockSectors = 8;
using CardUtilityBlock = std::array<std::uint8_t, kUtilityBlockSectors * kCardSectorSize>;

// Sector 0 of a parameter card as the set writes it over the file: the type 18, the device
// record from byte 1, and zeros behind it to the sector's end. The record carries neither model
// nor serial number (the factory's identity goes to no card) nor parameter version, which only a
// device reports.
struct CardParameterImage {
    static constexpr std::size_t kRecordOffset = 1;
    std::array<std::uint8_t, kCardSectorSize> bytes{};

    CardParameterImage() { bytes[0] = kCardTypeParameters; }
    std::span<std::uint8_t, qorvel::parameters::kOpParmsSize> Record() {
        return std::span(bytes).subspan<kRecordOffset, qorvel::parameters::kOpParmsSize>();
    }
};

}  // namespace qorvel32
