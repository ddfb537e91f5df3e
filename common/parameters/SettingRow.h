#pragma once
// The keys of the settings file "Qorvel.ini" as a module reads and writes them: one row per
// setting, in the order the module reads them, with the code its WriteSetting takes.
#include <cstdint>
#include <span>
#include <string_view>

namespace qorvel::parameters {

struct DocumentSettings;

enum class SettingKind {
    ProgramPath,   // text; "NA" (missing) is written back empty, an empty text as the current folder
    Port,          // 1 to 8; see SettingsTable::missingPortDetects
    Byte,          // a settings byte of the document with an accepted range; 99 means missing
    MoreComPorts,  // any integer, stored as read under SettingsTable::moreComPortsMask
    KeptByte,      // a settings byte of the document: its start value unless the key holds an
                   // accepted value; a missing key is not written back
};

struct SettingRow {
    int code;  // WriteSetting's code; any code without a row writes the port
    std::string_view section;
    std::string_view key;
    SettingKind kind;
    // Byte rows: the document's byte and the values accepted into it.
    std::uint8_t DocumentSettings::*byte = nullptr;
    std::uint8_t first = 0;
    std::uint8_t last = 0;
    // Kept-byte rows: the value before the file is read, and while the key holds no other.
    std::uint8_t start = 0;
};

struct SettingsTable {
    std::string_view fileName;  // a bare name lies in the settings directory
    std::span<const SettingRow> rows;
    // A missing or zero port: the module tells the user, runs the port detection and writes the
    // port and the UART type back. Otherwise an unusable port stays 1 silently.
    bool missingPortDetects = false;
    std::uint32_t moreComPortsMask = 0xFFFFFFFFu;
};

}  // namespace qorvel::parameters
