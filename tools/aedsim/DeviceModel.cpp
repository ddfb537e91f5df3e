/*
 * Answers commands as the simulated AED. Execute reads the command code from byte 0 of the first
 * received block, logs it in commands and the callbacks, and hands it to one handler. Test-fixture
 * codes go to ExecuteFixture, which puts its values in the reply header. Every other code gets
 * exactly one data block, built by a handler that reads and changes the model's own fields:
 * record, card slot, user information, battery and calibration data. Most set-type answers carry
 * their status in bytes 124-127; the battery identifier set and the error clear use byte 127
 * alone.
 */
#include "tools/aedsim/DeviceModel.h"

#include "tools/aedsim/Bytes.h"

#include <algorithm>

namespace aedsim {
namespace {

constexpr std::uint8_t kGetDeviceId = 0x0C;
constexpr std::uint8_t kGetParameters = 0x11;
constexpr std::uint8_t kSetParameters = 0x12;
constexpr std::uint8_t kSetParametersFactory = 0x13;
constexpr std::uint8_t kSetCardSlot = 22;
constexpr std::uint8_t kSetCardSlotFactory = 23;
// The record's model and serial number fields.
constexpr std::size_t kModelAndSerial = 12;
constexpr std::size_t kModelAndSerialEnd = 28;
constexpr std::uint8_t kGetUserInfo = 42;
constexpr std::uint8_t kSetUserInfo = 43;
constexpr std::uint8_t kClearUserInfo = 44;
constexpr std::uint8_t kGetBatteryId = 45;
constexpr std::uint8_t kSetBatteryId = 46;
constexpr std::uint8_t kBatterySetting = 0x80;
constexpr std::uint8_t kMbatTest = 0x69;
constexpr std::uint8_t kGetCalibration = 26;
constexpr std::uint8_t kSetCalibration = 27;

// The test-fixture commands.
constexpr std::uint8_t kReadPort = 0x60, kWritePort = 0x61, kWriteSerial = 0x62, kDumpCharge = 0x63,
                       kTone = 0x64, kReadAdc = 0x65, kShock = 0x66, kChargeShock = 0x67, kInterlock = 0x68,
                       kReadCpuRegister = 0x6A, kReadLastError = 0x6B, kTestLcd = 0x6D, kWeeklySelfTest = 0x21,
                       kMonthlySelfTest = 0x23, kClearErrors = 0x09, kProUiTest = 0xA0,
                       kTestFlashSector = 0x6C;

// Every code listed here bypasses Execute's switch, including kMbatTest. Codes that ExecuteFixture
// has no case for are only logged and answered with a zero block.
bool IsTestCommand(std::uint8_t code) {
    switch (code) {
    case kReadPort: case kWritePort: case kWriteSerial: case kDumpCharge: case kTone: case kReadAdc:
    case kShock: case kChargeShock: case kInterlock: case kReadCpuRegister: case kReadLastError:
    case kTestLcd: case kTestFlashSector: case kWeeklySelfTest: case kMonthlySelfTest: case kClearErrors: case kProUiTest:
    case kMbatTest:
        return true;
    default:
        return false;
    }
}

}  // namespace

// Fields are written at fixed offsets and widths: model 0-7, code family 8-9, code number 10-11,
// serial 13-20. Byte 12 stays zero.
Block DeviceModel::IdentificationReply() const {
    Block b{};
    PutText(b, 0, model, 8);
    PutText(b, 8, codeFamily, 2);
    PutText(b, 10, codeNumber, 2);
    PutText(b, 13, serial, 8);
    // The 32 capability bytes span 56-87 or 37-68. Without a position those bytes stay zero.
    if (capabilityAt) std::copy(capability.begin(), capability.end(), b.begin() + static_cast<std::ptrdiff_t>(*capabilityAt));
    return b;
}

Reply DeviceModel::Execute(std::span<const Block> blocks) {
    Reply reply;
    // An empty exchange gives an all-zero header and no data, and it is neither logged nor told to
    // any callback.
    if (blocks.empty()) return reply;
    const std::uint8_t command = blocks[0][0];
    reply.header[0] = command;
    commands.push_back(command);
    if (onCommand) onCommand(command);
    if (onCommandBlock) onCommandBlock(blocks[0]);
    // Only the first block reaches the fixture handler; any further blocks are ignored.
    if (IsTestCommand(command)) {
        ExecuteFixture(blocks[0], reply);
        return reply;
    }
    switch (command) {
    case kGetDeviceId:
        // The host's identity is taken only when the marker stands in bytes 10-13. Those four
        // bytes are the start of the 14 kept bytes (10-23). Otherwise lastHostIdentity keeps its
        // earlier value.
        if (GetLe32(blocks[0], 10) == kIdentityMarker) {
            std::array<std::uint8_t, 14> host{};
            std::copy_n(blocks[0].begin() + 10, 14, host.begin());
            lastHostIdentity = host;
            if (onHostIdentity) onHostIdentity(host);
        }
        // Header layout: marker at bytes 1-4, the count 2 at 5-6, then the two version words. With
        // {10, 5}, bytes 7-10 are 0A 00 05 00. Without a required version, every header byte after
        // 0 stays zero.
        if (requiredHostVersion) {
            PutLe32(reply.header, 1, kIdentityMarker);
            PutLe16(reply.header, 5, 2);
            PutLe16(reply.header, 7, (*requiredHostVersion)[0]);
            PutLe16(reply.header, 9, (*requiredHostVersion)[1]);
        }
        reply.data.push_back(IdentificationReply());
        break;
    case kGetParameters:
        reply.data.push_back(parameters);
        break;
    case kSetParameters:
    case kSetParametersFactory:
        reply.data.push_back(ExecuteSet(blocks, parameters, command == kSetParametersFactory));
        // This fires after ExecuteSet has written parameters, so it sees the stored record. Card
        // slot sets never fire it.
        if (onRecordStored && StoresSet(blocks)) onRecordStored(parameters);
        break;
    case kSetCardSlot:
    case kSetCardSlotFactory:
        reply.data.push_back(ExecuteSet(blocks, cardSlot, command == kSetCardSlotFactory));
        break;
    case kBatterySetting:
        ExecuteBattery(blocks, reply);
        break;
    case kGetCalibration:
    case kSetCalibration:
        ExecuteCalibration(blocks, reply);
        break;
    case kGetUserInfo:
    case kSetUserInfo:
    case kClearUserInfo:
    case kGetBatteryId:
    case kSetBatteryId:
        ExecuteIdentifier(blocks, reply);
        break;
    default:
        reply.data.push_back(Block{});
        break;
    }
    return reply;
}

// The old record is copied before the overwrite so its protected bytes can be put back. If nothing
// is stored (no data block, or ignoreSets), the answer is simply the current record.
Block DeviceModel::ExecuteSet(std::span<const Block> blocks, Block& target, bool factory) {
    if (StoresSet(blocks)) {
        // Outside the factory the model and serial number are not the host's to change.
        const Block kept = target;
        target = blocks[1];
        if (!factory)
            std::copy(kept.begin() + kModelAndSerial, kept.begin() + kModelAndSerialEnd, target.begin() + kModelAndSerial);
        // The firmware word is restored even in a factory set, after the model and serial restore.
        if (firmwareWordAt) std::copy_n(kept.begin() + *firmwareWordAt, 2, target.begin() + *firmwareWordAt);
    }
    Block answer = target;
    // editSetReply changes only the answer, not the memory. The status is written afterwards, so
    // any edit it makes to bytes 124-127 is overwritten.
    if (editSetReply) editSetReply(answer);
    PutLe32(answer, 124, setStatus);
    return answer;
}

void DeviceModel::ExecuteBattery(std::span<const Block> blocks, Reply& reply) {
    // The word comes from command bytes 1-4. It is logged even when batteryStatus refuses it.
    const std::uint32_t word = GetLe32(blocks[0], 1);
    batteryWords.push_back(word);
    if (batteryStatus == 0) {
        // For example, 0x5BA70001 has high half 0x5BA7 and sets the mode, while 1234 becomes the
        // lot number.
        if (word == 0 || word >> 16 == kBatteryMarker || word == kNormalBatteryMode) batteryMode = word;
        else lotNumber = word;
    }
    Block answer{};
    PutLe32(answer, 124, batteryStatus);
    reply.data.push_back(answer);
}

void DeviceModel::ExecuteIdentifier(std::span<const Block> blocks, Reply& reply) {
    Block answer{};
    switch (blocks[0][0]) {
    case kSetUserInfo:
        // The whole second block is stored, including bytes 124-127, which the status then
        // overwrites in the answer only. Clear and get add no status, so their answer's last bytes
        // are the stored ones.
        if (blocks.size() > 1 && userInfoStatus == 0) userInfo = blocks[1];
        answer = userInfo;
        PutLe32(answer, 124, userInfoStatus);
        break;
    case kClearUserInfo:
        if (!keepUserInfoOnClear) userInfo = ErasedArea();
        answer = userInfo;
        break;
    case kGetUserInfo:
        answer = userInfo;
        break;
    case kSetBatteryId:
        // The identifier is bytes 0-3 of the data block, unless batteryIdStoredInstead replaces
        // it. The status occupies byte 127 only.
        if (blocks.size() > 1 && batteryIdStatus == 0) batteryId = batteryIdStoredInstead.value_or(GetLe32(blocks[1], 0));
        PutLe32(answer, 0, batteryId);
        answer[127] = batteryIdStatus;
        break;
    default:  // get battery identifier
        PutLe32(answer, 0, batteryId);
        break;
    }
    reply.data.push_back(answer);
}

// A test command's values stand in the reply header; a data block of zeros follows.
void DeviceModel::ExecuteFixture(const Block& command, Reply& reply) {
    fixtureBlocks.push_back(command);
    // Each fixture command carries up to three little-endian words in bytes 1-2, 3-4 and 5-6.
    const std::uint16_t w1 = GetLe16(command, 1), w2 = GetLe16(command, 3), w3 = GetLe16(command, 5);
    Block& header = reply.header;
    switch (command[0]) {
    case kReadPort:
        // An index past the table answers 0 instead of reading outside it.
        PutLe16(header, 1, w1 < readPorts.size() ? readPorts[w1] : 0);
        break;
    case kWritePort:
        if (w2 < writePorts.size()) {
            std::uint16_t& port = writePorts[w2];
            // w1 selects the operation: 2 assigns, 1 sets bits, 0 clears bits. Any other w1, or a
            // port index of 7 or more, changes nothing. For example, port 0x00F0 with w1=1 and
            // w3=0x0003 becomes 0x00F3.
            if (w1 == 2) port = w3;
            else if (w1 == 1) port = static_cast<std::uint16_t>(port | w3);
            else if (w1 == 0) port = static_cast<std::uint16_t>(port & ~w3);
        }
        break;
    case kWriteSerial:
        // Exactly bytes 1-8 are taken, zero bytes included. They replace the serial that later
        // identification replies report.
        serial.assign(reinterpret_cast<const char*>(command.data() + 1), 8);
        break;
    case kReadAdc:
        // The eight readings fill header bytes 1-16.
        for (std::size_t i = 0; i < adc.size(); ++i) PutLe16(header, 1 + 2 * i, adc[i]);
        break;
    case kInterlock:
        PutLe16(header, 1, w1 < interlock.size() ? interlock[w1] : 0);
        break;
    case kReadCpuRegister: {
        auto it = cpuRegisters.find(w1);
        PutLe16(header, 1, it == cpuRegisters.end() ? 0 : it->second);
        break;
    }
    case kReadLastError:
        PutLe16(header, 1, lastError);
        break;
    case kTestFlashSector:
        // Header layout: status 1-2, start 3-6, length 7-10, failure 11-14.
        PutLe16(header, 1, flashSector.status);
        PutLe32(header, 3, flashSector.start);
        PutLe32(header, 7, flashSector.length);
        PutLe32(header, 11, flashSector.failure);
        break;
    case kClearErrors:
        lastError = 0;
        header[127] = errorStatus;
        break;
    default:
        break;
    }
    reply.data.push_back(Block{});
}

void DeviceModel::SetCalibrationValues(const std::array<std::int16_t, 5>& values) {
    // Maps the file's order to word indices; word n sits at byte 2n. For example, values[3]
    // (capacitance) goes to word 16, bytes 32-33. Negative values are stored in two's complement.
    constexpr std::size_t kWords[] = {1, 0, 2, 16, 17};
    for (std::size_t i = 0; i < values.size(); ++i)
        PutLe16(calibration, 2 * kWords[i], static_cast<std::uint16_t>(values[i]));
}

// A set stores the data block's words (unless its status refuses it); both answer with what the
// device then holds.
void DeviceModel::ExecuteCalibration(std::span<const Block> blocks, Reply& reply) {
    constexpr std::size_t kStatusAt = 124;
    const bool set = blocks[0][0] == kSetCalibration;
    if (set && blocks.size() > 1 && calibrationStatus == 0) {
        // Only the 62 words in bytes 0-123 are copied, so the host never writes the status bytes.
        for (std::size_t at = 0; at < kStatusAt; at += 2) {
            const std::uint16_t word = GetLe16(blocks[1], at);
            // The +1 wraps at 16 bits: a sent 0xFFFF is stored as 0.
            PutLe16(calibration, at, calibrationStoresOther ? static_cast<std::uint16_t>(word + 1) : word);
        }
    }
    Block answer = calibration;
    // A get always reports status 0.
    PutLe32(answer, kStatusAt, set ? calibrationStatus : 0);
    reply.data.push_back(answer);
}

}  // namespace aedsim
