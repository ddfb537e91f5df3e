// What a dialog's controls were left showing, told apart from what the user changed: by the
// check of a box or radio, the selection of a list and the text of an edit.
#include "common/maindialog/ShownControls.h"
#include "platform/ui/GuiApplication.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using platform::ui::ControlKind;
using qorvel::maindialog::ShownControls;

enum { kEdit = 10, kBox = 11, kRadioA = 12, kRadioB = 13, kList = 14 };

platform::ui::DialogTemplate Template() {
    platform::ui::DialogTemplate t;
    t.caption = "shown";
    t.cx = 200;
    t.cy = 100;
    t.controls = {
        {kEdit, ControlKind::Edit, "", 0, 5, 5, 40, 12, 3},
        {kBox, ControlKind::CheckBox, "box", 0, 5, 20, 60, 10},
        {kRadioA, ControlKind::RadioButton, "a", platform::ui::WS_GROUP, 5, 34, 60, 10},
        {kRadioB, ControlKind::RadioButton, "b", 0, 5, 46, 60, 10},
        {kList, ControlKind::ComboBox, "", 0, 80, 5, 80, 14},
    };
    return t;
}

class ShownControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::ui::EnsureGuiApplication());
        ASSERT_TRUE(dialog.Create());
        dialog.AddString(kList, "zero");
        dialog.AddString(kList, "one");
    }
    void TearDown() override { dialog.DestroyWindow(); }

    platform::ui::Dialog dialog{Template()};
    ShownControls shown;
};

TEST_F(ShownControlsTest, AControlCountsAsChangedOnlyWhileItDiffersFromWhatWasNoted) {
    dialog.CheckDlgButton(kBox, true);
    dialog.CheckDlgButton(kRadioA, true);
    dialog.SetCurSel(kList, 1);
    for (int id : {kBox, kRadioA, kRadioB, kList}) shown.Note(dialog, id);
    EXPECT_FALSE(shown.Unchanged(dialog, kEdit)) << "nothing was noted for it";

    struct Case { int id; std::function<void()> change, back; };
    const Case cases[] = {
        {kBox, [&] { dialog.CheckDlgButton(kBox, false); }, [&] { dialog.CheckDlgButton(kBox, true); }},
        {kRadioB, [&] { dialog.CheckDlgButton(kRadioB, true); }, [&] { dialog.CheckDlgButton(kRadioA, true); }},
        {kList, [&] { dialog.SetCurSel(kList, 0); }, [&] { dialog.SetCurSel(kList, 1); }},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(shown.Unchanged(dialog, c.id)) << c.id;
        c.change();
        EXPECT_FALSE(shown.Unchanged(dialog, c.id)) << c.id;
        c.back();
        EXPECT_TRUE(shown.Unchanged(dialog, c.id)) << c.id;
    }
    EXPECT_TRUE(shown.AllUnchanged(dialog, {kBox, kRadioA, kRadioB, kList}));
    // A new caption is not a change the user made.
    dialog.SetDlgItemText(kRadioA, "relabelled");
    EXPECT_TRUE(shown.Unchanged(dialog, kRadioA));
    dialog.CheckDlgButton(kRadioB, true);
    EXPECT_FALSE(shown.AllUnchanged(dialog, {kBox, kRadioA, kList}));
}

// An edit that cannot hold its whole text reads back as that text until the user types.
TEST_F(ShownControlsTest, AnEditReadsAsItsWholeTextUntilTheUserChangesIt) {
    dialog.SetDlgItemText(kEdit, "1000");
    ASSERT_EQ(dialog.GetDlgItemText(kEdit), "100") << "the edit takes 3 characters";
    shown.NoteText(dialog, kEdit, "1000");
    EXPECT_TRUE(shown.Unchanged(dialog, kEdit));
    EXPECT_EQ(shown.Text(dialog, kEdit), "1000");
    dialog.SetDlgItemText(kEdit, "12");
    EXPECT_EQ(shown.Text(dialog, kEdit), "12");
    dialog.SetDlgItemText(kEdit, "100");
    EXPECT_EQ(shown.Text(dialog, kEdit), "1000");

    dialog.SetDlgItemText(kEdit, "42");
    shown.Note(dialog, kEdit);
    EXPECT_EQ(shown.Text(dialog, kEdit), "42");
}

// After the controls were read into the record, what they show is what it holds: a changed
// control counts as unchanged as it stands, and putting it back is a change; a control left
// alone keeps what was noted, an edit the whole text its limit cut.
TEST_F(ShownControlsTest, AfterAReadTheChangedControlsAreNotedAsTheyStand) {
    dialog.SetDlgItemText(kEdit, "1000");
    shown.NoteText(dialog, kEdit, "1000");
    shown.Note(dialog, kBox);
    shown.Note(dialog, kList);
    dialog.CheckDlgButton(kBox, true);
    dialog.SetCurSel(kList, 1);

    shown.NoteChanged(dialog);
    EXPECT_TRUE(shown.AllUnchanged(dialog, {kEdit, kBox, kList}));
    EXPECT_EQ(shown.Text(dialog, kEdit), "1000");
    dialog.CheckDlgButton(kBox, false);
    dialog.SetCurSel(kList, -1);
    EXPECT_FALSE(shown.Unchanged(dialog, kBox));
    EXPECT_FALSE(shown.Unchanged(dialog, kList));

    dialog.SetDlgItemText(kEdit, "12");
    shown.NoteChanged(dialog);
    dialog.SetDlgItemText(kEdit, "100");
    EXPECT_FALSE(shown.Unchanged(dialog, kEdit)) << "the text before the read is now a change";
    EXPECT_EQ(shown.Text(dialog, kEdit), "100");
}

}  // namespace
