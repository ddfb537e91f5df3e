/*
 * Shows property sheets: a dialog window holding a tab widget with one tab per page, plus OK,
 * Cancel and Apply buttons. DoModal makes the window, creates each page's window as a child of the
 * tabs, and sizes the tabs to fit the largest page. It then runs the window modally and tears it
 * down again. The sheet does not own its pages. Their windows are destroyed before the sheet's
 * window. Every accessor does nothing, or returns an empty value, while no window exists.
 */
#include "platform/ui/PropertySheet.h"

#include "platform/ui/GuiApplication.h"
#include "platform/ui/OwnerWindow.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <map>

namespace platform::ui {
namespace {

// The view's length is passed explicitly, so the text needs no terminating NUL.
QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

class SheetWindow : public QDialog {
public:
    SheetWindow(const std::string& caption, QWidget* over) {
        setWindowTitle(Q(caption));
        tabs = new QTabWidget(this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(tabs);
        auto* row = new QHBoxLayout();
        row->addStretch();
        const std::pair<int, const char*> buttons[] = {
            {PropertySheet::ID_OK, "OK"},
            {PropertySheet::ID_CANCEL, "Cancel"},
            {PropertySheet::ID_APPLY_NOW, "&Apply"},
        };
        for (const auto& [id, text] : buttons) {
            auto* button = new QPushButton(QString::fromUtf8(text), this);
            // With auto-default off, focusing another button does not make it the default, so
            // Enter keeps pressing OK.
            button->setAutoDefault(false);
            row->addWidget(button);
            this->buttons[id] = button;
        }
        this->buttons[PropertySheet::ID_OK]->setDefault(true);
        // Nothing on the pages is pending, as after the last apply.
        this->buttons[PropertySheet::ID_APPLY_NOW]->setEnabled(false);
        // OK and Cancel end the run with the sheet's own ids rather than the dialog's accepted and
        // rejected codes; Apply gets no handler here.
        connect(this->buttons[PropertySheet::ID_OK], &QPushButton::clicked, this, [this] { done(PropertySheet::ID_OK); });
        connect(this->buttons[PropertySheet::ID_CANCEL], &QPushButton::clicked, this,
                [this] { done(PropertySheet::ID_CANCEL); });
        layout->addLayout(row);
        if (over) {
            SetOwnerWindow(*this, over);
            // The window's centre is placed on the owner's centre, using the window's size before
            // adjustSize changes it.
            move(over->geometry().center() - rect().center());
        }
    }

    // Enter, Escape and the close box go through accept and reject, so they return the same ids as
    // the OK and Cancel buttons.
    void accept() override { done(PropertySheet::ID_OK); }
    void reject() override { done(PropertySheet::ID_CANCEL); }

    QTabWidget* tabs = nullptr;
    std::map<int, QPushButton*> buttons;
};

PropertySheet::PropertySheet(std::string caption, Dialog* parent, unsigned selectPage)
    : caption_(std::move(caption)), parent_(parent), selectPage_(selectPage) {}

PropertySheet::~PropertySheet() { DestroyWindow(); }

void PropertySheet::AddPage(PropertyPage& page) { pages_.push_back(&page); }

QWidget* PropertySheet::Window() const { return window_.get(); }

// Returns -1 when no window can be shown.
int PropertySheet::DoModal() {
    if (!EnsureGuiApplication()) {
        std::fprintf(stderr, "%s: no display to show this window on\n", caption_.c_str());
        return -1;
    }
    // Like a dialog's, the sheet belongs to its parent's window or to the window at work.
    QWidget* owner = parent_ && parent_->Window() ? parent_->Window() : OwnerWindow();
    window_ = std::make_unique<SheetWindow>(caption_, owner);
    QSize largest;
    for (PropertyPage* page : pages_) {
        // A page whose window cannot be made gets no tab, so later tab indexes no longer match
        // positions in pages_.
        if (!page->CreateChild(window_->tabs)) continue;
        largest = largest.expandedTo(page->Window()->size());
        window_->tabs->addTab(page->Window(), Q(page->Template().caption));
    }
    // Example: pages of 300x200 and 250x240 give largest 300x240; with a 24-pixel tab bar the tabs
    // need at least 308x272.
    window_->tabs->setMinimumSize(largest + QSize(8, window_->tabs->tabBar()->sizeHint().height() + 8));
    window_->adjustSize();
    // An out-of-range selectPage_ is ignored and the first tab stays current.
    if (selectPage_ < pages_.size()) window_->tabs->setCurrentIndex(static_cast<int>(selectPage_));
    // Runs once the tabs are filled and before the modal loop, so it can read and change pages and
    // buttons.
    OnInitDialog();
    const int result = window_->exec();
    // The window is gone before the result returns, so its pages have no windows once DoModal
    // ends.
    DestroyWindow();
    return result;
}

void PropertySheet::DestroyWindow() {
    // Without a window the pages have none either (and may be gone already).
    if (!window_) return;
    // The pages' windows go first: they belong to their page objects, not to the tabs.
    for (PropertyPage* page : pages_) page->DestroyWindow();
    // Deletes the sheet window together with its tabs and buttons.
    window_.reset();
}

void PropertySheet::EndDialog(int result) {
    if (window_) window_->done(result);
}

std::string PropertySheet::GetWindowText() const {
    return window_ ? window_->windowTitle().toStdString() : std::string();
}

bool PropertySheet::HasButton(int id) const { return window_ && window_->buttons.count(id); }

void PropertySheet::SetButtonText(int id, std::string_view text) {
    if (HasButton(id)) window_->buttons.at(id)->setText(Q(text));
}

std::string PropertySheet::GetButtonText(int id) const {
    return HasButton(id) ? window_->buttons.at(id)->text().toStdString() : std::string();
}

void PropertySheet::ShowButton(int id, bool show) {
    if (HasButton(id)) window_->buttons.at(id)->setVisible(show);
}

// isHidden rather than isVisible, so a button reads as visible before the sheet is shown.
bool PropertySheet::IsButtonVisible(int id) const { return HasButton(id) && !window_->buttons.at(id)->isHidden(); }

void PropertySheet::ClickButton(int id) {
    if (HasButton(id)) window_->buttons.at(id)->click();
}

// Centres on the primary screen's available area, not over the owner.
void PropertySheet::CenterWindow() {
    if (!window_) return;
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window_->move(screen->availableGeometry().center() - window_->rect().center());
}

// -1 without a window, as for a tab widget with no tabs.
int PropertySheet::GetActiveIndex() const { return window_ ? window_->tabs->currentIndex() : -1; }

void PropertySheet::SetActivePage(int index) {
    if (window_) window_->tabs->setCurrentIndex(index);
}

std::string PropertySheet::GetPageTitle(int index) const {
    return window_ ? window_->tabs->tabText(index).toStdString() : std::string();
}

}  // namespace platform::ui
