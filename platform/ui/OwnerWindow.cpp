#include "platform/ui/OwnerWindow.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace platform::ui {

QWidget* OwnerWindow() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

void SetOwnerWindow(QWidget& window, QWidget* owner) {
    if (!owner || owner == &window || !window.isWindow()) return;
    owner = owner->window();
    // The toolkit's parent would delete the window with its owner; the transient parent only
    // ties the two windows together.
    owner->winId();
    window.winId();
    if (QWindow* handle = window.windowHandle()) handle->setTransientParent(owner->windowHandle());
}

}  // namespace platform::ui
