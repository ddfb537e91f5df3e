#pragma once
// The port dialogs of the link: the Options choice, the port selection, the selection method
// (automatic detection or manual choice) and the detection results.
#include "platform/ui/Dialog.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>

namespace qorvel::link {

class LinkHost;
class PortSettingsHost;

// Control ids shared by the dialogs.
enum PortDialogControl : int {
    IDC_CHOICE_FIRST = 2101,  // first radio of a choice
    IDC_CHOICE_SECOND = 2102,
    IDC_CHOICE_CLEAR_CARD = 2100,  // the Options dialog's hidden third choice
    IDC_MORE_COM_PORTS = 1061,
};

// "Options": select the port (choice 1) or establish the communication speed again (2). A module
// may have the dialog carry a third choice, "&Clear Qorvel Options Card", made hidden and never
// shown; OK with neither visible choice checked gives 0.
class COptionsDlg : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = 504;
    // choice receives the user's choice; 0 until OK is pressed.
    explicit COptionsDlg(int& choice, bool hiddenClearCardChoice = false);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    int& choice_;
};

// "Com Port Update": Com1 to Com8 (Com5 to Com8 only with "More Com Ports").
class CComPortDlg : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = 505;
    static constexpr int kPortCount = 8;
    explicit CComPortDlg(PortSettingsHost& settings);

    static int RadioOfPort(int port) { return IDC_CHOICE_FIRST - 1 + (port >= 2 && port <= kPortCount ? port : 1); }

    std::uint32_t m_bMoreComPorts;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnMoreComPorts();

private:
    void ShowMorePorts();
    PortSettingsHost& settings_;
};

// "Com Port Selection Method": once it is closed, however that happened, the chosen method runs.
class CAutoDetectDlg : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = 516;
    // afterClose receives whether the automatic detection was chosen.
    explicit CAutoDetectDlg(std::function<void(bool automatic)> afterClose);

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;

private:
    std::function<void(bool)> afterClose_;
};

// "Com Port Detection Results": the status of COM1 to COM4.
class CComResultsDlg : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = 517;
    // Status text controls of COM1 to COM4.
    static constexpr std::array<int, 4> kStatusIds{2001, 2002, 2013, 2014};
    CComResultsDlg(const LinkHost& host, std::span<const std::uint8_t, 5> portStatus);

protected:
    bool OnInitDialog() override;

private:
    const LinkHost& host_;
    std::array<std::uint8_t, 5> status_;
};

}  // namespace qorvel::link
