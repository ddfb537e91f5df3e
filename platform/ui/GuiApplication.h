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
// A host calls it before the process ends: an application left to the static destructors at exit
// outlives the toolkit's own state, which it still uses then.
void ReleaseGuiApplication();

// Dispatches the window events that are waiting (Cancel buttons, repaints); returns at once.
void PumpMessages();

}  // namespace platform::ui
