#pragma once
// The values of the DataLocation setting: where a set puts the parameters and a get reads them.
#include <cstdint>

namespace qorvel32 {

enum DataLocation : std::uint8_t {
    kLocationInternalMemory = 1,  // the AED's memory, over the serial link
    kLocationAedCardSlot = 2,     // the card in the AED's own slot, over the serial link
    kLocationPcCard = 3,          // a PC card in a socket of the PC
};

// Whether a factory set gives the record's model and serial number to the location: only the
// device's own memory takes them.
inline constexpr bool LocationTakesIdentity(std::uint8_t location) { return location == kLocationInternalMemory; }

}  // namespace qorvel32
