#pragma once
// Input as a window system such as X hands it over, for the races that only it shows: a key the
// system has taken but the toolkit not yet read goes to whichever window has the focus when it
// is read, and the focus moves as soon as the program asks for it.
#include <Qt>

namespace qvtest {

// A key pressed and released that waits in the window system's queue until events are next
// dispatched, and then goes to the window that has the focus at that moment.
void QueueKeyForFocusWindow(Qt::Key key);

// While it lives, the window system's events (a window's activation among them) take effect at
// once instead of at the next dispatch.
class ImmediateWindowSystem {
public:
    ImmediateWindowSystem();
    ~ImmediateWindowSystem();
    ImmediateWindowSystem(const ImmediateWindowSystem&) = delete;
    ImmediateWindowSystem& operator=(const ImmediateWindowSystem&) = delete;
};

}  // namespace qvtest
