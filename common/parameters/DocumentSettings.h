#pragma once
// The settings and file paths a module's document keeps: what "Qorvel.ini" holds and where the
// temporary files of the current call lie.
#include <cstdint>
#include <string>

namespace qorvel::parameters {

// Codes of WriteSetting that both modules share.
enum SettingCode : int {
    kSettingPort = 0,
    kSettingDataLocation = 3,
    kSettingCardSocket = 4,
    kSettingUartType = 7,
    kSettingProgramPath = 9,
    kSettingMoreComPorts = 11,
};

struct DocumentSettings {
    // Temporary files: the command blocks and the get reply go through the parameter file,
    // the replies of writing commands through the error file.
    std::string m_paramFilePath;
    std::string m_errorFilePath;
    // A file of the module's own beside them, where the module has one.
    std::string m_passwordFilePath;
    std::uint8_t m_port = 0;          // COM port 1 to 8
    std::uint8_t m_dataLocation = 0;  // 1 to 3
    std::uint8_t m_cardSocket = 0;    // 1 or 2, where the module keeps it
    std::uint8_t m_uartType = 0;      // 0 to 4
    std::string m_programPath;        // folder of the identification files
    std::uint32_t m_moreComPorts = 0;  // non-zero: offer COM5 to COM8
    // The byte the password file's characters are XORed with, where the module has that file.
    std::uint8_t m_passwordScramble = 0;
};

}  // namespace qorvel::parameters
