#pragma once
// The values of the DataLocation setting: where a set puts the parameters and a get reads them.
#include <cstdint>

namespace qorvel32 {

enum DataLocation : std::uint8_t {
    kLocationInternalMemory = 1,  // the AED's memory, over the serial link
    kLocationAedCardSlot = 2,     // the card in the AED's own slot, over the serial link
    kLocationPcCard = 3,          // a PC card in a socket of the PC
};

}  // namespace qorvel32
