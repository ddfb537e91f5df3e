#pragma once
// The AED's five calibration values and the 128-byte block that carries them both ways:
// little-endian 16-bit words, word n at bytes 2n and 2n + 1, the rest zero when sent; in the
// reply to a set the status word stands in bytes 124 to 127 (0: stored).
#include "common/exchange/CommandExchange.h"
#include "common/link/ByteOrder.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace qorvel32 {

inline constexpr std::uint8_t CMD_GET_CALIBRATION = 26;
inline constexpr std::uint8_t CMD_SET_CALIBRATION = 27;

// The values in the order the dialog holds them and the calibration file lists them.
enum CalibrationValue : std::size_t {
    kOperationWeight,     // minutes of operation (battery life)
    kShockChargesWeight,  // shocks and charges (battery life)
    kStandbyDaysWeight,   // standby days (battery life)
    kPhase1Capacitance,   // phase 1 measured capacitance, uF (biphasic circuit)
    kEcgAdcOffset,        // ECG ADC offset (biphasic circuit)
    kCalibrationValueCount,
};
using CalibrationValues = std::array<std::int16_t, kCalibrationValueCount>;

// The block word of each value.
inline constexpr std::array<std::size_t, kCalibrationValueCount> kCalibrationWord{1, 0, 2, 16, 17};
inline constexpr std::size_t kCalibrationStatusAt = 124;

inline qorvel::exchange::Block CalibrationBlock(const CalibrationValues& values) {
    qorvel::exchange::Block block{};
    for (std::size_t i = 0; i < values.size(); ++i)
        qorvel::link::PutLe16(block, 2 * kCalibrationWord[i], static_cast<std::uint16_t>(values[i]));
    return block;
}

inline CalibrationValues CalibrationValuesOf(std::span<const std::uint8_t, 128> block) {
    CalibrationValues values{};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<std::int16_t>(qorvel::link::GetLe16(block, 2 * kCalibrationWord[i]));
    return values;
}

inline std::uint32_t CalibrationStatus(std::span<const std::uint8_t, 128> block) {
    return qorvel::link::GetLe32(block, kCalibrationStatusAt);
}

}  // namespace qorvel32
