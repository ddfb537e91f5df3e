#pragma once
// Earlier-generation AEDs of each device type and parameter version, each holding a distinctive
// record in the device's 128-byte layout: every field the type and version carry a value that no
// type's defaults and no start value has (where the value check leaves a choice), every byte
// they do not carry what the module itself writes there. A get and a set that change nothing
// must leave such a record byte for byte as it was.
#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string_view>

namespace qvtest {

using EarlierRecord = std::array<std::uint8_t, 128>;

struct EarlierDevice {
    const char* name;
    std::string_view model;  // 8 characters, as the record and the identification carry it
    std::string_view code;   // the code version it identifies with, "xx.yy"
    int type;
    std::uint16_t version;   // the record's parameter version
};

// The types and the versions that change what travels: the later types (8 to 12) carry the
// configuration words from version 2, the prompt fields from 3 and the sound level from 4.
inline constexpr EarlierDevice kEarlierDevices[] = {
    {"type1", "00006200", "C1.07", 1, 0},  {"type2", "00006200", "RT.05", 2, 0},
    {"type3", "00034100", "C3.02", 3, 0},  {"type4", "00006400", "C4.11", 4, 0},
    {"type5", "00088200", "C5.01", 5, 0},  {"type6", "00034200", "D4.05", 6, 0},
    {"type7", "00034200", "D4.25", 7, 0},  {"type8v1", "00034300", "H6.30", 8, 1},
    {"type8v2", "00034300", "H6.30", 8, 2}, {"type8v3", "00034300", "H6.30", 8, 3},
    {"type8v4", "00034300", "H6.30", 8, 4}, {"type9v4", "00034350", "H6.30", 9, 4},
    {"type10v1", "00034400", "H6.30", 10, 1}, {"type10v2", "00034400", "H6.30", 10, 2},
    {"type10v3", "00034400", "H6.30", 10, 3}, {"type10v4", "00034400", "H6.30", 10, 4},
    {"type11v1", "00006690", "H6.30", 11, 1}, {"type11v2", "00006690", "H6.30", 11, 2},
    {"type11v3", "00006690", "H6.30", 11, 3}, {"type11v4", "00006690", "H6.30", 11, 4},
    {"type12v1", "00006695", "H6.30", 12, 1}, {"type12v2", "00006695", "H6.30", 12, 2},
    {"type12v3", "00006695", "H6.30", 12, 3}, {"type12v4", "00006695", "H6.30", 12, 4},
};

// Names the device in a test's parameter.
inline void PrintTo(const EarlierDevice& d, std::ostream* out) { *out << d.name; }

inline constexpr std::string_view kEarlierSerial = "00098765";

inline void PutEarlierWord(EarlierRecord& r, std::size_t at, std::uint16_t v) {
    r[at] = static_cast<std::uint8_t>(v);
    r[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void PutEarlierLong(EarlierRecord& r, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) r[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

inline EarlierRecord DistinctiveRecord(const EarlierDevice& d) {
    EarlierRecord r{};
    const int t = d.type;
    const bool rates = t >= 5, later = t >= 8;
    PutEarlierWord(r, 0, 200);                                // second shock
    PutEarlierWord(r, 2, 42);                                 // maximum shocks
    PutEarlierWord(r, 4, 0);                                  // same energy after conversion
    PutEarlierWord(r, 6, t == 2 || t == 3 || t == 5 ? 255 : 0);  // daylight saving, not the type's
    PutEarlierWord(r, 8, 0);                                  // electrode test
    PutEarlierWord(r, 10, 255);                               // voice recording
    for (std::size_t i = 0; i < 8; ++i) r[12 + i] = static_cast<std::uint8_t>(d.model[i]);
    for (std::size_t i = 0; i < 8; ++i) r[20 + i] = static_cast<std::uint8_t>(kEarlierSerial[i]);
    PutEarlierWord(r, 28, 2);                                 // continue-CPR prompt: beep
    PutEarlierWord(r, 30, later ? 0 : 255);                   // asystole prompt (none on the later types)
    PutEarlierWord(r, 32, 95);                                // CPR time
    // Energy family and second shock: radio 1224 on two types, 1223 on the others.
    PutEarlierWord(r, 34, t == 7 || t == 12 ? 2 : 1);
    // The early types keep no rates: the module reads and writes 180, 0 and 0 for them; types 3
    // and 5 have no SVT rate.
    PutEarlierWord(r, 36, rates ? 205 : 180);
    PutEarlierWord(r, 38, rates && t != 5 ? 245 : 0);
    PutEarlierWord(r, 40, rates ? 255 : 0);                   // ECG monitoring during CPR
    if (later) PutEarlierWord(r, 42, t == 8 || t == 10 ? 0 : 255);  // check breathing, not the type's
    if (t == 10) {
        PutEarlierLong(r, 48, 77);                            // LCD contrast
        PutEarlierLong(r, 52, 0xFFFFFFFF);                    // white screen on
        r[88] = 0xFF;                                         // manual button on, and what the
        r[89] = 0xFF;                                         // module writes beside it
    }
    PutEarlierWord(r, 90, d.version);
    if (later && d.version >= 2) {
        PutEarlierWord(r, 92, 0x1A2B);                        // configuration words
        PutEarlierWord(r, 94, 0x3C4D);
    }
    if (later && d.version >= 3) {
        PutEarlierWord(r, 96, 2);                             // initial prompt
        PutEarlierWord(r, 98, t >= 11 ? 1 : 0);               // CPR prompt set: 1 only on 11 and 12
        PutEarlierWord(r, 100, 17);                           // self-test time
        PutEarlierWord(r, 102, 1);                            // remain in manual mode: no
    }
    if (later && d.version >= 4) PutEarlierWord(r, 104, 3);   // low prompt volume
    return r;
}

// Another AED read before, with other values in every field a record could leave behind for the
// next device: a type-11 device of version 4 on prompt set 1.
inline constexpr EarlierDevice kOtherEarlierDevice{"other", "00006690", "H6.30", 11, 4};
inline EarlierRecord OtherRecord() {
    EarlierRecord r = DistinctiveRecord(kOtherEarlierDevice);
    for (std::size_t i = 0; i < 8; ++i) r[20 + i] = static_cast<std::uint8_t>("00011111"[i]);
    PutEarlierWord(r, 2, 61);      // maximum shocks
    PutEarlierWord(r, 28, 1);      // continue-CPR prompt
    PutEarlierWord(r, 32, 150);    // CPR time
    PutEarlierWord(r, 36, 190);    // VF/VT rate
    PutEarlierWord(r, 38, 300);    // SVT rate
    PutEarlierWord(r, 42, 0);      // check breathing
    PutEarlierWord(r, 92, 0x5E6F); // configuration words
    PutEarlierWord(r, 94, 0x7081);
    PutEarlierWord(r, 96, 1);      // initial prompt
    PutEarlierWord(r, 100, 9);     // self-test time
    PutEarlierWord(r, 104, 6);     // normal prompt volume
    return r;
}

}  // namespace qvtest
