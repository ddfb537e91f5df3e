#pragma once
// Dialogs built from a template: controls found by id, handlers bound by id and notification,
// modal and modeless runs. A dialog object works without a window: until one exists (or when
// there is no window system) control calls do nothing and reads give empty values, so that
// automation can drive dialog classes that are never shown.
#include "platform/ui/DialogTemplate.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

class QWidget;

namespace platform::ui {

class DialogWindow;

// Notifications a control sends to its dialog.
enum class Notify {
    Clicked,     // button, check box, radio button
    SelChange,   // combo box or list box selection changed by the user
    EditChange,  // edit text changed
    KillFocus,   // control lost the keyboard focus
    SetFocus,    // control got the keyboard focus (edits)
    LineUp,      // scroll bar's up arrow
    LineDown,    // scroll bar's down arrow
    DblClk,      // list box item double-clicked
};

class Dialog {
public:
    explicit Dialog(DialogTemplate dialogTemplate, Dialog* parent = nullptr);
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    const DialogTemplate& Template() const { return template_; }

    // Runs the dialog modally; returns the value given to EndDialog, or -1 when no window can
    // be made.
    int DoModal();
    // Creates and shows the window without waiting; false when no window can be made.
    bool Create();
    // Creates the window as a child inside `parent` (a property sheet's page); false when no
    // window can be made. Enter and Escape in it reach the window that holds it.
    bool CreateChild(QWidget* parent);
    void DestroyWindow();
    bool HasWindow() const { return window_ != nullptr; }
    // Ends a modal run with the result (a modeless window is hidden).
    void EndDialog(int result);

    void SetWindowText(std::string_view text);
    std::string GetWindowText() const;
    void ShowWindow(bool show);
    // Paints the shown window at once, so that it is seen before the caller goes on with work
    // that dispatches no events; the user's queued input stays queued.
    void UpdateWindow();

    // Controls.
    bool HasControl(int id) const;
    // A multi-line edit's text ends its lines with CR LF both ways.
    void SetDlgItemText(int id, std::string_view text);
    std::string GetDlgItemText(int id) const;
    void CheckDlgButton(int id, bool checked);
    bool IsDlgButtonChecked(int id) const;
    void EnableDlgItem(int id, bool enable);
    bool IsDlgItemEnabled(int id) const;
    void ShowDlgItem(int id, bool show);
    bool IsDlgItemVisible(int id) const;
    void SetEditLimit(int id, int characters);
    void SetEditReadOnly(int id, bool readOnly);
    // Selects the whole text of a single-line edit.
    void SelectEditText(int id);
    void SetFocusTo(int id);
    // Presses a button as the user would (the bound handler runs).
    void ClickButton(int id);

    // Combo boxes and list boxes.
    int AddString(int id, std::string_view text);
    void ResetContent(int id);
    int GetCount(int id) const;
    int GetCurSel(int id) const;  // -1 when nothing is selected
    void SetCurSel(int id, int index);
    std::string GetLBText(int id, int index) const;

    // Report list views.
    void InsertColumn(int id, int column, std::string_view heading, int widthDialogUnits);
    int InsertItem(int id, int row, std::string_view text);
    void SetItemText(int id, int row, int column, std::string_view text);
    std::string GetItemText(int id, int row, int column) const;
    int GetItemCount(int id) const;
    void DeleteAllItems(int id);
    // The columns share the list's client area equally, also once a vertical scroll bar takes
    // part of it: no horizontal scroll bar is needed.
    void ShareColumnsEqually(int id);

    // Progress bars.
    void SetRange(int id, int low, int high);
    void SetPos(int id, int position);
    int GetPos(int id) const;

    // Entries of the window's system menu (shown on right-click and Alt+Space).
    void AddSystemMenuItem(int commandId, std::string text);

    // Handlers: bound any time; they run when the control sends the notification.
    void Bind(int id, Notify notify, std::function<void()> handler);

    QWidget* Window() const;
    // The control's widget, or null.
    QWidget* GetDlgItem(int id) const;
    // Pixels of a length in dialog units on this dialog's window (0 without a window).
    int MapDialogUnits(int units, bool horizontal) const;

protected:
    // Called once the window and its controls exist; return value as the framework's.
    virtual bool OnInitDialog() { return true; }
    // Button 1 (OK) and Enter: ends the dialog with 1. Button 2, Escape and the close box: 2.
    virtual void OnOK() { EndDialog(1); }
    virtual void OnCancel() { EndDialog(2); }
    // Called when the window is about to go away.
    virtual void OnDestroy() {}

private:
    friend class DialogWindow;
    bool MakeWindow();
    void Dispatch(int id, Notify notify);
    void WindowClosing(bool accepted);

    DialogTemplate template_;
    Dialog* parent_;
    std::unique_ptr<DialogWindow> window_;
    std::map<std::pair<int, Notify>, std::function<void()>> handlers_;
    std::vector<std::pair<int, std::string>> systemMenu_;
    bool modal_ = false;
};

}  // namespace platform::ui
