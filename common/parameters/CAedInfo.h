#pragma once
// Identity and capabilities of the connected AED, as its identification reply reports them.
// The 60-byte block is a wire format: hosts receive it byte for byte.
#include "common/parameters/IdentityRules.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qorvel::parameters {

inline constexpr std::size_t kAedInfoBlockSize = 60;
inline constexpr std::size_t kIdentificationReplySize = 128;
inline constexpr std::size_t kCapabilityBlockSize = 32;

// Capability codes with a meaning of their own beyond one parameter.
inline constexpr int kCapabilityReadOnly = 319;

class CAedInfo {
public:
    // Offsets within the 60-byte block.
    static constexpr std::size_t kModelTextOffset = 0;      // 8 characters
    static constexpr std::size_t kCodeVersionOffset = 9;    // "xx.yy", no terminator
    static constexpr std::size_t kCapabilityOffset = 14;    // the 32-byte capability block
    // Offsets within the capability block.
    static constexpr std::size_t kTableVersion = 0;
    static constexpr std::size_t kCapMarker = 1;            // "CAP"
    static constexpr std::size_t kOptionA = 10;
    static constexpr std::size_t kMask1 = 12;
    static constexpr std::size_t kMask2 = 16;
    static constexpr std::size_t kSvtNotAvailable = 20;
    static constexpr std::size_t kOptionB = 22;

    static constexpr std::uint32_t kDefaultMask1 = 0xC4000007;
    static constexpr std::uint32_t kDefaultMask2 = 0x80039D0F;  // read-only
    static constexpr std::uint32_t kCode321Mask1 = 0xC4000007;
    static constexpr std::uint32_t kCode321Mask2 = 0x00039D0F;

    // An empty record that reads identities and decides compatibility by the standard rules
    // (the current generation's), or by a module's own.
    CAedInfo() : CAedInfo(StandardRules()) {}
    explicit CAedInfo(const IdentityRules& rules) : rules_(&rules) {}
    virtual ~CAedInfo() = default;
    CAedInfo(const CAedInfo&) = default;
    // Copies the identity (serial text, model number, block); the rules stay this record's.
    CAedInfo& operator=(const CAedInfo& other);

    // Option A set and a capability-table version of 2 or more: AED_ACCEPTED; the code-321
    // firmware (upper-case letter) gets the fixed masks.
    static const IdentityRules& StandardRules();

    // Back to "no device identified": empty texts and a zeroed block.
    void Reset();

    // Fills the record from the device's 128-byte identification reply.
    void ParseIdentity(std::span<const std::uint8_t, kIdentificationReplySize> reply);

    // Whether the device supports the parameter or choice that the capability code names.
    bool IsFeatureSupported(int code) const;
    // The rules' answer for a device the module serves, else AED_REFUSED.
    std::uint16_t CheckCompatibility() const;

    bool HasOptionA() const;  // CPR prompts every 30 seconds
    bool HasOptionB() const;  // CPR configuration bits
    // 0 below capability-table version 4, else the device's raw flag byte.
    std::uint8_t AllowsSvtNotAvailable() const;
    // "A" or "G" (or, where the rules allow, "a" or "g") followed by a number equal to 321.
    static bool IsCodeVersion321(std::string_view code, bool anyCase = false);

    // Default masks: until a device is identified it counts as read-only.
    void SetDefaultMasks() { SetMasks(kDefaultMask1, kDefaultMask2); }
    void SetCode321Masks() { SetMasks(kCode321Mask1, kCode321Mask2); }

    // The 60-byte identity block exactly as hosts receive it.
    std::span<const std::uint8_t, kAedInfoBlockSize> Block() const { return block_; }
    std::span<std::uint8_t, kAedInfoBlockSize> MutableBlock() { return block_; }

    const std::string& SerialNumber() const { return serial_; }
    std::int32_t ModelNumber() const { return model_; }
    std::uint8_t TableVersion() const { return Cap(kTableVersion); }
    std::uint32_t Mask1() const { return CapU32(kMask1); }
    std::uint32_t Mask2() const { return CapU32(kMask2); }

private:
    std::uint8_t Cap(std::size_t offset) const { return block_[kCapabilityOffset + offset]; }
    std::uint32_t CapU32(std::size_t offset) const;
    void SetMasks(std::uint32_t mask1, std::uint32_t mask2);

    const IdentityRules* rules_;
    std::string serial_;
    std::int32_t model_ = 0;
    std::array<std::uint8_t, kAedInfoBlockSize> block_{};
};

}  // namespace qorvel::parameters
