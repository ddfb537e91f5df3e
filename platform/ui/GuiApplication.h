#pragma once
// The one GUI application object of the process, made on first need.

namespace platform::ui {

// True when a window system can be reached (or an offscreen platform was chosen), so that
// creating the GUI application will not abort the process.
bool DisplayAvailable();

// Makes sure the process has a GUI application: the host's when it made one, ours otherwise.
// False when there is no window system; nothing may then be shown.
bool EnsureGuiApplication();

// Ends the GUI application that EnsureGuiApplication made here (nothing when the host's serves).
// A host calls it before the process ends, while the toolkit's own state still stands; one that
// is not ended is left alone at exit.
void ReleaseGuiApplication();

// A call that may make the GUI application on its way ends it again before it returns: a
// module does not leave the application it made to the host's exit, where the static
// destructors would end it after the toolkit's own state (a crash at exit). The host's
// application, or one that stood before, stays. The call's windows must be gone by then.
class GuiApplicationScope {
public:
    GuiApplicationScope();
    ~GuiApplicationScope();
    GuiApplicationScope(const GuiApplicationScope&) = delete;
    GuiApplicationScope& operator=(const GuiApplicationScope&) = delete;

private:
    bool hadApplication_;
};

// Dispatches the window events that are waiting (Cancel buttons, repaints); returns at once.
void PumpMessages();

// Dispatches every event the window system holds for us up to now, also what it has not yet
// passed on (a key pressed a moment ago); returns at once.
void SyncWithWindowSystem();

}  // namespace platform::ui
