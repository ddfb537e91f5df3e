#pragma once
// What the battery-settings dialog of a module offers: its modes and their words, its battery
// types, the lot-number edit and the texts it shows.
#include <cstdint>
#include <span>
#include <string_view>

namespace qorvel::factory {

struct BatteryMode {
    std::string_view name{};
    std::uint32_t word = 0;
    // Sending this mode also makes its word the dialog's lot number.
    bool alsoLotNumber = false;
};

struct BatteryType {
    std::string_view name{};  // caption of its radio button
    int modeSentFirst = 0;  // the mode that tells the battery its type before a lot number
};

struct BatterySettingTable {
    // In the order of the mode list; the index is the mode number.
    std::span<const BatteryMode> modes{};
    int startMode = 0;
    std::span<const BatteryType> types{};
    // The type the dialog starts with, which also stands for any type outside the table.
    int startType = 0;
    // Characters the lot-number edit takes (0: no limit), and whether it takes digits only.
    int lotNumberLimit = 0;
    bool lotNumberDigitsOnly = false;
    // Texts shown as plain message boxes.
    std::string_view reservedLotNumber{};
    std::string_view zeroLotNumber{};
    std::string_view nonspecifiedRequest{};
    std::string_view flashWriteError{};
    std::string_view badDataError{};
};

}  // namespace qorvel::factory
