// Ends the GUI application a test program made once all its tests have run, while the toolkit's
// own state still stands (the platform leaves one that nobody ended alone at exit).
#include "platform/ui/GuiApplication.h"

#include <gtest/gtest.h>

namespace {

class EndGuiApplication final : public ::testing::Environment {
public:
    void TearDown() override { platform::ui::ReleaseGuiApplication(); }
};

[[maybe_unused]] ::testing::Environment* const kEndGuiApplication =
    ::testing::AddGlobalTestEnvironment(new EndGuiApplication);

}  // namespace
