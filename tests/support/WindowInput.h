#pragma once
// A person's input as the window system hands it over: clicks and keys through a window (the
// toolkit's whole route, modality and filters included), delivered at once or left queued for
// the next dispatch of events.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>

namespace qvtest {

// A click on the middle of the widget, delivered now.
inline void ClickNow(QWidget& widget) {
    QWidget* window = widget.window();
    window->winId();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      widget.mapTo(window, widget.rect().center()));
}

// A key pressed and released in the window, delivered now to what has its focus.
inline void PressKeyNow(QWidget& window, Qt::Key key) {
    window.winId();
    QTest::keyClick(window.window()->windowHandle(), key);
}

// A click on the middle of the widget that the user made while nothing dispatched events: it
// waits in the queue for the next dispatch.
inline void QueueClick(QWidget& widget) {
    QWidget* window = widget.window();
    window->winId();
    const QPointF at = widget.mapTo(window, widget.rect().center());
    const QPointF global = widget.mapToGlobal(widget.rect().center());
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QCoreApplication::postEvent(window->windowHandle(),
                                    new QMouseEvent(type, at, global, Qt::LeftButton, held, Qt::NoModifier));
    }
}

// A key the user pressed in the window while nothing dispatched events: it waits in the queue
// for the next dispatch, then goes to what has the window's focus.
inline void QueueKey(QWidget& window, Qt::Key key) {
    window.winId();
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QCoreApplication::postEvent(window.window()->windowHandle(), new QKeyEvent(type, key, Qt::NoModifier));
}

}  // namespace qvtest
