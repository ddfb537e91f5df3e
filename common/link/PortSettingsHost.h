#pragma once
// What the port dialogs and the port detection need of the module: the document's port
// settings, the settings file, and the dialogs that the detection runs.
#include <cstdint>

namespace qorvel::link {

// Codes of the module's WriteSetting that the port selection uses.
enum PortSettingCode : int {
    SETTING_PORT = 0,
    SETTING_UART_TYPE = 7,
    SETTING_MORE_COM_PORTS = 11,
};

class PortSettingsHost {
public:
    virtual ~PortSettingsHost() = default;

    // The document's port number (1-8 are meaningful), more-ports flag and UART type.
    virtual int Port() const = 0;
    virtual void SetPort(int port) = 0;
    virtual std::uint32_t MoreComPorts() const = 0;
    virtual void SetMoreComPorts(std::uint32_t on) = 0;
    virtual void SetUartType(std::uint8_t type) = 0;
    // Stores one setting in the settings file.
    virtual void WriteSetting(int code) = 0;

    // The manual choice of the port, and the results of a detection.
    virtual void RunComPortDlg() = 0;
    virtual void RunResultsDlg() = 0;
};

}  // namespace qorvel::link
