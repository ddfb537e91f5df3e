/*
 * Shows modal message boxes described by a style word. An installed handler answers first, without
 * any window. Without a window system the text goes to standard error and the unconfirmed answer
 * is returned. Otherwise the style picks the box's buttons, icon, default and escape button,
 * pending input is dropped, and the clicked button is mapped back to its answer code.
 */
#include "platform/ui/MessageBox.h"

#include "platform/ui/GuiApplication.h"
#include "platform/ui/InputBlock.h"
#include "platform/ui/OwnerWindow.h"

#include <QMessageBox>
#include <QPushButton>

#include <cstdio>
#include <utility>
#include <vector>

namespace platform::ui {
namespace {

MessageBoxHandler& Handler() {
    static MessageBoxHandler handler;
    return handler;
}

struct ButtonSpec {
    const char* label;
    int id;
};

// Only the style's low four bits choose the set; a value not listed, including MB_OK, gets a
// single OK button.
std::vector<ButtonSpec> ButtonsFor(unsigned style) {
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{"OK", IDOK}, {"Cancel", IDCANCEL}};
    case MB_ABORTRETRYIGNORE: return {{"&Abort", IDABORT}, {"&Retry", IDRETRY}, {"&Ignore", IDIGNORE}};
    case MB_YESNOCANCEL: return {{"&Yes", IDYES}, {"&No", IDNO}, {"Cancel", IDCANCEL}};
    case MB_YESNO: return {{"&Yes", IDYES}, {"&No", IDNO}};
    case MB_RETRYCANCEL: return {{"&Retry", IDRETRY}, {"Cancel", IDCANCEL}};
    default: return {{"OK", IDOK}};
    }
}

QMessageBox::Icon IconFor(unsigned style) {
    switch (style & MB_ICONMASK) {
    case MB_ICONSTOP: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// The answer when the box is closed without a button (Escape, close box).
int EscapeAnswer(unsigned style) {
    switch (style & MB_TYPEMASK) {
    case MB_OK: return IDOK;
    case MB_YESNO: case MB_ABORTRETRYIGNORE: return 0;  // these boxes cannot be escaped
    default: return IDCANCEL;
    }
}

}  // namespace

// For example MB_YESNO | MB_ICONQUESTION is 0x24; masked with 0x0F it is 0x04, so the answer is
// IDNO.
int UnconfirmedAnswer(unsigned style) {
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: case MB_YESNOCANCEL: case MB_RETRYCANCEL: return IDCANCEL;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_YESNO: return IDNO;
    default: return IDOK;
    }
}

// The previous handler is returned so that a caller can put it back when it is done.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    return std::exchange(Handler(), std::move(handler));
}

int MessageBox(std::string_view text, std::string_view caption, unsigned style) {
    if (auto& handler = Handler())
        return handler(std::string(text), std::string(caption), style);
    if (!EnsureGuiApplication()) {
        std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(caption.size()), caption.data(),
                     static_cast<int>(text.size()), text.data());
        return UnconfirmedAnswer(style);
    }
    QMessageBox box(IconFor(style), QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())),
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    // The box belongs to the window at work, over which it opens and stays.
    SetOwnerWindow(box, OwnerWindow());
    std::vector<std::pair<QAbstractButton*, int>> buttons;
    auto specs = ButtonsFor(style);
    for (const auto& spec : specs)
        buttons.emplace_back(box.addButton(QString::fromUtf8(spec.label), QMessageBox::AcceptRole), spec.id);
    // MB_DEFBUTTON3 wins over MB_DEFBUTTON2; an index past the set (MB_YESNO with MB_DEFBUTTON3
    // gives 2 of two buttons) leaves the default unset.
    std::size_t def = (style & MB_DEFBUTTON3) ? 2 : (style & MB_DEFBUTTON2) ? 1 : 0;
    if (def < buttons.size()) box.setDefaultButton(static_cast<QPushButton*>(buttons[def].first));
    // Yes/No and Abort/Retry/Ignore boxes get no escape button, since their escape answer is 0.
    if (int esc = EscapeAnswer(style); esc != 0) {
        for (auto& [button, id] : buttons)
            if (id == esc) box.setEscapeButton(button);
    }
    // A key or click given before the box was there was meant for another window.
    DropPendingInput();
    box.exec();
    for (auto& [button, id] : buttons)
        if (box.clickedButton() == button) return id;
    // A box closed without a button answers as Escape would; for boxes that cannot be escaped it
    // gives the unconfirmed answer (IDNO for Yes/No).
    return EscapeAnswer(style) ? EscapeAnswer(style) : UnconfirmedAnswer(style);
}

}  // namespace platform::ui
