#pragma once
// Which window a new window belongs to. A window that belongs to another is kept above it by the
// window manager, opens over it, and is not blocked by that window's modality.

class QWidget;

namespace platform::ui {

// The window a new window belongs to when its creator names none: the innermost modal window
// that runs (the dialog whose handler is at work), else the active window; null when there is
// neither.
QWidget* OwnerWindow();

// Makes the top-level `window` belong to `owner` (nothing when owner is null or the window
// itself). The window stays ours: the owner does not delete it when it goes.
void SetOwnerWindow(QWidget& window, QWidget* owner);

}  // namespace platform::ui
