#pragma once
// The simulated AED's identity and memory, and its answers to commands.
#include "common/parameters/IdentityRecord.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace aedsim {

using Block = std::array<std::uint8_t, 128>;

struct Reply {
    Block header{};
    std::vector<Block> data;
};

struct DeviceModel {
    std::string model = "00009300";  // 8 characters
    std::string codeFamily = "AB";   // 2 characters
    std::string codeNumber = "12";   // 2 characters
    std::string serial = "12345678"; // 8 characters
    // The capability block; "CAP" at offsets 1-3.
    std::array<std::uint8_t, 32> capability{4, 'C', 'A', 'P'};
    // The host version the device requires, sent back in the identification header; none: the
    // device has no identity record.
    std::optional<std::array<std::uint16_t, 2>> requiredHostVersion = std::array<std::uint16_t, 2>{10, 5};
    Block parameters{};
    // Bytes 124-127 of the reply to a set-type command.
    std::uint32_t setStatus = 0;
    // The device acknowledges a set but keeps its record, and answers with that.
    bool ignoreSets = false;

    // The 128-byte identification reply: model, code version, serial and capability block.
    Block IdentificationReply() const;
    // The device's answer to a command: the first block's byte 0 is the command code; `blocks`
    // holds every block received.
    Reply Execute(std::span<const Block> blocks);
    // The identity record the host sent with the last identification command.
    std::optional<std::array<std::uint8_t, 14>> lastHostIdentity;
};

// The marker of a valid identity record (the host's value, written out here so that the
// simulator does not take it from the code it tests).
inline constexpr std::uint32_t kIdentityMarker = 0x44495651;

}  // namespace aedsim
