#include "platform/ui/InputBlock.h"

#include "platform/ui/GuiApplication.h"

#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace platform::ui {
namespace {

// What a person does to a window: pointer, wheel, keys and the shortcuts they trigger, context
// menus, and the close box (a spontaneous close; the program's own closes go through).
bool IsUserInput(const QEvent& event) {
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return true;
    case QEvent::Close:
        return event.spontaneous();
    default:
        return false;
    }
}

}  // namespace

class InputBlock::Filter final : public QObject {
public:
    Filter() {
        for (QWidget* window : QApplication::topLevelWidgets()) held_.emplace_back(window);
        app_ = QCoreApplication::instance();
        app_->installEventFilter(this);
    }

    ~Filter() override {
        if (!app_) return;
        // What the user did meanwhile and the toolkit has not delivered yet, or the window
        // system not handed over yet, is delivered now, while it is still dropped.
        SyncWithWindowSystem();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (app_) app_->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate && IsHeldWindow(watched)) {
            // A click on a held window makes it the active one under a window manager, and the
            // keys (Escape for the meter) would then go to a window that drops them: the window
            // at work is made active again, as a modal one would be.
            QMetaObject::invokeMethod(this, [this] { ActivateWindowAtWork(); }, Qt::QueuedConnection);
            return false;
        }
        if (event->type() == QEvent::WindowActivate && TakesKeys(watched)) atWork_ = qobject_cast<QWidget*>(watched);
        if (!IsUserInput(*event) || !Held(watched)) return false;
        event->ignore();  // a close box refused, as a blocked window's is
        return true;
    }

private:
    bool IsHeldWindow(QObject* object) const {
        auto* widget = qobject_cast<QWidget*>(object);
        return widget && widget->isWindow() &&
               std::any_of(held_.begin(), held_.end(), [widget](const auto& w) { return w == widget; });
    }

    // A window opened since the hold began that takes the keys; not a notice that takes none
    // (the link's wait message), a tool tip or a pop-up.
    bool TakesKeys(QObject* object) const {
        auto* window = qobject_cast<QWidget*>(object);
        return window && window->isWindow() && window->isVisible() && !IsHeldWindow(window) &&
               window->windowType() != Qt::ToolTip && window->windowType() != Qt::Popup &&
               !(window->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    }

    // The window opened since the hold began that takes input: a modal one (a message box)
    // before another (the meter), and of those the one that was active last.
    void ActivateWindowAtWork() {
        QWidget* active = QApplication::activeWindow();
        if (active && !IsHeldWindow(active)) return;
        QWidget* target = QApplication::activeModalWidget();
        if (target && IsHeldWindow(target)) target = nullptr;
        if (!target && atWork_ && TakesKeys(atWork_)) target = atWork_;
        if (!target) {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (TakesKeys(window)) target = window;
        }
        if (!target) return;
        target->raise();
        target->activateWindow();
    }

    // Whether the object is one of the held windows or lies in one: a widget, a window-system
    // window, or an object of a widget (a keyboard shortcut).
    bool Held(QObject* object) const {
        for (; object; object = object->parent()) {
            if (auto* widget = qobject_cast<QWidget*>(object)) {
                QWidget* window = widget->window();
                return std::any_of(held_.begin(), held_.end(), [window](const auto& w) { return w == window; });
            }
            if (auto* handle = qobject_cast<QWindow*>(object)) {
                return std::any_of(held_.begin(), held_.end(),
                                   [handle](const auto& w) { return w && w->windowHandle() == handle; });
            }
        }
        return false;
    }

    QPointer<QCoreApplication> app_;
    std::vector<QPointer<QWidget>> held_;
    QPointer<QWidget> atWork_;  // the window opened since that was active last
};

// Drops every user input it sees while it is installed.
class DropAllInput final : public QObject {
protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (!IsUserInput(*event)) return false;
        event->ignore();
        return true;
    }
};

void DropPendingInput() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!qobject_cast<QApplication*>(app)) return;
    SyncWithWindowSystem();
    DropAllInput filter;
    app->installEventFilter(&filter);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    app->removeEventFilter(&filter);
}

InputBlock::InputBlock() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) filter_ = std::make_unique<Filter>();
}

InputBlock::~InputBlock() = default;

}  // namespace platform::ui
