/*
 * Gathers the shared constants of the device link: its states, protocols, the WaitCts timeout
 * result, XMODEM control bytes and block sizes, and the command codes.
 */
#pragma once
// States, protocols, control bytes and command codes of the device link.
#include <cstdint>

namespace qorvel::link {

enum LinkState : int {
    LINK_IDLE = 0,
    LINK_OPENING = 1,
    LINK_BAUD_FAILED = 2,
    LINK_OPEN_FAILED = 3,
    LINK_ESTABLISHED = 4,
};

enum LinkProtocol : int {
    PROTOCOL_NONE = 0,
    PROTOCOL_LEGACY_NAME = 1,
    PROTOCOL_COMMAND = 2,
};

// Results of WaitCts besides 0 (cancelled) and 1 (CTS on).
inline constexpr int CTS_TIMEOUT = 2;

namespace xmodem {
inline constexpr std::uint8_t SOH = 0x01;
inline constexpr std::uint8_t STX = 0x02;
inline constexpr std::uint8_t EOT = 0x04;
inline constexpr std::uint8_t ACK = 0x06;
inline constexpr std::uint8_t NAK = 0x15;
inline constexpr std::uint8_t CAN = 0x18;
inline constexpr std::size_t kBlockSize = 128;
inline constexpr std::size_t kLongBlockSize = 1024;
// A frame is a 3-byte header, the data and a 2-byte CRC-16: 3 + 128 + 2 = 133 bytes, or 3 + 1024 +
// 2 = 1029 for the long block.
inline constexpr std::size_t kFrameSize = 3 + kBlockSize + 2;
inline constexpr std::size_t kLongFrameSize = 3 + kLongBlockSize + 2;
}  // namespace xmodem

// Byte 0 of a command block.
enum DeviceCommand : std::uint8_t {
    // ExchangeDeviceId sends this code with the host's identity record placed from byte 10 of the
    // block.
    CMD_GET_DEVICE_ID = 0x0C,
    CMD_GET_PARAMETERS = 0x11,
    CMD_SET_PARAMETERS = 0x12,
    CMD_SET_PARAMETERS_FACTORY = 0x13,
    CMD_SET_PARAMETERS_CARD_SLOT = 0x16,
    CMD_SET_PARAMETERS_CARD_SLOT_FACTORY = 0x17,
    CMD_GET_CALIBRATION = 0x1A,
    CMD_SET_CALIBRATION = 0x1B,
    CMD_GET_USER_INFO = 0x2A,
    CMD_SET_USER_INFO = 0x2B,
    CMD_CLEAR_USER_INFO = 0x2C,
    CMD_GET_BATTERY_ID = 0x2D,
    CMD_SET_BATTERY_ID = 0x2E,
    CMD_MBAT_TEST = 0x69,
    CMD_BATTERY_SETTING = 0x80,
};

}  // namespace qorvel::link
