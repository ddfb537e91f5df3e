#include "common/link/CMeterDlg.h"

#include "common/link/CComm.h"

#include <QWidget>

namespace qorvel::link {
namespace {

using namespace platform::ui;

DialogTemplate MeterTemplate() {
    DialogTemplate t;
    t.id = CMeterDlg::IDD;
    t.caption = "Communications Progress";
    t.cx = 186;
    t.cy = 78;
    t.controls = {
        {CMeterDlg::IDC_STATUS, ControlKind::Static, "Connecting...", 0, 10, 8, 166, 18},
        {CMeterDlg::IDC_PERCENT, ControlKind::Static, "0%", SS_CENTER, 73, 28, 40, 9},
        {CMeterDlg::IDC_BAR, ControlKind::Progress, "", 0, 10, 39, 166, 10},
        {CMeterDlg::IDC_CANCEL, ControlKind::PushButton, "&Cancel", 0, 68, 56, 50, 14},
    };
    return t;
}

}  // namespace

CMeterDlg::CMeterDlg(CComm& comm) : Dialog(MeterTemplate()), comm_(comm) {}

CMeterDlg::~CMeterDlg() { DestroyWindow(); }

std::unique_ptr<MeterWindow> CMeterDlg::Open(CComm& comm) {
    auto meter = std::make_unique<CMeterDlg>(comm);
    if (!meter->Create()) return nullptr;
    meter->Activate();  // the active window, as a new modeless dialog is: Escape reaches it
    meter->Paint();     // seen at once, before the link blocks on the line
    return meter;
}

bool CMeterDlg::OnInitDialog() {
    SetRange(IDC_BAR, 0, 100);
    SetPos(IDC_BAR, 0);
    return true;
}

void CMeterDlg::OnCancel() {
    // Escape and the close box do what the Cancel button does, and nothing while it is off (the
    // device is writing what it was sent) but let the link know that the user wants no more; a
    // second press finds the meter already gone.
    if (cancelled_) return;
    if (!IsDlgItemEnabled(IDC_CANCEL)) {
        comm_.MeterCancelGivenWhileOff();
        return;
    }
    cancelled_ = true;
    // The window goes away at once; the object is released by the link once this handler has
    // returned, and the link learns of the cancel from that.
    ShowWindow(false);
    comm_.MeterClosedByUser();
}

void CMeterDlg::SetStatusText(const std::string& text) { SetDlgItemText(IDC_STATUS, text); }
void CMeterDlg::SetPercentText(const std::string& text) { SetDlgItemText(IDC_PERCENT, text); }
void CMeterDlg::PaintBar(int percent) { SetPos(IDC_BAR, percent); }
void CMeterDlg::SetCaption(const std::string& text) { SetWindowText(text); }
void CMeterDlg::EnableCancel(bool enable) { EnableDlgItem(IDC_CANCEL, enable); }
void CMeterDlg::Paint() { UpdateWindow(); }

void CMeterDlg::Activate() {
    if (QWidget* w = Window()) {
        w->show();
        w->raise();
        w->activateWindow();
    }
}

}  // namespace qorvel::link
