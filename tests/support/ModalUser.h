#pragma once
// Plays the user at the modal windows that come up, one action per window in order; a window
// no action is left for is closed, and so is one that its action left open (a failure), so
// that a run never waits for a person. Ends with its scope.
#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace qvtest {

class ModalUser {
public:
    using Action = std::function<void(QWidget& window)>;
    explicit ModalUser(std::vector<Action> actions) : actions_(std::move(actions)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        timer_.start();
    }
    // The titles of the windows that came up, in order.
    const std::vector<std::string>& Titles() const { return titles_; }

    // Clicks the window's button with this caption; closes the window when there is none.
    static void Click(QWidget& window, const QString& caption) {
        for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
            if (button->text() == caption) {
                button->click();
                return;
            }
        }
        ADD_FAILURE() << "no button " << caption.toStdString() << " on " << window.windowTitle().toStdString();
        window.close();
    }

private:
    void Look() {
        QWidget* window = QApplication::activeModalWidget();
        if (!window) return;
        if (window == last_) {
            if (++stuck_ == kPatience) {
                ADD_FAILURE() << "still open after its action: " << window->windowTitle().toStdString();
                window->close();
            }
            return;
        }
        last_ = window;
        stuck_ = 0;
        titles_.push_back(window->windowTitle().toStdString());
        if (next_ < actions_.size()) actions_[next_++](*window);
        else window->close();
    }

    std::vector<Action> actions_;
    std::size_t next_ = 0;
    std::vector<std::string> titles_;
    QPointer<QWidget> last_;
    // Looks at a window that stays open after its action before closing it.
    static constexpr int kPatience = 400;
    int stuck_ = 0;
    QTimer timer_;
};

}  // namespace qvtest
