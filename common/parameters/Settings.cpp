/*
 * Loads the module's settings file into the document and writes single settings back, both driven
 * by the rows of the module's settings table. ReadSettings first gives the port, every byte row
 * and every kept-byte row a start value. It then reads each row in table order and calls
 * WriteSetting for keys found missing. WriteSetting stores whatever the document holds at that
 * moment, so a missing key is written back with the start value. A failed write only shows a
 * message.
 */
#include "common/parameters/Settings.h"

#include "common/parameters/ParameterDocument.h"
#include "common/parameters/ParameterHost.h"
#include "common/parameters/ParameterTables.h"
#include "platform/profile/Profile.h"
#include "platform/ui/MessageBox.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

namespace qorvel::parameters {

namespace {

constexpr unsigned kMsgPortNeedsSetting = 5110;
constexpr unsigned kMsgCannotSaveSettings = 8014;
constexpr unsigned kMsgOutOfMemory = 8058;

// The default a numeric key is read with, and the value that counts as missing.
constexpr int kMissing = 99;

// Answers an empty text when the current directory cannot be read, so the program path is then
// written back empty.
std::string CurrentDirectory() {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::current_path(ec);
    return ec ? std::string() : dir.string();
}

// The first row with the code wins. Null when no row has it.
const SettingRow* RowOf(const SettingsTable& table, int code) {
    for (const SettingRow& row : table.rows)
        if (row.code == code) return &row;
    return nullptr;
}

// Null when the table has no port row, and then WriteSetting stores nothing.
const SettingRow* PortRow(const SettingsTable& table) {
    for (const SettingRow& row : table.rows)
        if (row.kind == SettingKind::Port) return &row;
    return nullptr;
}

}  // namespace

void ReadSettings(ParameterHost& host) {
    namespace profile = platform::profile;
    const SettingsTable& table = host.Tables().settings;
    const std::string file(table.fileName);
    DocumentSettings& doc = host.Document();

    // These start values must come before the read loop, because write-backs inside it store them:
    // a Byte key that is missing reads 99, and 1 is written back.
    doc.m_port = 1;
    for (const SettingRow& row : table.rows) {
        if (row.kind == SettingKind::Byte) doc.*row.byte = 1;
        else if (row.kind == SettingKind::KeptByte) doc.*row.byte = row.start;
    }

    for (const SettingRow& row : table.rows) {
        const std::string section(row.section), key(row.key);
        switch (row.kind) {
        case SettingKind::ProgramPath:
            // Linux paths may be longer than the 259 characters of a Windows buffer: a cut path
            // would name another folder, so the text is taken whole.
            doc.m_programPath = profile::GetPrivateProfileString(section, key, "NA", file);
            if (doc.m_programPath == "NA") {
                doc.m_programPath.clear();
                WriteSetting(host, row.code);
            } else if (doc.m_programPath.empty()) {
                doc.m_programPath = CurrentDirectory();
                WriteSetting(host, row.code);
            }
            break;
        case SettingKind::Port: {
            // A missing key reads 99. With missingPortDetects, 99 and 0 both start detection. Both
            // also fail the 1 to 8 check below, so m_port keeps the value it has after detection.
            // Without detection, the port stays 1 and nothing is written.
            const int port = profile::GetPrivateProfileInt(section, key, kMissing, file);
            if (table.missingPortDetects && (port == kMissing || port == 0)) {
                host.ShowMessage(kMsgPortNeedsSetting, platform::ui::MB_ICONINFORMATION, 0);
                host.OnAutoDetect();
                WriteSetting(host, row.code);
                WriteSetting(host, kSettingUartType);
            }
            if (port >= 1 && port <= 8) doc.m_port = static_cast<std::uint8_t>(port);
            break;
        }
        case SettingKind::Byte: {
            const int value = profile::GetPrivateProfileInt(section, key, kMissing, file);
            if (value == kMissing) WriteSetting(host, row.code);
            if (value >= row.first && value <= row.last) doc.*row.byte = static_cast<std::uint8_t>(value);
            break;
        }
        case SettingKind::KeptByte: {
            // The default here is row.start, so a missing key is never noticed and never written
            // back.
            const int value = profile::GetPrivateProfileInt(section, key, row.start, file);
            if (value >= row.first && value <= row.last) doc.*row.byte = static_cast<std::uint8_t>(value);
            break;
        }
        case SettingKind::MoreComPorts: {
            // A missing key reads 0. A negative integer keeps its bits once cast, so -1 becomes
            // 0xFFFFFFFF before the mask is applied.
            const int more = profile::GetPrivateProfileInt(section, key, 0, file);
            doc.m_moreComPorts = static_cast<std::uint32_t>(more) & table.moreComPortsMask;
            break;
        }
        }
    }
}

void WriteSetting(ParameterHost& host, int code) {
    std::string value;
    // A failed reservation shows the out-of-memory message and ends the process with status 1.
    try {
        value.reserve(256);
    } catch (const std::bad_alloc&) {
        host.ShowMessage(kMsgOutOfMemory, platform::ui::MB_ICONSTOP, 0);
        std::exit(1);
    }

    const SettingsTable& table = host.Tables().settings;
    const DocumentSettings& doc = host.Document();
    const SettingRow* row = RowOf(table, code);
    // A port code and an unknown code both end up at the table's port row.
    if (!row || row->kind == SettingKind::Port) row = PortRow(table);
    if (!row) return;
    switch (row->kind) {
    case SettingKind::ProgramPath: value = doc.m_programPath; break;
    case SettingKind::Port: value = std::to_string(doc.m_port); break;
    case SettingKind::Byte:
    case SettingKind::KeptByte: value = std::to_string(doc.*row->byte); break;
    // Written as signed, so all 32 bits appear as the integer that reading takes back, e.g.
    // 0xFFFFFFFF is stored as "-1".
    case SettingKind::MoreComPorts: value = std::to_string(static_cast<std::int32_t>(doc.m_moreComPorts)); break;
    }
    if (!platform::profile::WritePrivateProfileString(std::string(row->section), std::string(row->key), value,
                                                       std::string(table.fileName)))
        host.ShowMessage(kMsgCannotSaveSettings, platform::ui::MB_OK, 0);
}

}  // namespace qorvel::parameters
