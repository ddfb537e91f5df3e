#pragma once
// The main dialog as the transactions see it: its three transaction flags and what they do to
// its controls. Every control operation does nothing while the dialog has no window, so the
// automation runner's hidden dialog serves as well.
#include <string>

namespace qorvel::transactions {

class TransactionDialog {
public:
    virtual ~TransactionDialog() = default;

    // A factory model-number change is under way.
    virtual int& ModelChangePending() = 0;
    // The last get or set found a device this module does not serve.
    virtual int& IdentityRefused() = 0;
    // Set when a get starts, cleared when it has read the device's record.
    virtual int& GetFailed() = 0;
    // Set by a get that cleared the record and read none, cleared by a get that reads one: the
    // controls still show the record before, so nothing may write the record meanwhile.
    virtual int& RecordCleared() = 0;

    virtual void ParametersToControls() = 0;
    virtual void ControlsToParameters() = 0;
    // Enables the controls by the device's capabilities (everything off with a non-zero argument).
    virtual void EnableControls(int disableAll) = 0;
    virtual void EnableControl(int id, bool enable) = 0;
    virtual std::string ControlText(int id) const = 0;

    // The dialog's own check of the record's values, where it has one: 1 when it replaced a
    // value (with its message), else 0. Works without a window.
    virtual int ValidateParameters() { return 0; }
    // The record was just read from a device or card, or restored to defaults: the model it now
    // holds is the one it was read with.
    virtual void NoteRecordRead() {}
    // The record's model is another than the one it was read or restored with: the user chose
    // it since (where the dialog reads a model into the record at all).
    virtual bool ModelChosen() const { return false; }
    // Ends the dialog as its Exit button does (after a refused device).
    virtual void CloseAsExit() {}
};

}  // namespace qorvel::transactions
