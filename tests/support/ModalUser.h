#pragma once
// Plays the user at the modal windows a test makes come up.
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

// Plays the user at the modal windows that come up, one action per window in order; a window
// no action is left for is closed, so that a run never waits for a person. Ends with its scope.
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
        if (!window || window == last_) return;
        last_ = window;
        titles_.push_back(window->windowTitle().toStdString());
        if (next_ < actions_.size()) actions_[next_++](*window);
        else window->close();
    }

    std::vector<Action> actions_;
    std::size_t next_ = 0;
    std::vector<std::string> titles_;
    QPointer<QWidget> last_;
    QTimer timer_;
};

}  // namespace qvtest
