#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ModalPress.h"
#include "tests/support/WindowSystemInput.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
using namespace platform::ui;

TEST(MessageBox, UnconfirmedAnswersNeverConfirm) {
    struct Case { unsigned style; int answer; };
    const Case cases[] = {
        {MB_OK, IDOK}, {MB_OK | MB_ICONSTOP, IDOK}, {MB_OKCANCEL, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, IDNO}, {MB_YESNOCANCEL, IDCANCEL},
        {MB_RETRYCANCEL, IDCANCEL}, {MB_ABORTRETRYIGNORE, IDABORT},
    };
    for (const auto& c : cases) EXPECT_EQ(UnconfirmedAnswer(c.style), c.answer) << c.style;
}

TEST(MessageBox, RecorderKeepsTextAndGivesPresetAnswers) {
    qvtest::MessageRecorder recorder;
    recorder.Answer({IDYES});
    EXPECT_EQ(MessageBox("Proceed?", "Qorvel10", MB_YESNO), IDYES);
    EXPECT_EQ(MessageBox("Again?", "Qorvel10", MB_YESNO), IDNO);
    ASSERT_EQ(recorder.Boxes().size(), 2u);
    EXPECT_EQ(recorder.Boxes()[0].text, "Proceed?");
    EXPECT_EQ(recorder.Boxes()[1].style, static_cast<unsigned>(MB_YESNO));
}

TEST(MessageBox, WithoutAWindowSystemTheTextGoesToStandardErrorAndNothingIsConfirmed) {
    // A child process without a display must neither abort nor confirm. It starts afresh, so
    // that a GUI application made by an earlier test of this program cannot show the box.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::unsetenv("DISPLAY");
            ::unsetenv("WAYLAND_DISPLAY");
            ::unsetenv("QT_QPA_PLATFORM");
            int answer = MessageBox("Erase the card?", "Qorvel10", MB_YESNO);
            std::exit(answer == IDNO ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "Erase the card\\?");
}

// A key the user pressed in the window that was at work before, which the window system hands
// over only when the box is there, is no answer to the box: it stays until the user answers it.
TEST(MessageBox, AKeyOnItsWayWhenTheBoxOpensDoesNotAnswerIt) {
    ASSERT_TRUE(platform::ui::EnsureGuiApplication());
    QWidget before;
    before.setWindowTitle("before");
    before.show();
    before.activateWindow();
    const qvtest::ImmediateWindowSystem immediate;  // the focus moves as soon as a window asks for it
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        qvtest::ModalPress user("OK", "Question");
        qvtest::QueueKeyForFocusWindow(key);
        EXPECT_EQ(platform::ui::MessageBox("Go on?", "Question", platform::ui::MB_OKCANCEL), platform::ui::IDOK);
        EXPECT_EQ(user.Presses(), 1);
    }
}

}  // namespace
