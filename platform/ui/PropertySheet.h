#pragma once
// A property sheet: pages (dialogs built from templates) on tabs, one page shown at a time,
// with the sheet's own buttons below them. Runs modally.
#include "platform/ui/Dialog.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace platform::ui {

class SheetWindow;

// A page of a sheet: its template's caption is the title of its tab.
class PropertyPage : public Dialog {
public:
    explicit PropertyPage(DialogTemplate dialogTemplate) : Dialog(std::move(dialogTemplate)) {}
};

class PropertySheet {
public:
    // The sheet's buttons, by the ids of their commands. A sheet has OK, Cancel and Apply Now;
    // it has no Help button.
    enum : int { ID_OK = 1, ID_CANCEL = 2, ID_HELP = 9, ID_APPLY_NOW = 0x3021 };

    PropertySheet(std::string caption, Dialog* parent = nullptr, unsigned selectPage = 0);
    virtual ~PropertySheet();
    PropertySheet(const PropertySheet&) = delete;
    PropertySheet& operator=(const PropertySheet&) = delete;

    // Pages appear in the order they are added; the sheet does not own them.
    void AddPage(PropertyPage& page);
    int GetPageCount() const { return static_cast<int>(pages_.size()); }

    // Runs the sheet modally; returns ID_OK or ID_CANCEL, or -1 when no window can be made.
    int DoModal();
    void EndDialog(int result);
    bool HasWindow() const { return window_ != nullptr; }
    QWidget* Window() const;

    std::string GetWindowText() const;
    // The sheet's buttons; calls about a button the sheet does not have do nothing.
    bool HasButton(int id) const;
    void SetButtonText(int id, std::string_view text);
    std::string GetButtonText(int id) const;
    void ShowButton(int id, bool show);
    bool IsButtonVisible(int id) const;
    void ClickButton(int id);
    // Places the window in the middle of the screen.
    void CenterWindow();
    int GetActiveIndex() const;
    void SetActivePage(int index);
    std::string GetPageTitle(int index) const;

protected:
    // The window and its pages exist.
    virtual bool OnInitDialog() { return true; }

private:
    void DestroyWindow();

    std::string caption_;
    Dialog* parent_;
    unsigned selectPage_;
    std::vector<PropertyPage*> pages_;
    std::unique_ptr<SheetWindow> window_;
};

}  // namespace platform::ui
