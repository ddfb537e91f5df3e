#include "tools/aedsim/CurrentGenerationAed.h"

#include <algorithm>
#include <string_view>

namespace aedsim {
namespace {

void Put16(Block& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::span<std::uint8_t> b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void PutText(Block& b, std::size_t at, std::string_view text) {
    std::copy(text.begin(), text.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
}

constexpr std::uint16_t kYes = 255;

}  // namespace

DeviceModel CurrentGenerationAed() {
    DeviceModel aed;
    aed.model = "00034410";
    aed.serial = "12345678";
    aed.codeFamily = "AB";
    aed.codeNumber = "12";

    // Capability table version 4, CPR prompts every 30 seconds (option A), CPR configuration
    // bits (option B), "Not Available" allowed for SVT, and every parameter of both masks.
    aed.capability = {4, 'C', 'A', 'P'};
    aed.capability[10] = 1;
    aed.capability[20] = 1;
    aed.capability[22] = 1;
    Put32(aed.capability, 12, 0xFF07031F);
    Put32(aed.capability, 16, 0x1F0FDF0F);

    Block& r = aed.parameters;
    Put16(r, 0, 300);    // second shock energy
    Put16(r, 2, 99);     // maximum shocks per rescue
    Put16(r, 4, kYes);   // same energy after conversion
    Put16(r, 6, kYes);   // daylight saving
    Put16(r, 8, kYes);   // electrode test
    PutText(r, 12, aed.model);
    PutText(r, 20, aed.serial);
    Put16(r, 28, 1);     // CPR prompt: continue CPR
    Put16(r, 32, 120);   // CPR time
    Put16(r, 36, 160);   // VF/VT rate
    Put16(r, 38, 330);   // SVT: no therapy
    Put32(r, 48, 40);    // LCD contrast
    Put16(r, 88, 0xFFFF);  // manual button on; the device sets the word's high byte
    Put16(r, 90, 3);     // parameter version
    Put16(r, 96, 2);     // startup prompt: call emergency services
    Put16(r, 102, 2);    // remain in manual mode
    Put16(r, 104, 6);    // normal prompt volume
    return aed;
}

}  // namespace aedsim
