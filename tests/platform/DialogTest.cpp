/*
 * Tests for the platform::ui Dialog and PropertySheet over Qt. A DialogTemplate lists each
 * control's id, kind, text, style flags, position, size and an optional text limit; Create builds
 * Qt widgets from it and then calls OnInitDialog. Control calls are made by id and have no effect
 * until a window exists; handlers are bound per id and notification. DoModal runs until a button
 * or EndDialog gives a result, after which no window remains. A PropertySheet shows its pages on
 * tabs and ends by OK, Cancel or Escape inside a page.
 */
#include "platform/ui/Dialog.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/PropertySheet.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextDocument>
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
    // Field order is id, kind, text, style, x, y, width, height and text limit: edit 11 gets a
    // limit of 3.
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
    // Handlers can be bound before any window exists; they fire once Create has built the
    // controls.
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

// Before Create, setters are ignored, getters return "", false or -1, and OnInitDialog never runs.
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

    // A single-line edit cuts a program-set text to its limit, unlike the multi-line edit below.
    dialog.SetDlgItemText(11, "12345");
    EXPECT_EQ(dialog.GetDlgItemText(11), "123") << "the edit's limit of 3 characters";

    dialog.ClickButton(10);
    EXPECT_TRUE(dialog.IsDlgButtonChecked(10));
    // The 11 comes from the SetDlgItemText above, so a program-set edit text fires EditChange
    // before the click on 10.
    EXPECT_EQ(dialog.clicks, (std::vector<int>{11, 10}));

    // WS_GROUP on 13 starts the radio group 13 and 14 share, so clicking 14 unchecks 13;
    // unchecking 14 then leaves neither checked.
    dialog.CheckDlgButton(13, true);
    dialog.ClickButton(14);
    EXPECT_FALSE(dialog.IsDlgButtonChecked(13));
    EXPECT_TRUE(dialog.IsDlgButtonChecked(14));
    dialog.CheckDlgButton(14, false);
    EXPECT_FALSE(dialog.IsDlgButtonChecked(14));

    dialog.InsertColumn(15, 0, "Parameter", 50);
    dialog.InsertColumn(15, 1, "Value", 40);
    // InsertItem returns the new row's index, and SetItemText fills column 1 of that row.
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
        // A zero-delay timer fires once DoModal's event loop is running, so the click or close
        // reaches a modal dialog.
        QTimer::singleShot(0, [&] {
            if (c.button == 1) dialog.ClickButton(1);
            else dialog.Window()->close();  // close box: the dialog's Cancel
        });
        // Button 1 ends the dialog with 1 through the default OK, and the close box with 2.
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_FALSE(dialog.HasWindow());
    }
}

TEST(Dialog, ABoundHandlerReplacesTheDefaultOk) {
    ASSERT_TRUE(EnsureGuiApplication());
    SampleDialog dialog;
    int seen = 0;
    // With a handler bound to id 1, the default OK is not run: the handler runs once and its
    // EndDialog(7) becomes the result.
    dialog.Bind(1, Notify::Clicked, [&] { ++seen; dialog.EndDialog(7); });
    QTimer::singleShot(0, [&] { dialog.ClickButton(1); });
    EXPECT_EQ(dialog.DoModal(), 7);
    EXPECT_EQ(seen, 1);
}

TEST(Dialog, NoWindowSystemMeansNoModalRun) {
    // Earlier tests of this program made the GUI application; a forked child would inherit it
    // and run the dialog for real. The child starts afresh instead, running only this test.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child removes every display variable, so DoModal must return -1 without running
    // OnInitDialog; exit code 0 reports that both held.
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

// A list box notifies the user's choices only; a multi-line edit limits only what is typed.
DialogTemplate ListTemplate() {
    DialogTemplate t;
    t.id = 901;
    t.caption = "Lists";
    t.cx = 200;
    t.cy = 120;
    t.controls = {
        {20, ControlKind::ListBox, "", 0, 10, 10, 80, 60},
        {21, ControlKind::MultiLineEdit, "", 0, 100, 10, 90, 60, 5},
    };
    return t;
}

// Only user actions notify. SetCurSel, including one to 7, which clears the selection to -1, and
// ResetContent add nothing to seen; moving the widget's current row and emitting a double click
// give "sel 2" then "dbl 2".
TEST(Dialog, AListBoxNotifiesWhatTheUserDoesNotWhatTheProgramDoes) {
    ASSERT_TRUE(EnsureGuiApplication());
    Dialog dialog(ListTemplate());
    std::vector<std::string> seen;
    dialog.Bind(20, Notify::SelChange, [&] { seen.push_back("sel " + std::to_string(dialog.GetCurSel(20))); });
    dialog.Bind(20, Notify::DblClk, [&] { seen.push_back("dbl " + std::to_string(dialog.GetCurSel(20))); });
    ASSERT_TRUE(dialog.Create());
    for (const char* text : {"A", "B", "C"}) dialog.AddString(20, text);
    dialog.SetCurSel(20, 1);
    EXPECT_EQ(dialog.GetCurSel(20), 1);
    dialog.SetCurSel(20, 7);  // not in the list: nothing selected
    EXPECT_EQ(dialog.GetCurSel(20), -1);
    EXPECT_TRUE(seen.empty());

    // GetDlgItem gives the underlying Qt widget, so the test can drive it as a user would.
    auto* list = qobject_cast<QListWidget*>(dialog.GetDlgItem(20));
    ASSERT_NE(list, nullptr);
    list->setCurrentRow(2);  // as a click or an arrow key moves it
    emit list->itemDoubleClicked(list->item(2));
    dialog.ResetContent(20);
    EXPECT_EQ(seen, (std::vector<std::string>{"sel 2", "dbl 2"}));
    EXPECT_EQ(dialog.GetCount(20), 0);
}

TEST(Dialog, AMultiLineEditLimitsTypingButShowsAnyText) {
    ASSERT_TRUE(EnsureGuiApplication());
    Dialog dialog(ListTemplate());
    ASSERT_TRUE(dialog.Create());
    // A text set by the program is shown whole, 7 characters past the limit of 5; typed text is
    // cut to "abcde".
    dialog.SetDlgItemText(21, "1234567");
    EXPECT_EQ(dialog.GetDlgItemText(21), "1234567");
    auto* edit = qobject_cast<QPlainTextEdit*>(dialog.GetDlgItem(21));
    ASSERT_NE(edit, nullptr);
    edit->clear();
    edit->insertPlainText("abcdefgh");
    EXPECT_EQ(dialog.GetDlgItemText(21), "abcde");
}

// The limit counts what the edit's text is read back as: a line break as its two characters
// CR LF, one typed with Shift too; a break that does not fit whole is dropped. What it keeps of
// the text is kept as typed, no-break spaces too.
TEST(Dialog, AMultiLineEditCountsALineBreakAsTwoCharacters) {
    ASSERT_TRUE(EnsureGuiApplication());
    Dialog dialog(ListTemplate());
    ASSERT_TRUE(dialog.Create());
    auto* edit = qobject_cast<QPlainTextEdit*>(dialog.GetDlgItem(21));
    ASSERT_NE(edit, nullptr);
    struct Case { QString typed; std::string kept; };
    // Limit 5: "ab" plus a break is 4, so only "c" fits after it. In "abcd" a break would make 6,
    // so it is dropped and nothing after it is kept. A no-break space counts as one character and
    // stays a no-break space, and so does the emoji, leaving room for "abcd".
    const Case cases[] = {
        {"ab\ncdef", "ab\r\nc"},
        {"abcd\nef", "abcd"},
        {"a\n\nb", "a\r\n\r\n"},
        {QString::fromUtf8("a\u00A0b\u00A0cdef"), "a\u00A0b\u00A0c"},
        {QString::fromUtf8("\U0001F600abcdef"), "\U0001F600abcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept);
        edit->clear();
        edit->insertPlainText(c.typed);
        EXPECT_EQ(dialog.GetDlgItemText(21), c.kept);
    }
    // Shift+Enter breaks the line within its paragraph.
    edit->clear();
    edit->insertPlainText("ab");
    // Shift+Return inserts a line separator in the same block, as the next line asserts, yet it
    // still reads back as CR LF and counts two.
    QKeyEvent shiftEnter(QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier);
    QApplication::sendEvent(edit, &shiftEnter);
    ASSERT_TRUE(edit->document()->toRawText().contains(QChar::LineSeparator));
    edit->insertPlainText("cdef");
    EXPECT_EQ(dialog.GetDlgItemText(21), "ab\r\nc");
}

// Its lines end with CR LF, as a text is given and as it is read back.
TEST(Dialog, AMultiLineEditKeepsItsLineBreaksAsCrLf) {
    ASSERT_TRUE(EnsureGuiApplication());
    Dialog dialog(ListTemplate());
    ASSERT_TRUE(dialog.Create());
    dialog.SetDlgItemText(21, "a\r\nb\r\n\r\nc");
    auto* edit = qobject_cast<QPlainTextEdit*>(dialog.GetDlgItem(21));
    ASSERT_NE(edit, nullptr);
    // Each CR LF becomes one block break, the empty line included, and reading back restores CR
    // LF; a plain "\n" set on the widget also reads back as CR LF.
    EXPECT_EQ(edit->blockCount(), 4);
    EXPECT_EQ(dialog.GetDlgItemText(21), "a\r\nb\r\n\r\nc");
    edit->setPlainText("x\ny");  // as the user types a line break
    EXPECT_EQ(dialog.GetDlgItemText(21), "x\r\ny");
}

class TwoPageSheet : public PropertySheet {
public:
    TwoPageSheet() : PropertySheet("Sheet", nullptr, 1) {
        AddPage(first);
        AddPage(second);
    }
    // Members are constructed before the constructor body runs, so AddPage receives pages that
    // already exist.
    PropertyPage first{Page("First", 30)};
    PropertyPage second{Page("Second", 31)};
    std::vector<std::string> seen;

protected:
    bool OnInitDialog() override {
        // Recorded when the sheet initialises; the tests expect index 1 there.
        seen.push_back("active " + std::to_string(GetActiveIndex()));
        return true;
    }

private:
    // Builds a page template with a single push button carrying the given id.
    static DialogTemplate Page(const char* caption, int button) {
        DialogTemplate t;
        t.caption = caption;
        t.cx = 120;
        t.cy = 60;
        t.controls = {{button, ControlKind::PushButton, "&Go", 0, 10, 10, 50, 14}};
        return t;
    }
};

TEST(PropertySheet, PagesSitOnTabsAndTheSheetEndsByItsButtonsOrEscape) {
    ASSERT_TRUE(EnsureGuiApplication());
    struct Case { const char* how; int result; };
    for (Case c : {Case{"ok", PropertySheet::ID_OK}, Case{"cancel", PropertySheet::ID_CANCEL},
                   Case{"escape in a page", PropertySheet::ID_CANCEL}}) {
        SCOPED_TRACE(c.how);
        TwoPageSheet sheet;
        int clicks = 0;
        sheet.second.Bind(31, Notify::Clicked, [&] { ++clicks; });
        QTimer::singleShot(0, [&] {
            sheet.seen.push_back(sheet.GetPageTitle(0) + "|" + sheet.GetPageTitle(1));
            sheet.seen.push_back(sheet.HasButton(PropertySheet::ID_HELP) ? "help" : "no help");
            sheet.second.ClickButton(31);
            const std::string how = c.how;
            if (how == "ok") sheet.ClickButton(PropertySheet::ID_OK);
            else if (how == "cancel") sheet.ClickButton(PropertySheet::ID_CANCEL);
            else qobject_cast<QDialog*>(sheet.first.Window())->reject();
            // If the sheet is still visible, EndDialog(-2) ends it with a result no case expects,
            // so the test fails instead of hanging.
            if (sheet.Window()->isVisible()) sheet.EndDialog(-2);  // the sheet did not end
        });
        EXPECT_EQ(sheet.DoModal(), c.result);
        // Initialisation comes first, then the page titles, and the sheet has no Help button.
        EXPECT_EQ(sheet.seen, (std::vector<std::string>{"active 1", "First|Second", "no help"}));
        EXPECT_EQ(clicks, 1);
        // After DoModal neither the sheet nor its first page has a window left.
        EXPECT_FALSE(sheet.HasWindow());
        EXPECT_FALSE(sheet.first.HasWindow());
    }
}

}  // namespace
