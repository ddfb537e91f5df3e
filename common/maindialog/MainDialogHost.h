#pragma once
// What the shared pieces of a module's main dialog need of that module beyond the parameter
// model: its silent flag, its settings, the Options choice and the link it ends, the port
// dialog, and the build stamp of its About box. AppMainDialogHost implements it for both modules
// from each module's own objects.
#include <string>

namespace qorvel::parameters {
class ParameterHost;
}

namespace qorvel::maindialog {

class MainDialogHost {
public:
    virtual ~MainDialogHost() = default;

    // Messages, texts, factory mode, capabilities, the document and the device link.
    virtual parameters::ParameterHost& Parameters() = 0;

    virtual bool IsSilent() const = 0;
    // Loads the settings file into the document (may start the port detection).
    virtual void ReadSettings() = 0;

    // Where the Options dialog leaves the user's choice.
    virtual int& OptionsChoice() = 0;
    virtual void RunComPortDlg() = 0;
    // Makes the next link opening negotiate the baud rate afresh.
    virtual void ForgetBaudRate() = 0;
    virtual bool IsLinkEstablished() const = 0;
    virtual void EndLink() = 0;

    // The About box: the module's build stamp.
    virtual std::string BuildDate() const = 0;
    virtual std::string BuildTime() const = 0;
};

}  // namespace qorvel::maindialog
