#include "tools/aedsim/EarlierGenerationAed.h"

#include <algorithm>
#include <string_view>

namespace aedsim {
namespace {

void Put16(Block& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(Block& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void PutText(Block& b, std::size_t at, std::string_view text) {
    std::copy(text.begin(), text.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
}

constexpr std::uint16_t kYes = 255;

}  // namespace

DeviceModel EarlierGenerationAed() {
    DeviceModel aed;
    aed.model = "00034400";
    aed.serial = "00001234";
    aed.codeFamily = "H6";
    aed.codeNumber = "30";
    aed.capability = {1, 'C', 'A', 'P'};
    aed.capabilityAt = DeviceModel::kCapabilityAt37;
    aed.requiredHostVersion.reset();

    // The device's own layout, values the earlier module's limits for this model accept.
    Block& r = aed.parameters;
    Put16(r, 0, 300);     // second shock energy
    Put16(r, 2, 99);      // maximum shocks per rescue
    Put16(r, 4, kYes);    // same energy after conversion
    Put16(r, 6, kYes);    // daylight saving
    Put16(r, 8, kYes);    // electrode test
    Put16(r, 10, kYes);   // voice recording
    PutText(r, 12, aed.model);
    PutText(r, 20, aed.serial);
    Put16(r, 28, 1);      // continue-CPR prompt: voice
    Put16(r, 32, 120);    // CPR time
    Put16(r, 34, 0);      // energy protocol
    Put16(r, 36, 160);    // VF/VT rate
    Put16(r, 38, 330);    // SVT: no therapy
    Put16(r, 40, kYes);   // ECG monitoring during CPR
    Put32(r, 48, 40);     // LCD contrast
    Put16(r, 88, 0xFFFF); // manual button on, with the word's high byte set
    Put16(r, 90, 3);      // parameter version, the firmware's own
    aed.firmwareWordAt = 90;
    Put16(r, 96, 2);      // initial prompt
    Put16(r, 100, 3);     // self-test time
    Put16(r, 102, 2);     // remain in manual mode
    Put16(r, 104, 6);     // normal prompt volume
    return aed;
}

}  // namespace aedsim
