// The choice of the data location before a set and a get, offscreen: which radio a value opens
// on, what OK and Cancel leave, and automation's fixed choice.
#include "Qorvel32/CFileClass.h"
#include "Qorvel32/CQorvel32App.h"
#include "Qorvel32/DataLocationDlg.h"
#include "platform/ui/GuiApplication.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ModalUser.h"

#include <QRadioButton>
#include <gtest/gtest.h>

#include <string>

namespace {

using namespace qorvel32;
using qvtest::ModalUser;

// The tests change the global `m_dataLocation` and silent mode, so the fixture saves the one and
// resets the other.
class DataLocation : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::ui::EnsureGuiApplication());
        saved_ = theDoc.m_dataLocation;
        theApp.SetSilentMode(0);
    }
    void TearDown() override {
        theDoc.m_dataLocation = saved_;
        theApp.SetSilentMode(0);
    }
    qvtest::MessageRecorder recorder;

private:
    // The data location as it was before the test, put back in `TearDown`.
    std::uint8_t saved_ = 0;
};

// The text must match exactly, mnemonic `&` included. A miss records a failure and returns null,
// so callers check before clicking.
QRadioButton* Radio(QWidget& window, const char* text) {
    for (QRadioButton* r : window.findChildren<QRadioButton*>())
        if (r->text() == text) return r;
    ADD_FAILURE() << "no radio " << text;
    return nullptr;
}

TEST_F(DataLocation, TheSetDialogOpensOnTheValueAndOkTakesTheSelection) {
    struct Case {
        std::uint8_t start;
        int selected;           // the radio checked when the dialog opens
        int click;              // 0: none
        std::uint8_t result;
    };
    using D = CDataLocationDlg;
    // Value 1 maps to internal memory, 2 to the card slot and 3 to the PC card. Values outside 1
    // to 3, such as 0 or 7, open on the PC card and OK turns them into 3.
    const Case cases[] = {
        {1, D::IDC_INTERNAL_MEMORY, 0, 1}, {2, D::IDC_AED_CARD_SLOT, 0, 2}, {3, D::IDC_PC_CARD, 0, 3},
        {0, D::IDC_PC_CARD, 0, 3},         {7, D::IDC_PC_CARD, 0, 3},       {3, D::IDC_PC_CARD, D::IDC_INTERNAL_MEMORY, 1},
        {1, D::IDC_INTERNAL_MEMORY, D::IDC_PC_CARD, 3}, {2, D::IDC_AED_CARD_SLOT, D::IDC_PC_CARD, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " clicked " + std::to_string(c.click));
        // The dialog is given this variable and only writes to it on OK, as the checks at 271 and
        // 273 show.
        std::uint8_t location = c.start;
        CDataLocationDlg dialog(location);
        ASSERT_TRUE(dialog.Create());
        EXPECT_EQ(dialog.GetWindowText(), "Set Option Parameters");
        // Exactly one radio is checked: the one the start value maps to.
        for (int id : {D::IDC_INTERNAL_MEMORY, D::IDC_AED_CARD_SLOT, D::IDC_PC_CARD})
            EXPECT_EQ(dialog.IsDlgButtonChecked(id), id == c.selected) << id;
        // The card slot's radio is there and enabled, but nobody sees it.
        EXPECT_TRUE(dialog.HasControl(D::IDC_AED_CARD_SLOT));
        // A start value of 2 still checks this hidden radio, and OK then keeps 2.
        EXPECT_FALSE(dialog.IsDlgItemVisible(D::IDC_AED_CARD_SLOT));
        EXPECT_TRUE(dialog.IsDlgItemEnabled(D::IDC_AED_CARD_SLOT));
        EXPECT_TRUE(dialog.IsDlgItemVisible(D::IDC_INTERNAL_MEMORY));
        EXPECT_TRUE(dialog.IsDlgItemVisible(D::IDC_PC_CARD));
        // A `click` of 0 leaves the initial choice, so OK reports the start value as mapped.
        if (c.click) dialog.ClickButton(c.click);
        EXPECT_EQ(location, c.start) << "changed before OK";
        // Button ID 1 is OK; only now does `location` take the selection.
        dialog.ClickButton(1);
        EXPECT_EQ(location, c.result);
        dialog.DestroyWindow();
    }
}

TEST_F(DataLocation, TheGetDialogOffersMemoryOrPcCardOnly) {
    struct Case {
        std::uint8_t start;
        int selected;
        int click;
        std::uint8_t result;
    };
    using D = CData2LocationDlg;
    // This dialog has no slot radio, so a start value of 2 opens on the PC card and OK yields 3.
    const Case cases[] = {
        {1, D::IDC_INTERNAL_MEMORY, 0, 1}, {2, D::IDC_PC_CARD, 0, 3}, {3, D::IDC_PC_CARD, 0, 3},
        {0, D::IDC_PC_CARD, 0, 3},         {3, D::IDC_PC_CARD, D::IDC_INTERNAL_MEMORY, 1},
        {1, D::IDC_INTERNAL_MEMORY, D::IDC_PC_CARD, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " clicked " + std::to_string(c.click));
        std::uint8_t location = c.start;
        CData2LocationDlg dialog(location);
        ASSERT_TRUE(dialog.Create());
        EXPECT_EQ(dialog.GetWindowText(), "Get Option Parameters");
        EXPECT_FALSE(dialog.HasControl(2102));
        for (int id : {D::IDC_INTERNAL_MEMORY, D::IDC_PC_CARD})
            EXPECT_EQ(dialog.IsDlgButtonChecked(id), id == c.selected) << id;
        if (c.click) dialog.ClickButton(c.click);
        dialog.ClickButton(1);
        EXPECT_EQ(location, c.result);
        dialog.DestroyWindow();
    }
}

// Each case calls one runner through a member pointer. OK returns 1 and stores the pick, while
// Cancel returns 2 and leaves `m_dataLocation` at its start value.
TEST_F(DataLocation, TheRunnersReturnOkOrCancelAndCancelKeepsTheValue) {
    struct Case {
        const char* what;
        int (CQorvel32App::*runner)();
        const char* title;
        std::uint8_t start;
        const char* pick;   // radio clicked before the button, or null
        const char* button;
        int result;
        std::uint8_t after;
    };
    // In the get cases a start of 2 comes back as 3 even on a plain OK, because the get dialog has
    // no slot choice.
    const Case cases[] = {
        {"set, OK", &CQorvel32App::RunSetLocationDlg, "Set Option Parameters", 1, "&PC Card (PCMCIA) Socket", "&OK", 1, 3},
        {"set, Cancel", &CQorvel32App::RunSetLocationDlg, "Set Option Parameters", 1, "&PC Card (PCMCIA) Socket", "&Cancel", 2, 1},
        {"set, OK on the slot", &CQorvel32App::RunSetLocationDlg, "Set Option Parameters", 2, nullptr, "&OK", 1, 2},
        {"get, OK", &CQorvel32App::RunGetLocationDlg, "Get Option Parameters", 3, "&Internal Memory", "&OK", 1, 1},
        {"get, Cancel", &CQorvel32App::RunGetLocationDlg, "Get Option Parameters", 3, "&Internal Memory", "&Cancel", 2, 3},
        {"get, OK on the slot", &CQorvel32App::RunGetLocationDlg, "Get Option Parameters", 2, nullptr, "&OK", 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        theDoc.m_dataLocation = c.start;
        ModalUser user({[&](QWidget& w) {
            if (c.pick)
                if (QRadioButton* r = Radio(w, c.pick)) r->click();
            ModalUser::Click(w, c.button);
        }});
        EXPECT_EQ((theApp.*c.runner)(), c.result);
        EXPECT_EQ(theDoc.m_dataLocation, c.after);
        // Exactly one dialog, with the runner's own title, must have been shown.
        EXPECT_EQ(user.Titles(), std::vector<std::string>{c.title});
    }
    EXPECT_TRUE(recorder.Texts().empty());
}

// Automation works with the AED's memory over the serial link, and says so for later runs too.
TEST_F(DataLocation, SilentModeChoosesTheSerialLinkWithoutADialog) {
    // In silent mode both runners return 1 and store 1 (the AED's memory over the serial link)
    // whatever the start value.
    for (auto runner : {&CQorvel32App::RunSetLocationDlg, &CQorvel32App::RunGetLocationDlg}) {
        for (std::uint8_t start : {std::uint8_t{1}, std::uint8_t{2}, std::uint8_t{3}}) {
            // Set on each pass; `TearDown` restores normal mode afterwards.
            theApp.SetSilentMode(1);
            theDoc.m_dataLocation = start;
            // A `ModalUser` with no actions still records titles, so an empty list proves no
            // dialog opened.
            ModalUser user({});
            EXPECT_EQ((theApp.*runner)(), 1);
            EXPECT_EQ(theDoc.m_dataLocation, 1);
            EXPECT_TRUE(user.Titles().empty());
        }
    }
}

}  // namespace
