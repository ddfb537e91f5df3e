/*
 * Builds the four link dialogs from templates made in code and handles their buttons. Options
 * returns its choice through an int reference; the port dialog reads and writes the port and More
 * Com Ports through PortSettingsHost; the method dialog reports its choice to a callback when
 * destroyed; the results dialog shows a copy of the port statuses.
 */
#include "common/link/PortDialogs.h"

#include "common/link/LinkHost.h"
#include "common/link/LinkSetupStrings.h"
#include "common/link/PortSettingsHost.h"

#include <QWidget>

#include <algorithm>
#include <string>

namespace qorvel::link {
namespace {

using namespace platform::ui;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

DialogTemplate OptionsTemplate(bool hiddenClearCardChoice) {
    DialogTemplate t;
    t.id = COptionsDlg::kTemplateId;
    t.caption = "Options";
    t.cx = 150;
    t.cy = 70;
    t.controls = {
        {IDC_CHOICE_FIRST, ControlKind::RadioButton, "Select Com &Port", WS_GROUP, 15, 12, 120, 10},
        {IDC_CHOICE_SECOND, ControlKind::RadioButton, "Establish Com &Speed", 0, 15, 26, 120, 10},
    };
    // Made and never shown: it lies where nothing else does, below the second choice.
    if (hiddenClearCardChoice)
        t.controls.push_back({IDC_CHOICE_CLEAR_CARD, ControlKind::RadioButton, "&Clear Qorvel Options Card", WS_HIDDEN,
                              15, 36, 120, 10});
    t.controls.push_back({IDOK, ControlKind::DefPushButton, "&OK", WS_GROUP, 20, 48, 50, 14});
    t.controls.push_back({IDCANCEL, ControlKind::PushButton, "&Cancel", 0, 80, 48, 50, 14});
    return t;
}

DialogTemplate ComPortTemplate() {
    DialogTemplate t;
    t.id = CComPortDlg::kTemplateId;
    t.caption = "Com Port Update";
    t.cx = 150;
    t.cy = 110;
    // Eight radios in two columns of four: port 6 is column 1, row 1, so it sits at x 75, y 24.
    for (int n = 1; n <= CComPortDlg::kPortCount; ++n) {
        const int column = (n - 1) / 4;
        const int row = (n - 1) % 4;
        // Only Com1 carries WS_GROUP, so the eight radios form one group and the More Com Ports
        // check box starts the next.
        t.controls.push_back({CComPortDlg::RadioOfPort(n), ControlKind::RadioButton,
                              "Com&" + std::to_string(n), n == 1 ? unsigned{WS_GROUP} : 0u,
                              15 + 60 * column, 10 + 14 * row, 50, 10});
    }
    t.controls.push_back({IDC_MORE_COM_PORTS, ControlKind::CheckBox, "More Com Ports", WS_GROUP, 15, 68, 120, 10});
    t.controls.push_back({IDOK, ControlKind::DefPushButton, "&OK", 0, 20, 88, 50, 14});
    t.controls.push_back({IDCANCEL, ControlKind::PushButton, "&Cancel", 0, 80, 88, 50, 14});
    return t;
}

DialogTemplate AutoDetectTemplate() {
    DialogTemplate t;
    t.id = CAutoDetectDlg::kTemplateId;
    t.caption = "Com Port Selection Method";
    t.cx = 170;
    t.cy = 70;
    t.controls = {
        {IDC_CHOICE_FIRST, ControlKind::RadioButton, "&Auto detection of com port", WS_GROUP, 15, 12, 140, 10},
        {IDC_CHOICE_SECOND, ControlKind::RadioButton, "&Manual selection of com port", 0, 15, 26, 140, 10},
        {IDOK, ControlKind::DefPushButton, "&OK", WS_GROUP, 60, 48, 50, 14},
    };
    return t;
}

DialogTemplate ResultsTemplate() {
    DialogTemplate t;
    t.id = CComResultsDlg::kTemplateId;
    t.caption = "Com Port Detection Results";
    t.cx = 170;  // as wide as the selection method's: a title bar shows the caption whole
    t.cy = 90;
    // One row per port, from y 10 in steps of 14; each status control takes its id from
    // kStatusIds.
    for (int n = 1; n <= 4; ++n) {
        const int y = 10 + 14 * (n - 1);
        t.controls.push_back({IDC_STATIC, ControlKind::Static, "Com" + std::to_string(n) + ":", 0, 25, y, 30, 10});
        t.controls.push_back({CComResultsDlg::kStatusIds[n - 1], ControlKind::Static, "", 0, 60, y, 90, 10});
    }
    t.controls.push_back({IDOK, ControlKind::DefPushButton, "&OK", 0, 60, 68, 50, 14});
    return t;
}

}  // namespace

// ---------------------------------------------------------------- Options

COptionsDlg::COptionsDlg(int& choice, bool hiddenClearCardChoice)
    : Dialog(OptionsTemplate(hiddenClearCardChoice)), choice_(choice) {}

bool COptionsDlg::OnInitDialog() {
    // Zeroed on opening, so the referenced int holds 0 unless OK sets it.
    choice_ = 0;
    CheckDlgButton(IDC_CHOICE_FIRST, true);
    return true;
}

void COptionsDlg::OnOK() {
    // The second choice is tested first; the hidden Clear Card radio is never read, so with only
    // it checked the result is 0.
    choice_ = IsDlgButtonChecked(IDC_CHOICE_SECOND) ? 2 : IsDlgButtonChecked(IDC_CHOICE_FIRST) ? 1 : 0;
    EndDialog(IDOK);
}

// ---------------------------------------------------------------- port selection

CComPortDlg::CComPortDlg(PortSettingsHost& settings)
    : Dialog(ComPortTemplate()), m_bMoreComPorts(settings.MoreComPorts()), settings_(settings) {
    // Clicks on the check box reach OnMoreComPorts through this binding.
    Bind(IDC_MORE_COM_PORTS, platform::ui::Notify::Clicked, [this] { OnMoreComPorts(); });
}

void CComPortDlg::ShowMorePorts() {
    // Only Com5 to Com8 are shown or hidden; Com1 to Com4 stay visible.
    for (int n = 5; n <= kPortCount; ++n) ShowDlgItem(RadioOfPort(n), m_bMoreComPorts != 0);
}

bool CComPortDlg::OnInitDialog() {
    CheckDlgButton(IDC_MORE_COM_PORTS, m_bMoreComPorts != 0);
    // RadioOfPort sends a port outside 2 to 8 to the Com1 radio, so an unset port 0 checks Com1.
    CheckDlgButton(RadioOfPort(settings_.Port()), true);
    ShowMorePorts();
    return true;
}

void CComPortDlg::OnMoreComPorts() {
    m_bMoreComPorts = IsDlgButtonChecked(IDC_MORE_COM_PORTS) ? 1 : 0;
    // All radios are cleared first; switching More Com Ports off while port 5 to 8 is set moves
    // the port to 1 before it is checked again.
    for (int n = 1; n <= kPortCount; ++n) CheckDlgButton(RadioOfPort(n), false);
    settings_.SetMoreComPorts(m_bMoreComPorts);
    if (!m_bMoreComPorts && settings_.Port() > 4) settings_.SetPort(1);
    CheckDlgButton(RadioOfPort(settings_.Port()), true);
    ShowMorePorts();
    // Repainted at once after the radios were shown or hidden.
    if (QWidget* window = Window()) window->repaint();
}

void CComPortDlg::OnOK() {
    m_bMoreComPorts = IsDlgButtonChecked(IDC_MORE_COM_PORTS) ? 1 : 0;
    int port = 1;
    // The last checked radio wins, and 1 is kept when none is checked.
    for (int n = 1; n <= kPortCount; ++n)
        if (IsDlgButtonChecked(RadioOfPort(n))) port = n;
    settings_.SetPort(port);
    settings_.SetMoreComPorts(m_bMoreComPorts);
    // The settings file is written here only; OnMoreComPorts changes the host's values without
    // writing them.
    settings_.WriteSetting(SETTING_MORE_COM_PORTS);
    settings_.WriteSetting(SETTING_PORT);
    EndDialog(IDOK);
}

// ---------------------------------------------------------------- selection method

CAutoDetectDlg::CAutoDetectDlg(std::function<void(bool)> afterClose)
    : Dialog(AutoDetectTemplate()), afterClose_(std::move(afterClose)) {}

bool CAutoDetectDlg::OnInitDialog() {
    // Manual selection is checked when the dialog opens.
    CheckDlgButton(IDC_CHOICE_SECOND, true);
    CheckDlgButton(IDC_CHOICE_FIRST, false);
    return true;
}

void CAutoDetectDlg::OnDestroy() {
    // Runs however the dialog closes, with true only when the automatic radio is checked at that
    // moment.
    if (afterClose_) afterClose_(IsDlgButtonChecked(IDC_CHOICE_FIRST));
}

// ---------------------------------------------------------------- results

CComResultsDlg::CComResultsDlg(const LinkHost& host, std::span<const std::uint8_t, 5> portStatus)
    : Dialog(ResultsTemplate()), host_(host) {
    // Five entries with index 0 unused, so status_[n] is port n's status.
    std::copy(portStatus.begin(), portStatus.end(), status_.begin());
}

bool CComResultsDlg::OnInitDialog() {
    for (int n = 1; n <= 4; ++n)
        SetDlgItemText(kStatusIds[n - 1], host_.LoadText(TXT_PORT_STATUS_FIRST + status_[n]));
    return true;
}

}  // namespace qorvel::link
