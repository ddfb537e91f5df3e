#pragma once
// Identity and capabilities of the connected AED.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace qorvel10 {

inline constexpr std::size_t kAedInfoBlockSize = 60;

class CAedInfo {
public:
    CAedInfo() = default;
    virtual ~CAedInfo() = default;
    CAedInfo(const CAedInfo&) = default;
    CAedInfo& operator=(const CAedInfo&) = default;

    // Back to "no device identified": empty texts and a zeroed block.
    void Reset();

    // The 60-byte identity block exactly as hosts receive it.
    std::span<const std::uint8_t, kAedInfoBlockSize> Block() const { return block_; }
    std::span<std::uint8_t, kAedInfoBlockSize> MutableBlock() { return block_; }

    const std::string& SerialNumber() const { return serial_; }
    std::int32_t ModelNumber() const { return model_; }

private:
    std::string serial_;
    std::int32_t model_ = 0;
    std::array<std::uint8_t, kAedInfoBlockSize> block_{};
};

}  // namespace qorvel10
