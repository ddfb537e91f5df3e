#pragma once
// The module's main dialog: shows the connected AED's operating parameters, lets the user edit
// them within what the device supports and starts the transactions. The automation runner
// builds it without a window; everything that touches a control then does nothing.
#include "common/maindialog/ShownControls.h"
#include "platform/ui/Dialog.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace qorvel::maindialog {
class MainDialogHost;
class SubDialogs;
}  // namespace qorvel::maindialog

namespace qorvel10 {

class CFileClass;
class MainDialogTransactions;

class CQorvelDlg : public platform::ui::Dialog {
public:
    explicit CQorvelDlg(platform::ui::Dialog* parent);

    // Where the buttons' transactions and dialogs go; without them the buttons do nothing.
    // Dialogs made later start with the module-wide ones.
    void SetTransactions(MainDialogTransactions* transactions) { transactions_ = transactions; }
    void SetSubDialogs(qorvel::maindialog::SubDialogs* dialogs) { subDialogs_ = dialogs; }
    static void InstallTransactions(MainDialogTransactions* transactions);
    static void InstallSubDialogs(qorvel::maindialog::SubDialogs* dialogs);

    // The version check reads the module's product version and ends the process when it is
    // out of range; both can be replaced.
    using VersionSource = std::function<void(int* major, int* minor)>;
    using ProcessExit = std::function<void(int code)>;
    void SetVersionSource(VersionSource source) { versionSource_ = std::move(source); }
    void SetProcessExit(ProcessExit exit) { processExit_ = std::move(exit); }
    // What "Help" opens and the program that opens it: the build's address and xdg-open unless
    // replaced.
    void SetDownloadPage(std::string address, std::string opener) {
        downloadAddress_ = std::move(address);
        pageOpener_ = std::move(opener);
    }

    // Record and controls.
    void ParametersToControls();
    void ControlsToParameters();
    void FillCprPromptLists();
    bool EnableControlsByCapability(int disableAll);
    bool SelectComboItemByText(int id, const std::string& text);

    // The transactions, as the automation runner runs them on a dialog without a window: a get
    // that answers whether the device's record was read; one set attempt that answers whether it
    // completed and leaves its result; the set's closing message.
    bool GetAedParameters();
    bool SetAedParameters(int* result, int attempt);
    void ShowSetResult(bool completed, int result);
    // The record block the set sends and the read-back's check (see common/transactions).
    void PackParameterBlock(std::span<std::uint8_t> buffer, std::size_t offset);
    void UnpackParameterBlock(std::span<const std::uint8_t> source, std::size_t offset, CFileClass* document = nullptr);
    int VerifyWrittenParameters(std::span<const std::uint8_t, 128> reply);

    // Handlers.
    void OnVScroll(int scrollCode, int spinId);
    void OnChangeLcdContrast();
    void OnKillFocusLcdContrast();
    void OnManualButton();
    void OnEditChangePromptSet();
    void OnSelChangePromptSet();
    void OnChangeModelNumberEdit();
    void OnGetAedConfiguration();
    void OnSetAedConfiguration();
    void OnRestoreDefaultConfiguration();
    void OnChangeModelNumber();
    void OnUserDefinedIdentifiers();
    void OnOptions();
    void OnSetBattery();
    void OnRunMbat();
    void OnSysCommand(int command);

    int m_bModelChangePending = 0;
    int m_bIdentityRefused = 0;
    int m_bGetFailed = 0;
    // A get left the record cleared (see TransactionDialog::RecordCleared).
    int m_bRecordCleared = 0;

protected:
    bool OnInitDialog() override;

private:
    void CheckProductVersion();
    void ShowRate(int id, int value);
    void NoteShownRecord();

    qorvel::maindialog::MainDialogHost& host_;
    MainDialogTransactions* transactions_;
    qorvel::maindialog::SubDialogs* subDialogs_;
    VersionSource versionSource_;
    ProcessExit processExit_;
    std::string downloadAddress_;
    std::string pageOpener_;
    // What the record left the controls showing, so that what the user did not change is kept.
    qorvel::maindialog::ShownControls shown_;
};

// The main dialog's template (id 201).
platform::ui::DialogTemplate MainDialogTemplate();

// The address the window menu's "Help" entry opens; empty when the build names none.
const char* DownloadPageAddress();

}  // namespace qorvel10
