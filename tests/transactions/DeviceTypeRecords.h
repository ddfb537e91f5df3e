#pragma once
// One AED of each device type the module serves (a model of each model range, the code version
// that makes type 2), and a record for it in which every field holds a value that neither the
// type's defaults nor the module's start values have (a yes/no field the other answer than the
// type's default), with the bytes the module only carries filled too. Written out here, not
// taken from the module's tables, so that a round trip against it tests them.
#include "tools/aedsim/Bytes.h"
#include "tools/aedsim/DeviceModel.h"

#include <array>
#include <cstdint>
#include <ostream>
#include <string>

namespace qvtest {

struct DeviceTypeRow {
    int type;
    const char* model;  // 8 characters
    const char* code;   // xx.yy
    // Outside the factory the main dialog writes it: types 8 and 12 with the 30-second prompts
    // every served device has keep every control off.
    bool writable;
};

inline constexpr std::array<DeviceTypeRow, 15> kDeviceTypeRows{{
    {1, "00006250", "AB.12", true},   {2, "00006250", "RT.12", true},  {3, "00034110", "AB.12", true},
    {4, "00006450", "AB.12", true},   {5, "00088210", "AB.12", true},  {6, "00034250", "AB.12", true},
    {7, "00034320", "AB.12", true},   {8, "00034360", "AB.12", false}, {9, "00034450", "AB.12", true},
    {10, "00006692", "AB.12", true},  {11, "00006697", "AB.12", true}, {12, "00006687", "AB.12", false},
    {13, "00088231", "AB.12", true},  {14, "00085200", "AB.12", true}, {15, "00087350", "AB.12", true},
}};

inline std::ostream& operator<<(std::ostream& out, const DeviceTypeRow& row) { return out << "type " << row.type; }
inline std::string RowName(int type) { return "Type" + std::to_string(type); }

// Offsets of the record's fields that the parameter text file does not carry: bytes 44-47,
// the configuration words (92-95), 56-87 and 108-127.
inline bool CarriedByTheParameterFile(std::size_t offset) {
    return !((offset >= 44 && offset < 48) || (offset >= 56 && offset < 88) || (offset >= 92 && offset < 96) ||
             offset >= 108);
}

inline aedsim::Block DistinctiveRecord(const DeviceTypeRow& row) {
    using aedsim::PutLe16;
    using aedsim::PutLe32;
    const int t = row.type;
    const bool daylightByDefault = !(t == 2 || t == 3 || t == 5 || t == 13 || t == 14);
    const bool manualByDefault = t == 9;
    const bool enhancedByDefault = t == 5 || (t >= 10 && t <= 15);
    aedsim::Block r{};
    for (std::size_t i = 0; i < r.size(); ++i) r[i] = static_cast<std::uint8_t>(0x30 + i * 7);  // carried bytes
    PutLe16(r, 0, 200);                                // second shock (with family 1: 150 150 200)
    PutLe16(r, 2, 42);                                 // maximum shocks
    PutLe16(r, 4, 0);                                  // same energy after conversion
    PutLe16(r, 6, daylightByDefault ? 0 : 255);        // daylight saving
    PutLe16(r, 8, 0);                                  // electrode test
    PutLe16(r, 10, 0x0A5A);                            // voice recording
    aedsim::PutText(r, 12, row.model, 8);
    aedsim::PutText(r, 20, "87654321", 8);
    PutLe16(r, 28, 2);                                 // CPR prompt: beep
    PutLe16(r, 30, 255);                               // asystole prompt
    PutLe16(r, 32, 97);                                // CPR time
    PutLe16(r, 34, 1);                                 // energy family
    PutLe16(r, 36, 195);                               // VF/VT rate
    PutLe16(r, 38, 245);                               // SVT rate
    PutLe16(r, 40, 255);                               // ECG monitoring during CPR
    PutLe16(r, 42, 255);                               // check breathing prompt
    PutLe32(r, 48, 77);                                // LCD contrast
    PutLe32(r, 52, 0xFFFFFFFF);                        // white screen
    r[88] = manualByDefault ? 0 : 255;                 // manual button
    r[89] = 255;                                       // its companion byte, as the device sets it
    PutLe16(r, 90, 5);                                 // parameter version
    PutLe16(r, 92, 0xBEEF);                            // configuration word 1
    PutLe16(r, 94, 0x1357);                            // configuration word 2
    PutLe16(r, 96, 2);                                 // startup prompt
    PutLe16(r, 98, enhancedByDefault ? 0 : 1);         // CPR prompt set
    PutLe16(r, 100, 0x0317);                           // self-test time
    PutLe16(r, 102, manualByDefault ? 1 : 2);          // remain in manual mode
    PutLe16(r, 104, 3);                                // prompt sound level: low
    PutLe16(r, 106, 0x00F3);                           // CPR bits: compressions only, CPR first; others carried
    return r;
}

}  // namespace qvtest
