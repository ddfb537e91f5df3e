#pragma once
// The main-dialog host of a module: its parameter host, its application object's silent flag
// and Options choice, its settings reader and port dialog, its link object and its build stamp.
// Each module builds one from its own objects.
#include "common/maindialog/MainDialogHost.h"

#include <functional>

namespace qorvel::link {
class CComm;
}

namespace qorvel::module {

class ModuleApp;

class AppMainDialogHost final : public maindialog::MainDialogHost {
public:
    struct Binding {
        parameters::ParameterHost& parameters;
        ModuleApp& app;
        link::CComm& comm;
        int& optionsChoice;
        std::function<void()> readSettings;
        std::function<void()> runComPortDlg;
        // The module's own __DATE__ and __TIME__: a stamp taken here would be the shared
        // library's compile time, the same for both modules.
        const char* buildDate;
        const char* buildTime;
    };
    explicit AppMainDialogHost(Binding binding) : b_(std::move(binding)) {}

    parameters::ParameterHost& Parameters() override { return b_.parameters; }
    bool IsSilent() const override;
    void ReadSettings() override { b_.readSettings(); }
    int& OptionsChoice() override { return b_.optionsChoice; }
    void RunComPortDlg() override { b_.runComPortDlg(); }
    void ForgetBaudRate() override;
    bool IsLinkEstablished() const override;
    void EndLink() override;
    std::string BuildDate() const override { return b_.buildDate; }
    std::string BuildTime() const override { return b_.buildTime; }

private:
    Binding b_;
};

}  // namespace qorvel::module
