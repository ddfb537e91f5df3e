#pragma once
// Earlier-generation AEDs of each device type and parameter version, each holding a distinctive
// record in the device's 128-byte layout: every parameter the type and version carry (the
// version aside) a value other than its type's default wherever the value check leaves one (type
// 10's manual button is on, its default, as a main dialog starts with it off), and every byte no
// field of theirs holds a filler that is never zero. A get and a set that change nothing leave as
// it was every field that reaches the set from the get (no line of a parameter file carries the
// configuration words to an automation set). What a set leaves in the other bytes, and in the
// fields it writes without a get having read them, is the module's to say: a set over the link
// leaves what AfterLinkSet says, and a PC card set the same without the model, serial number and
// version.
#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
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
// configuration words from version 2, the prompt fields from 3 and the sound level from 4; the
// earlier types report version 0, or 3 and 4 with the prompt fields (and from 4 the sound level)
// that no get reads from them and only an automation set writes.
inline constexpr EarlierDevice kEarlierDevices[] = {
    {"type1", "00006200", "C1.07", 1, 0},  {"type2", "00006200", "RT.05", 2, 0},
    {"type3", "00034100", "C3.02", 3, 0},  {"type4", "00006400", "C4.11", 4, 0},
    {"type5", "00088200", "C5.01", 5, 0},  {"type6", "00034200", "D4.05", 6, 0},
    {"type7", "00034200", "D4.25", 7, 0},
    {"type1v3", "00006200", "C1.07", 1, 3}, {"type2v3", "00006200", "RT.05", 2, 3},
    {"type3v3", "00034100", "C3.02", 3, 3}, {"type4v3", "00006400", "C4.11", 4, 3},
    {"type5v3", "00088200", "C5.01", 5, 3}, {"type6v3", "00034200", "D4.05", 6, 3},
    {"type7v3", "00034200", "D4.25", 7, 3}, {"type1v4", "00006200", "C1.07", 1, 4},
    {"type7v4", "00034200", "D4.25", 7, 4}, {"type8v1", "00034300", "H6.30", 8, 1},
    {"type8v2", "00034300", "H6.30", 8, 2}, {"type8v3", "00034300", "H6.30", 8, 3},
    {"type8v4", "00034300", "H6.30", 8, 4}, {"type9v4", "00034350", "H6.30", 9, 4},
    {"type10v1", "00034400", "H6.30", 10, 1}, {"type10v2", "00034400", "H6.30", 10, 2},
    {"type10v3", "00034400", "H6.30", 10, 3}, {"type10v4", "00034400", "H6.30", 10, 4},
    {"type11v1", "00006690", "H6.30", 11, 1}, {"type11v2", "00006690", "H6.30", 11, 2},
    {"type11v3", "00006690", "H6.30", 11, 3}, {"type11v4", "00006690", "H6.30", 11, 4},
    {"type12v1", "00006695", "H6.30", 12, 1}, {"type12v2", "00006695", "H6.30", 12, 2},
    {"type12v3", "00006695", "H6.30", 12, 3}, {"type12v4", "00006695", "H6.30", 12, 4},
};

// The row of that name (which must exist).
inline const EarlierDevice& EarlierDeviceNamed(std::string_view name) {
    for (const EarlierDevice& d : kEarlierDevices)
        if (d.name == name) return d;
    throw std::out_of_range("no earlier device " + std::string(name));
}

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

// The bytes of the device's record that hold one of its fields, by type and version (the model,
// serial number and version included); the early types' rate words count, though the module
// keeps fixed rates for them, and so do their prompt fields from version 3, which no get reads.
using EarlierMask = std::array<bool, 128>;
inline EarlierMask EarlierFieldBytes(const EarlierDevice& d) {
    EarlierMask m{};
    auto mark = [&m](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) m[i] = true;
    };
    const bool later = d.type >= 8;
    mark(0, 42);
    if (later) mark(42, 44);                               // check breathing
    if (d.type == 10) {
        mark(48, 56);                                      // display options
        mark(88, 90);                                      // manual button
    }
    mark(90, 92);                                          // parameter version
    if (later && d.version >= 2) mark(92, 96);             // configuration words
    if (d.version >= 3) mark(96, 104);                     // prompt fields
    if (d.version >= 4) mark(104, 106);                    // prompt sound level
    return m;
}

// What a set over the link leaves in the AED's record: the fields the module writes for the type
// and version (the configuration words from version 2 on the later types only, the prompt fields
// of the earlier types only in silent mode), the model, serial number and version the AED keeps,
// and zero in every other byte, which the module sends as zero. The values are the record's:
// where the module writes another (a field its get did not read, such as the configuration words
// of an automation set or the prompt fields of the earlier types), the caller says so.
inline EarlierRecord AfterLinkSet(const EarlierRecord& held, const EarlierDevice& d, bool silent) {
    const bool later = d.type >= 8;
    EarlierMask written = EarlierFieldBytes(d);
    if (!later && !silent)
        for (std::size_t i = 96; i < 106; ++i) written[i] = false;
    EarlierRecord after{};
    for (std::size_t i = 0; i < after.size(); ++i) after[i] = written[i] ? held[i] : 0;
    return after;
}

inline EarlierRecord DistinctiveRecord(const EarlierDevice& d) {
    EarlierRecord r{};
    const EarlierMask fields = EarlierFieldBytes(d);
    for (std::size_t i = 0; i < r.size(); ++i)
        if (!fields[i]) r[i] = static_cast<std::uint8_t>(0xA1 + i % 47);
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
    } else if (d.version >= 3) {
        // Fields the module neither reads nor shows on these types, which an automation set writes
        // all the same: every one another value than the module starts from (so is the sound level
        // of version 4).
        PutEarlierWord(r, 96, 2);                             // initial prompt
        PutEarlierWord(r, 98, 1);                             // CPR prompt set
        PutEarlierWord(r, 100, 17);                           // self-test time
        PutEarlierWord(r, 102, 2);                            // remain in manual mode
    }
    if (d.version >= 4) PutEarlierWord(r, 104, 3);            // low prompt volume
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
