#pragma once
// The About box of a main dialog: build stamp, version line and the maker's lines.
#include "platform/ui/Dialog.h"

#include <string>

namespace qorvel::maindialog {

class MainDialogHost;

// What the module shows in its About box.
struct AboutBox {
    std::string versionLine;
    std::string deviceLine;          // the device-identifier line
    bool hideDeviceLineInFactory = false;
};

class CAboutDlg : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = 101;
    static constexpr int IDC_BUILD_STAMP = 987;
    static constexpr int IDC_VERSION = 10010;
    static constexpr int IDC_DEVICE_LINE = 243;

    CAboutDlg(MainDialogHost& host, AboutBox box, platform::ui::Dialog* parent);

protected:
    bool OnInitDialog() override;

private:
    MainDialogHost& host_;
    AboutBox box_;
};

}  // namespace qorvel::maindialog
