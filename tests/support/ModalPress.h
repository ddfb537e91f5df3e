#pragma once
// Presses a button of the modal dialogs that come up while it lives, as a person would. When a
// modal dialog stays up without such a button, the test fails and the dialog is ended, so that
// the test goes on instead of hanging until the suite's time-out.
#include <QTimer>

#include <chrono>
#include <string>

namespace qvtest {

class ModalPress {
public:
    explicit ModalPress(std::string caption, std::chrono::milliseconds patience = std::chrono::seconds(3));
    // Only at the modal windows with this title; the others are left alone.
    ModalPress(std::string caption, std::string title);
    ~ModalPress();
    ModalPress(const ModalPress&) = delete;
    ModalPress& operator=(const ModalPress&) = delete;

    // How often the button was pressed, and how many dialogs had to be ended without it.
    int Presses() const { return presses_; }
    int Ended() const { return ended_; }

private:
    void Look();

    std::string caption_;
    std::string title_;  // empty: every modal window
    QTimer timer_;
    int presses_ = 0;
    int ended_ = 0;
    int patience_;    // looks before a dialog without the button is ended
    int waited_ = 0;  // looks at a modal dialog without the button
};

}  // namespace qvtest
