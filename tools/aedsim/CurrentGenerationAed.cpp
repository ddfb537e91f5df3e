#include "tools/aedsim/CurrentGenerationAed.h"

#include "tools/aedsim/Bytes.h"

namespace aedsim {
namespace {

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
    PutLe32(aed.capability, 12, 0xFF07031F);
    PutLe32(aed.capability, 16, 0x1F0FDF0F);

    Block& r = aed.parameters;
    PutLe16(r, 0, 300);    // second shock energy
    PutLe16(r, 2, 99);     // maximum shocks per rescue
    PutLe16(r, 4, kYes);   // same energy after conversion
    PutLe16(r, 6, kYes);   // daylight saving
    PutLe16(r, 8, kYes);   // electrode test
    PutText(r, 12, aed.model);
    PutText(r, 20, aed.serial);
    PutLe16(r, 28, 1);     // CPR prompt: continue CPR
    PutLe16(r, 32, 120);   // CPR time
    PutLe16(r, 36, 160);   // VF/VT rate
    PutLe16(r, 38, 330);   // SVT: no therapy
    PutLe32(r, 48, 40);    // LCD contrast
    PutLe16(r, 88, 0xFFFF);  // manual button on; the device sets the word's high byte
    PutLe16(r, 90, 3);     // parameter version
    PutLe16(r, 96, 2);     // startup prompt: call emergency services
    PutLe16(r, 102, 2);    // remain in manual mode
    PutLe16(r, 104, 6);    // normal prompt volume
    return aed;
}

}  // namespace aedsim
