#include "tests/support/WindowSystemInput.h"

#include <QEvent>
#include <qpa/qwindowsysteminterface.h>

namespace qvtest {

void QueueKeyForFocusWindow(Qt::Key key) {
    // No window: the toolkit gives the key to the focus window when it takes the key in.
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(nullptr, type, key,
                                                                                              Qt::NoModifier);
}

ImmediateWindowSystem::ImmediateWindowSystem() { QWindowSystemInterface::setSynchronousWindowSystemEvents(true); }
ImmediateWindowSystem::~ImmediateWindowSystem() { QWindowSystemInterface::setSynchronousWindowSystemEvents(false); }

}  // namespace qvtest
