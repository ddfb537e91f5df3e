#pragma once
// The simulated AED's identity and memory, and its answers to commands.
#include "common/parameters/IdentityRecord.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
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
    // The capability block; "CAP" at offsets 1-3. Byte 0 is the capability-table version, byte 10
    // option A.
    std::array<std::uint8_t, 32> capability{4, 'C', 'A', 'P'};
    // Where the identification reply carries it: offset 56 (the current generation), 37 (the
    // earlier one), or nowhere (early devices send none).
    std::optional<std::size_t> capabilityAt = kCapabilityAt56;
    // The host version the device requires, sent back in the identification header; none: the
    // device has no identity record.
    std::optional<std::array<std::uint16_t, 2>> requiredHostVersion = std::array<std::uint16_t, 2>{10, 5};
    Block parameters{};
    // The card in the AED's own slot (earlier generation): sets 22 and 23 write it as 0x12 and
    // 0x13 write the memory; a get reads only the memory.
    Block cardSlot{};
    // Bytes 124-127 of the reply to a set-type command.
    std::uint32_t setStatus = 0;
    // The device acknowledges a set but keeps its record, and answers with that.
    bool ignoreSets = false;
    // A 16-bit word of the record that is the firmware's own and that no set changes (the
    // earlier generation's parameter version, which its host never writes).
    std::optional<std::size_t> firmwareWordAt;
    // Changes the reply to a set after the record was stored: a device that reports other
    // bytes than it keeps (tests of what the host takes from the reply).
    std::function<void(Block&)> editSetReply;

    // User information (commands 42 to 44): the stored area, erased to 255.
    Block userInfo = ErasedArea();
    std::uint32_t userInfoStatus = 0;  // bytes 124-127 of the reply to a set; not 0: nothing stored
    bool keepUserInfoOnClear = false;  // a clear leaves the text in place
    // Battery pack identifier (45, 46).
    std::uint32_t batteryId = 0;
    std::uint8_t batteryIdStatus = 0;                      // byte 127 of the reply to a set; not 0: nothing stored
    std::optional<std::uint32_t> batteryIdStoredInstead;  // a set stores this identifier instead
    // Battery setting (0x80): the battery's mode word and lot number, every word received, and
    // bytes 124-127 of the reply.
    std::uint32_t batteryMode = kNormalBatteryMode;
    std::uint32_t lotNumber = 0;
    std::vector<std::uint32_t> batteryWords;
    std::uint32_t batteryStatus = 0;
    // Test fixture: what the reading commands answer in the reply header, what the writing ones
    // changed, and every MBat and fixture block received.
    std::array<std::uint16_t, 4> readPorts{};
    std::array<std::uint16_t, 7> writePorts{};
    std::array<std::uint16_t, 8> adc{};
    std::array<std::uint16_t, 4> interlock{};
    std::map<std::uint16_t, std::uint16_t> cpuRegisters;
    std::uint16_t lastError = 0;
    std::uint8_t errorStatus = 0;  // byte 127 of the reply to "clear all errors"
    // The answer to a flash sector test (earlier generation), whichever sector was named.
    struct FlashSectorResult {
        std::uint16_t status = 0;
        std::uint32_t start = 0, length = 0, failure = 0;
    } flashSector;
    std::vector<Block> fixtureBlocks;
    // Calibration data (earlier generation, 26 and 27): the device's calibration block (bytes 0
    // to 123 as the last set stored them), bytes 124-127 of the reply to a set (not 0: nothing
    // is stored), and a device that stores each 16-bit word one higher than it was sent.
    Block calibration{};
    std::uint32_t calibrationStatus = 0;
    bool calibrationStoresOther = false;
    // Stores the five values in the order the calibration file lists them: minutes of operation,
    // shocks/charges and standby days (words 1, 0, 2), phase 1 capacitance and ECG ADC offset
    // (words 16, 17).
    void SetCalibrationValues(const std::array<std::int16_t, 5>& values);
    // The code of every command received, in order; each is also told to onCommand (for a log
    // of the program).
    std::vector<std::uint8_t> commands;
    std::function<void(std::uint8_t)> onCommand;
    // Told of the first block of every command received (for a log of the program).
    std::function<void(const Block&)> onCommandBlock;
    // Told of the record in memory after every set that stored one (for the program's record
    // files: the one it keeps for the next run, and a copy of its memory).
    std::function<void(const Block&)> onRecordStored;

    // The 128-byte identification reply: model, code version, serial and capability block.
    Block IdentificationReply() const;
    // The device's answer to a command: the first block's byte 0 is the command code; `blocks`
    // holds every block received.
    Reply Execute(std::span<const Block> blocks);
    // The identity record the host sent with the last identification command.
    std::optional<std::array<std::uint8_t, 14>> lastHostIdentity;
    // Told of every identity record a host sends (for a log of the program).
    std::function<void(const std::array<std::uint8_t, 14>&)> onHostIdentity;

    static constexpr std::size_t kCapabilityAt56 = 56;
    static constexpr std::size_t kCapabilityAt37 = 37;
    static constexpr std::size_t kTableVersionByte = 0;
    static constexpr std::size_t kOptionAByte = 10;

    static Block ErasedArea() {
        Block b;
        b.fill(255);
        return b;
    }
    // The battery words the device knows (the host's values, written out here so that the
    // simulator does not take them from the code it tests): a word whose high half is the
    // marker, the normal mode's number or zero sets a mode; any other word is a lot number.
    static constexpr std::uint32_t kBatteryMarker = 0x5BA7;
    static constexpr std::uint32_t kNormalBatteryMode = 0x4E4F524D;

private:
    // A set with its record block, to a device that does not keep its own.
    bool StoresSet(std::span<const Block> blocks) const { return blocks.size() > 1 && !ignoreSets; }
    // A set of the record into target (the memory or the card slot); outside the factory the
    // target keeps its model and serial number.
    Block ExecuteSet(std::span<const Block> blocks, Block& target, bool factory);
    void ExecuteBattery(std::span<const Block> blocks, Reply& reply);
    void ExecuteIdentifier(std::span<const Block> blocks, Reply& reply);
    void ExecuteFixture(const Block& command, Reply& reply);
    void ExecuteCalibration(std::span<const Block> blocks, Reply& reply);
};

// The marker of a valid identity record (the host's value, written out here so that the
// simulator does not take it from the code it tests).
inline constexpr std::uint32_t kIdentityMarker = 0x44495651;

}  // namespace aedsim
