#pragma once
// Holds the user off the windows that are open while the program works and dispatches events
// meanwhile (a transfer keeps its progress meter's Cancel working that way): while an object of
// this class lives, mouse, keyboard and close-box input to the windows that were open when it
// began is dropped, so that no click, key or default button starts other work or closes a window
// under the running one. Windows opened since (the progress meter, message boxes) get their
// input. Its end drops the input still queued for the held windows: none of it is replayed
// once the work is done. Without a GUI application it does nothing.
#include <memory>

namespace platform::ui {

class InputBlock {
public:
    InputBlock();
    ~InputBlock();
    InputBlock(const InputBlock&) = delete;
    InputBlock& operator=(const InputBlock&) = delete;

private:
    class Filter;
    std::unique_ptr<Filter> filter_;
};

// Takes in the input the user gave before now that the window system or the toolkit still holds
// and drops it, for every window: a window about to open (a message box) is answered only by
// what the user does once it is there, never by a key or click meant for one before it (a
// progress meter whose Cancel was off). Without a GUI application it does nothing.
void DropPendingInput();

}  // namespace platform::ui
