#pragma once
// The module's main dialog: shows the connected AED's operating parameters, lets the user edit
// them within what the device type allows and starts the transactions. The automation runner
// builds it without a window; everything that touches a control then does nothing.
#include "common/maindialog/ShownControls.h"
#include "platform/ui/Dialog.h"

#include <cstdint>
#include <span>

namespace qorvel::maindialog {
class MainDialogHost;
}

namespace qorvel32 {

class MainDialogCommands;

class CQorvel9xDlg : public platform::ui::Dialog {
public:
    // Loads the defaults of device type 9 into the global document.
    explicit CQorvel9xDlg(platform::ui::Dialog* parent);

    // Where the buttons' transactions and dialogs go; without them the buttons do nothing.
    // Dialogs made later start with the module-wide ones.
    void SetCommands(MainDialogCommands* commands) { commands_ = commands; }
    static void InstallCommands(MainDialogCommands* commands);

    // Record and controls.
    void ParametersToControls();
    void ControlsToParameters();
    // 1 when a value was replaced with a message, else 0; works without a window.
    int ValidateParameters();
    int EnableControlsByDeviceType();
    int FillCprPromptList(int promptSet, int deviceType);
    // The record was read from a device or card, or restored, or the dialog starts with it: its
    // model is the one it was read with. A Set in the factory reads the model edit into the
    // record; ModelChosen tells when that gave it another model (the user typed one).
    void NoteRecordRead();
    bool ModelChosen() const;

    // Handlers.
    void OnVScroll(int scrollCode, int spinId);
    void OnPassword();
    void OnGetAedConfiguration();
    void OnSetAedConfiguration();
    void OnUserDefinedIdentifiers();
    void OnOptions();
    void OnSetBattery();
    void OnRestoreDefaultConfiguration();
    void OnRunMbat();
    void OnCalibration();
    void OnChangeModelNumberEdit();
    void OnManualButton();
    void OnSysCommand(int command);

    // The transactions as the automation runner calls them (silently, without a window).
    // GetAedParameters: true when the device's record was read and needed no correction.
    bool GetAedParameters();
    // One set attempt (0 is the first); whether it completed, and its result in *result.
    bool SetAedParameters(int* result, int attempt);
    // 0 when the record the device returned equals the document's, else the comparison's code.
    int VerifyWrittenParameters(std::span<const std::uint8_t, 128> reply);
    void ShowSetResult(bool completed, int result);

    // 1 while a get runs and after a failed one, 0 after a successful one.
    int m_bGetFailed = 0;
    // A get left the record cleared (qorvel::transactions::TransactionDialog::RecordCleared):
    // never while this module's get leaves the record as it finds it.
    int m_bRecordCleared = 0;

protected:
    bool OnInitDialog() override;

private:
    void NoteShownRecord();

    qorvel::maindialog::MainDialogHost& host_;
    MainDialogCommands* commands_;
    // What the record left the controls showing, so that what the user did not change is kept.
    qorvel::maindialog::ShownControls shown_;
    // The model number the record was read or restored with.
    std::int32_t modelAsRead_ = 0;
};

// The main dialog's template (id 201).
platform::ui::DialogTemplate MainDialogTemplate();

}  // namespace qorvel32
