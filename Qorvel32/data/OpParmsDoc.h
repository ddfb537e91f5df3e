#pragma once
// This module's in-document parameter record: its fields packed without gaps in the order of
// the parameter text file's keys, not in device order; little-endian, yes/no fields 255 or 0.
// It lies at the start of the document's 128-byte record store; the conversion to and from the
// device's 128-byte OpParms is a step of the get and set transactions.
#include "common/parameters/OpParms.h"

#include <cstddef>
#include <cstdint>

namespace qorvel32 {

struct OpParmsDoc {
    enum Offset : std::size_t {
        kSecondShockEnergy = 0,
        kMaxShocks = 2,
        kSameEnergyAfterConversion = 4,
        kDaylightSaving = 6,
        kElectrodeTest = 8,
        kVoiceRecording = 10,       // rescue card format: 255 with voice recording, 0 without
        kModelNumber = 12,          // 8 characters, no terminator required
        kSerialNumber = 20,         // 8 characters
        kReserved = 28,             // 4 bytes, always zero: a serial read as text ends there
        kContinueCprPrompt = 32,    // 0 no sound, 1 voice prompt, 2 beep
        kAsystolePrompt = 34,
        kCprTime = 36,
        kRecordSize = 38,           // carried only through the parameter text file
        kRecordVersion = 40,        // carried only through the parameter text file
        kLcdContrast = 42,          // 32-bit
        kWhiteScreen = 46,          // 32-bit
        kPad = 50,                  // 8 characters, carried only through the parameter text file
        kManualButton = 58,
        kEcgMonitoringDuringCpr = 60,
        kEnergyProtocol = 62,
        kVfVtRate = 64,
        kSvtRate = 66,
        kDummyByte = 68,            // 8-bit: the fields after it are not aligned
        kCheckBreathingPrompt = 69,
        kConfigWord1 = 71,
        kConfigWord2 = 73,
        kSelfTestTime = 75,
        kCprPromptSet = 77,
        kInitialPrompt = 79,        // initial prompt on lid opening
        kRemainInManualMode = 81,   // 2 = yes, 1 = no
        kPromptSoundLevel = 83,     // 6 normal, 3 low
        kParameterVersion = 85,     // reported by the device, never written to it
    };
    static constexpr std::size_t kSize = 87;
    // The white screen field holds this when on, 0 when off.
    static constexpr std::uint32_t kWhiteScreenOn = 0xFFFFFFFF;
};

// The shared document reads the model and serial texts where the device record has them.
static_assert(std::size_t{OpParmsDoc::kModelNumber} == qorvel::parameters::OpParms::kModelField);
static_assert(std::size_t{OpParmsDoc::kSerialNumber} == qorvel::parameters::OpParms::kSerialField);
static_assert(OpParmsDoc::kSize <= qorvel::parameters::kOpParmsSize);

}  // namespace qorvel32
