#include "Qorvel10/CQorvel10App.h"
#include "common/parameters/CFileClass.h"
#include "platform/profile/Profile.h"
#include "platform/ui/MessageBox.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

namespace qorvel10 {

namespace {

// Shared with the earlier-generation module; a bare name lies in the settings directory.
constexpr const char* kSettingsFile = "Qorvel.ini";

constexpr unsigned kMsgPortNeedsSetting = 5110;
constexpr unsigned kMsgCannotSaveSettings = 8014;
constexpr unsigned kMsgOutOfMemory = 8058;

constexpr int kMissing = 99;

std::string CurrentDirectory() {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::current_path(ec);
    return ec ? std::string() : dir.string();
}

}  // namespace

void CQorvel10App::ReadSettings() {
    namespace profile = platform::profile;
    theDoc.m_port = 1;
    theDoc.m_dataLocation = 1;
    theDoc.m_uartType = 1;

    // Linux paths may be longer than the 259 characters of a Windows buffer: a cut path would
    // name another folder, so the text is taken whole.
    theDoc.m_programPath = profile::GetPrivateProfileString("Qorvel", "Program-Path", "NA", kSettingsFile);
    if (theDoc.m_programPath == "NA") {
        theDoc.m_programPath.clear();
        WriteSetting(kSettingProgramPath);
    } else if (theDoc.m_programPath.empty()) {
        theDoc.m_programPath = CurrentDirectory();
        WriteSetting(kSettingProgramPath);
    }

    const int port = profile::GetPrivateProfileInt("CommPort", "Port", kMissing, kSettingsFile);
    if (port == kMissing || port == 0) {
        ShowMessage(kMsgPortNeedsSetting, platform::ui::MB_ICONINFORMATION, 0);
        OnAutoDetect();
        WriteSetting(kSettingPort);
        WriteSetting(kSettingUartType);
    }
    if (port >= 1 && port <= 8) theDoc.m_port = static_cast<std::uint8_t>(port);

    const int location = profile::GetPrivateProfileInt("Qorvel", "DataLocation", kMissing, kSettingsFile);
    if (location == kMissing) WriteSetting(kSettingDataLocation);
    if (location >= 1 && location <= 3) theDoc.m_dataLocation = static_cast<std::uint8_t>(location);

    const int uart = profile::GetPrivateProfileInt("Qorvel", "UartType", kMissing, kSettingsFile);
    if (uart == kMissing) WriteSetting(kSettingUartType);
    if (uart >= 0 && uart <= 4) theDoc.m_uartType = static_cast<std::uint8_t>(uart);

    const int more = profile::GetPrivateProfileInt("Qorvel", "MoreComPorts", 0, kSettingsFile);
    theDoc.m_moreComPorts = static_cast<std::uint32_t>(more) & 0xFFu;
}

void CQorvel10App::WriteSetting(int code) {
    std::string value;
    try {
        value.reserve(256);
    } catch (const std::bad_alloc&) {
        ShowMessage(kMsgOutOfMemory, platform::ui::MB_ICONSTOP, 0);
        std::exit(1);
    }

    const char* section = "Qorvel";
    const char* key = nullptr;
    switch (code) {
    case kSettingDataLocation:
        key = "DataLocation";
        value = std::to_string(theDoc.m_dataLocation);
        break;
    case kSettingUartType:
        key = "UartType";
        value = std::to_string(theDoc.m_uartType);
        break;
    case kSettingProgramPath:
        key = "Program-Path";
        value = theDoc.m_programPath;
        break;
    case kSettingMoreComPorts:
        key = "MoreComPorts";
        value = std::to_string(static_cast<std::int32_t>(theDoc.m_moreComPorts));
        break;
    default:
        section = "CommPort";
        key = "Port";
        value = std::to_string(theDoc.m_port);
        break;
    }
    if (!platform::profile::WritePrivateProfileString(section, key, value, kSettingsFile))
        ShowMessage(kMsgCannotSaveSettings, platform::ui::MB_OK, 0);
}

}  // namespace qorvel10
