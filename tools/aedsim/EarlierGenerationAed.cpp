#include "tools/aedsim/EarlierGenerationAed.h"

#include "tools/aedsim/Bytes.h"

namespace aedsim {
namespace {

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
    PutLe16(r, 0, 300);     // second shock energy
    PutLe16(r, 2, 99);      // maximum shocks per rescue
    PutLe16(r, 4, kYes);    // same energy after conversion
    PutLe16(r, 6, kYes);    // daylight saving
    PutLe16(r, 8, kYes);    // electrode test
    PutLe16(r, 10, kYes);   // voice recording
    PutText(r, 12, aed.model);
    PutText(r, 20, aed.serial);
    PutLe16(r, 28, 1);      // continue-CPR prompt: voice
    PutLe16(r, 32, 120);    // CPR time
    PutLe16(r, 34, 0);      // energy protocol
    PutLe16(r, 36, 160);    // VF/VT rate
    PutLe16(r, 38, 330);    // SVT: no therapy
    PutLe16(r, 40, kYes);   // ECG monitoring during CPR
    PutLe32(r, 48, 40);     // LCD contrast
    PutLe16(r, 88, 0xFFFF); // manual button on, with the word's high byte set
    PutLe16(r, 90, 3);      // parameter version, the firmware's own
    aed.firmwareWordAt = 90;
    PutLe16(r, 96, 2);      // initial prompt
    PutLe16(r, 100, 3);     // self-test time
    PutLe16(r, 102, 2);     // remain in manual mode
    PutLe16(r, 104, 6);     // normal prompt volume
    return aed;
}

}  // namespace aedsim
