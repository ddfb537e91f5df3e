#pragma once
// Modal message boxes with the button and icon codes the modules use.
#include <functional>
#include <string>
#include <string_view>

namespace platform::ui {

// Box styles: one button set, optionally one icon and one default button.
enum : unsigned {
    MB_OK = 0x00,
    MB_OKCANCEL = 0x01,
    MB_ABORTRETRYIGNORE = 0x02,
    MB_YESNOCANCEL = 0x03,
    MB_YESNO = 0x04,
    MB_RETRYCANCEL = 0x05,
    MB_TYPEMASK = 0x0F,
    MB_ICONSTOP = 0x10,
    MB_ICONHAND = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_ICONASTERISK = 0x40,
    MB_ICONMASK = 0xF0,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
};

// The button that closed a box.
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

// The answer of a box that nobody saw: an OK box is acknowledged, a question is not confirmed.
int UnconfirmedAnswer(unsigned style);

// Answers boxes in place of a person (tests, recorders).
using MessageBoxHandler =
    std::function<int(const std::string& text, const std::string& caption, unsigned style)>;

// Installs a handler for this binary's boxes and returns the one it replaces (empty: show them).
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// Shows a modal box and returns the button pressed. Without a window system the text goes to
// standard error and the box answers as nobody confirmed it.
int MessageBox(std::string_view text, std::string_view caption, unsigned style);

}  // namespace platform::ui
