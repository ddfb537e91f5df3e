/*
 * A 10 ms timer calls Look. Look clicks the first visible, enabled button in the active modal
 * widget whose text is the caption, and ends that widget once it has gone patience_ consecutive
 * looks without one.
 */
#include "tests/support/ModalPress.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QWidget>
#include <gtest/gtest.h>

namespace qvtest {
namespace {
constexpr int kLookMs = 10;
}  // namespace

ModalPress::ModalPress(std::string caption, std::chrono::milliseconds patience)
    : caption_(std::move(caption)), patience_(static_cast<int>(patience.count() / kLookMs) + 1) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
    timer_.start(kLookMs);
}

ModalPress::ModalPress(std::string caption, std::string title) : ModalPress(std::move(caption)) {
    title_ = std::move(title);
}

ModalPress::~ModalPress() { timer_.stop(); }

void ModalPress::Look() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || (!title_.empty() && modal->windowTitle().toStdString() != title_)) {
        // No modal window, or one with another title, restarts the count.
        waited_ = 0;
        return;
    }
    for (QAbstractButton* button : modal->findChildren<QAbstractButton*>()) {
        if (button->text().toStdString() == caption_ && button->isVisible() && button->isEnabled()) {
            waited_ = 0;
            ++presses_;
            button->click();
            return;
        }
    }
    if (++waited_ < patience_) return;
    waited_ = 0;
    ++ended_;
    ADD_FAILURE() << "a modal dialog without a button \"" << caption_ << "\" was ended";
    // A QDialog is rejected so that its exec returns; any other widget is closed.
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->done(QDialog::Rejected);
    else modal->close();
}

}  // namespace qvtest
