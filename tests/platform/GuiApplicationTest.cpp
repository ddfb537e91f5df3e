// The GUI application this copy of the platform makes, and its end before the process ends.
#include "platform/ui/GuiApplication.h"

#include <QApplication>
#include <QMessageBox>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// In a fresh process: 0 when the application made here ends on release and a host's does not.
int ReleaseEndsOnlyOurApplication() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!platform::ui::EnsureGuiApplication()) return 2;
    {
        QMessageBox box(QMessageBox::Information, "Qorvel10", "Getting parameters was\nsuccessful.");
        box.show();
        QApplication::processEvents();
    }
    platform::ui::ReleaseGuiApplication();
    if (QCoreApplication::instance()) return 3;
    int argc = 1;
    char name[] = "host";
    char* argv[] = {name, nullptr};
    QApplication host(argc, argv);
    if (!platform::ui::EnsureGuiApplication()) return 4;
    platform::ui::ReleaseGuiApplication();
    return QCoreApplication::instance() == &host ? 0 : 5;
}

// A host ends the application it made while the toolkit's own state still stands (left to the
// static destructors at exit it would outlive that state); a host's application is not ours.
TEST(GuiApplication, ReleaseEndsTheApplicationWeMadeOnly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh child: no application yet
    EXPECT_EXIT(std::exit(ReleaseEndsOnlyOurApplication()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
