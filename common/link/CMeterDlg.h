#pragma once
// The progress meter: a modeless window with a status line, a percentage, a bar and Cancel.
#include "common/link/MeterWindow.h"
#include "platform/ui/Dialog.h"

#include <memory>

namespace qorvel::link {

class CComm;

class CMeterDlg final : public platform::ui::Dialog, public MeterWindow {
public:
    enum : int { IDD = 502, IDC_BAR = 2000, IDC_STATUS = 2001, IDC_PERCENT = 2002, IDC_CANCEL = 2 };

    explicit CMeterDlg(CComm& comm);
    ~CMeterDlg() override;

    // A shown meter, or null when no window can be made (no window system).
    static std::unique_ptr<MeterWindow> Open(CComm& comm);

    void SetStatusText(const std::string& text) override;
    void SetPercentText(const std::string& text) override;
    void PaintBar(int percent) override;
    void SetCaption(const std::string& text) override;
    void EnableCancel(bool enable) override;
    void Activate() override;
    void Paint() override;

protected:
    bool OnInitDialog() override;
    void OnCancel() override;

private:
    CComm& comm_;
    bool cancelled_ = false;
};

}  // namespace qorvel::link
