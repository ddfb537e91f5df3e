#include "platform/ui/Dialog.h"
#include "platform/ui/GuiApplication.h"

#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {
using namespace platform::ui;

DialogTemplate SampleTemplate() {
    DialogTemplate t;
    t.id = 900;
    t.caption = "Sample";
    t.cx = 200;
    t.cy = 120;
    t.controls = {
        {1, ControlKind::DefPushButton, "&Exit", 0, 140, 100, 50, 14},
        {10, ControlKind::CheckBox, "&Daylight Saving", 0, 10, 10, 100, 10},
        {11, ControlKind::Edit, "", 0, 10, 25, 40, 12, 3},
        {12, ControlKind::ComboBox, "", 0, 10, 40, 80, 60},
        {13, ControlKind::RadioButton, "First", WS_GROUP, 10, 60, 60, 10},
        {14, ControlKind::RadioButton, "Second", 0, 10, 70, 60, 10},
        {15, ControlKind::ListView, "", 0, 100, 10, 90, 60},
        {16, ControlKind::Progress, "", WS_DISABLED, 10, 85, 120, 8},
        {17, ControlKind::PushButton, "&Get", WS_HIDDEN, 80, 100, 50, 14},
    };
    return t;
}

class SampleDialog : public Dialog {
public:
    SampleDialog() : Dialog(SampleTemplate()) {
        Bind(10, Notify::Clicked, [this] { clicks.push_back(10); });
        Bind(11, Notify::EditChange, [this] { clicks.push_back(11); });
    }
    bool OnInitDialog() override {
        initialised = true;
        AddString(12, "Normal Volume");
        AddString(12, "Low Volume");
        SetCurSel(12, 1);
        return true;
    }
    std::vector<int> clicks;
    bool initialised = false;
};

TEST(Dialog, WithoutAWindowControlCallsDoNothing) {
    SampleDialog dialog;
    dialog.SetDlgItemText(11, "123");
    dialog.CheckDlgButton(10, true);
    EXPECT_EQ(dialog.GetDlgItemText(11), "");
    EXPECT_FALSE(dialog.IsDlgButtonChecked(10));
    EXPECT_EQ(dialog.GetCurSel(12), -1);
    EXPECT_FALSE(dialog.HasWindow());
    EXPECT_FALSE(dialog.initialised);
}

TEST(Dialog, ControlsAreBuiltFromTheTemplateAndFoundById) {
    ASSERT_TRUE(EnsureGuiApplication());
    SampleDialog dialog;
    ASSERT_TRUE(dialog.Create());
    EXPECT_TRUE(dialog.initialised);
    EXPECT_EQ(dialog.GetWindowText(), "Sample");
    EXPECT_EQ(dialog.GetDlgItemText(1), "&Exit");
    EXPECT_FALSE(dialog.IsDlgItemEnabled(16));
    EXPECT_FALSE(dialog.IsDlgItemVisible(17));
    EXPECT_EQ(dialog.GetCount(12), 2);
    EXPECT_EQ(dialog.GetLBText(12, 1), "Low Volume");
    EXPECT_EQ(dialog.GetCurSel(12), 1);

    dialog.SetDlgItemText(11, "12345");
    EXPECT_EQ(dialog.GetDlgItemText(11), "123") << "the edit's limit of 3 characters";

    dialog.ClickButton(10);
    EXPECT_TRUE(dialog.IsDlgButtonChecked(10));
    EXPECT_EQ(dialog.clicks, (std::vector<int>{11, 10}));

    dialog.CheckDlgButton(13, true);
    dialog.ClickButton(14);
    EXPECT_FALSE(dialog.IsDlgButtonChecked(13));
    EXPECT_TRUE(dialog.IsDlgButtonChecked(14));
    dialog.CheckDlgButton(14, false);
    EXPECT_FALSE(dialog.IsDlgButtonChecked(14));

    dialog.InsertColumn(15, 0, "Parameter", 50);
    dialog.InsertColumn(15, 1, "Value", 40);
    EXPECT_EQ(dialog.InsertItem(15, 0, "VF/VT Rate"), 0);
    dialog.SetItemText(15, 0, 1, "160");
    EXPECT_EQ(dialog.GetItemCount(15), 1);
    EXPECT_EQ(dialog.GetItemText(15, 0, 1), "160");
    dialog.DestroyWindow();
    EXPECT_FALSE(dialog.HasWindow());
}

TEST(Dialog, ModalRunEndsWithTheButtonsResult) {
    ASSERT_TRUE(EnsureGuiApplication());
    struct Case { int button; int result; };
    for (Case c : {Case{1, 1}, Case{2, 2}}) {
        SampleDialog dialog;
        QTimer::singleShot(0, [&] {
            if (c.button == 1) dialog.ClickButton(1);
            else dialog.Window()->close();  // close box: the dialog's Cancel
        });
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_FALSE(dialog.HasWindow());
    }
}

TEST(Dialog, ABoundHandlerReplacesTheDefaultOk) {
    ASSERT_TRUE(EnsureGuiApplication());
    SampleDialog dialog;
    int seen = 0;
    dialog.Bind(1, Notify::Clicked, [&] { ++seen; dialog.EndDialog(7); });
    QTimer::singleShot(0, [&] { dialog.ClickButton(1); });
    EXPECT_EQ(dialog.DoModal(), 7);
    EXPECT_EQ(seen, 1);
}

TEST(Dialog, NoWindowSystemMeansNoModalRun) {
    // Earlier tests of this program made the GUI application; a forked child would inherit it
    // and run the dialog for real. The child starts afresh instead, running only this test.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::unsetenv("DISPLAY");
            ::unsetenv("WAYLAND_DISPLAY");
            ::unsetenv("QT_QPA_PLATFORM");
            SampleDialog dialog;
            std::exit(dialog.DoModal() == -1 && !dialog.initialised ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
