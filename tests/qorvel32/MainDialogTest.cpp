// This module's main dialog offscreen, driven by control id: its opening in both modes, the
// spins, the factory's model-number edit, what its buttons start, Options, the About box and
// the window menu, the identifier sheet, a dialog without a window, and screenshots.
#include "tests/qorvel32/MainDialogFixture.h"

#include "Qorvel32/ModuleHost.h"
#include "Qorvel32/ModuleMainDialogCommands.h"

#include "common/maindialog/MainDialogIds.h"
#include "tests/support/TextFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointingDevice>
#include <QRadioButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>

#include <filesystem>
#include <functional>
#include <optional>

namespace {

using namespace qorvel::maindialog;
using qorvel32::CQorvel9xDlg;
using qorvel32::IDC_CALIBRATION;
using qorvel32::IDC_PASSWORD;
using qorvel32::IDC_RESCUE_CARD_FORMAT;
using qorvel32::theApp;
using qorvel32::theDoc;
using F = qorvel32::OpParmsDoc;
using qvtest::ModalUser;

class Qorvel32MainDialog : public qvtest::Qorvel32DialogFixture {};

// Every control that shows or edits a parameter.
const std::vector<int> kParameterControls{
    IDC_VFVT_RATE, IDC_VFVT_SPIN, IDC_SVT_RATE, IDC_SVT_SPIN, IDC_DAYLIGHT_SAVING, IDC_ELECTRODE_TEST,
    IDC_SAME_ENERGY, IDC_MANUAL_BUTTON, IDC_WHITE_SCREEN, IDC_REMAIN_MANUAL, IDC_ASYSTOLE_PROMPT, IDC_MAX_SHOCKS,
    IDC_MAX_SHOCKS_SPIN, IDC_RESCUE_CARD_FORMAT, IDC_LCD_CONTRAST, IDC_LCD_CONTRAST_SPIN, IDC_SOUND_LEVEL,
    IDC_ENERGY_200_300_300, IDC_ENERGY_200_200_300, IDC_ENERGY_150_200_200, IDC_ENERGY_150_150_200,
    IDC_ENERGY_200_200_200, IDC_CPR_PROMPT, IDC_CPR_TIME, IDC_CPR_TIME_SPIN, IDC_ECG_DURING_CPR, IDC_CHECK_BREATHING};

// Reads a list's entries by index, in order, so an EXPECT_EQ against a vector checks the entries,
// their order and their count together; an empty list gives an empty vector.
std::vector<std::string> Entries(const CQorvel9xDlg& dialog, int id) {
    std::vector<std::string> entries;
    for (int i = 0; i < dialog.GetCount(id); ++i) entries.push_back(dialog.GetLBText(id, i));
    return entries;
}

// Before any Get the dialog shows the type-9 defaults with every parameter control disabled.
TEST_F(Qorvel32MainDialog, OpensWithTheType9DefaultsAndEverythingDisabled) {
    // Each round sets the mode before Open, because the window title, the factory-only controls
    // and the read-only edits all depend on it when the dialog is built.
    for (int factory : {0, 1}) {
        theApp.m_bFactory = factory;
        // Putting 7 in the document beforehand shows that the opening does not display the record
        // already held: Maximum Shocks still reads 99.
        theDoc.m_opParms.SetU16(F::kMaxShocks, 7);
        // Cleared so the empty-box check at the end of the round sees only the message boxes of
        // this opening.
        recorder.Clear();
        auto dialog = Open();
        EXPECT_EQ(dialog->GetWindowText(), factory ? "Factory Qorvel" : "Qorvel");
        // The opening itself leaves the document reporting type 9, and all the texts checked below
        // are that type's values.
        EXPECT_EQ(theDoc.GetAedType(-1), 9);
        EXPECT_EQ(dialog->GetDlgItemText(IDC_MODEL_NUMBER), "34350");
        EXPECT_EQ(dialog->GetDlgItemText(IDC_MAX_SHOCKS), "99");
        EXPECT_EQ(dialog->GetDlgItemText(IDC_VFVT_RATE), "180");
        EXPECT_EQ(dialog->GetDlgItemText(IDC_SVT_RATE), "No therapy for SVT");
        EXPECT_EQ(dialog->GetDlgItemText(IDC_CPR_TIME), "60");
        EXPECT_EQ(Entries(*dialog, IDC_CPR_PROMPT),
                  (std::vector<std::string>{"No Sound", "Continue CPR prompt every 15 seconds", "Beep every 15 seconds"}));
        EXPECT_EQ(dialog->GetCurSel(IDC_CPR_PROMPT), 1) << "type 9 prompts to continue CPR";
        EXPECT_EQ(Entries(*dialog, IDC_RESCUE_CARD_FORMAT),
                  (std::vector<std::string>{"ECG and Event Data", "ECG, Event and Voice Recording"}));
        EXPECT_EQ(dialog->GetCurSel(IDC_RESCUE_CARD_FORMAT), 0);
        EXPECT_EQ(Entries(*dialog, IDC_SOUND_LEVEL), (std::vector<std::string>{"Normal Volume", "Low Volume"}));
        EXPECT_EQ(dialog->GetCurSel(IDC_SOUND_LEVEL), 0);
        EXPECT_TRUE(dialog->IsDlgButtonChecked(IDC_ENERGY_200_300_300));

        // The id streamed after each check names the control that failed, as the loop itself gives
        // no other clue.
        for (int id : kParameterControls) EXPECT_FALSE(dialog->IsDlgItemEnabled(id)) << id;
        // Set, Restore and Identifiers stay disabled until there is a record to act on, while Get,
        // Options, Password and Exit work at once and are shown in both modes.
        for (int id : std::initializer_list<int>{IDC_SET, IDC_RESTORE, IDC_IDENTIFIERS}) EXPECT_FALSE(dialog->IsDlgItemEnabled(id)) << id;
        for (int id : std::initializer_list<int>{IDC_GET, IDC_OPTIONS, IDC_PASSWORD, IDC_EXIT}) {
            EXPECT_TRUE(dialog->IsDlgItemEnabled(id)) << id;
            EXPECT_TRUE(dialog->IsDlgItemVisible(id)) << id;
        }

        // These controls are visible exactly when factory mode is on and hidden otherwise.
        for (int id : std::initializer_list<int>{IDC_CALIBRATION, IDC_SET_BATTERY, IDC_RUN_MBAT, IDC_CONFIG_FRAME, IDC_CONFIG1_LABEL, IDC_CONFIG1,
                       IDC_CONFIG2_LABEL, IDC_CONFIG2, IDC_ASYSTOLE_PROMPT})
            EXPECT_EQ(dialog->IsDlgItemVisible(id), factory == 1) << id;
        // White screen, ECG during CPR and Check breathing show in both modes, even while
        // disabled.
        for (int id : std::initializer_list<int>{IDC_WHITE_SCREEN, IDC_ECG_DURING_CPR, IDC_CHECK_BREATHING})
            EXPECT_TRUE(dialog->IsDlgItemVisible(id)) << id;
        // The model and serial numbers can be typed only in factory mode; in normal mode both
        // edits are read-only.
        for (int id : std::initializer_list<int>{IDC_MODEL_NUMBER, IDC_SERIAL_NUMBER})
            EXPECT_EQ(qobject_cast<QLineEdit*>(dialog->GetDlgItem(id))->isReadOnly(), factory == 0) << id;
        // Each edit's typing limit: three characters for counts and contrast, eight for the model
        // and serial numbers, four for the two config words.
        for (auto [id, limit] : {std::pair{IDC_MAX_SHOCKS, 3}, {IDC_CPR_TIME, 3}, {IDC_LCD_CONTRAST, 3},
                                 {IDC_MODEL_NUMBER, 8}, {IDC_SERIAL_NUMBER, 8}, {IDC_CONFIG1, 4}, {IDC_CONFIG2, 4}})
            EXPECT_EQ(qobject_cast<QLineEdit*>(dialog->GetDlgItem(id))->maxLength(), limit) << id;
        // No message box may appear while the dialog opens, in either mode.
        EXPECT_TRUE(recorder.Boxes().empty());
        // The window is destroyed in each round, so the next round builds a fresh dialog under the
        // other mode.
        dialog->DestroyWindow();
    }
}

// One spin step: the device type to use, an optional code version, the edit and the text put in
// it, the spin to press and its direction, the text expected after the step, and an optional VF/VT
// rate written first.
struct SpinCase {
    int type;
    const char* codeVersion;  // null: the type's own
    int edit;
    const char* before;
    int spin;
    bool up;
    const char* after;
    const char* vfvt = nullptr;  // shown beside an SVT step
};

TEST_F(Qorvel32MainDialog, SpinsStepByTheDeviceType) {
    // Examples traced through the table: type 5 steps Maximum Shocks from 99 up to 255 and from
    // 255 down to 99, type 8 holds 99 going up, and type 10 drops 255 to 99; an SVT step to 240
    // beside a VF/VT of 240 is undone, so the text stays 245, and stepping up from 300 shows the
    // no-therapy words, which match in any case.
    const SpinCase cases[] = {
        {5, nullptr, IDC_MAX_SHOCKS, "99", IDC_MAX_SHOCKS_SPIN, true, "255"},
        {5, nullptr, IDC_MAX_SHOCKS, "255", IDC_MAX_SHOCKS_SPIN, false, "99"},
        {3, nullptr, IDC_MAX_SHOCKS, "150", IDC_MAX_SHOCKS_SPIN, true, "255"},
        {3, nullptr, IDC_MAX_SHOCKS, "6", IDC_MAX_SHOCKS_SPIN, false, "6"},
        {4, nullptr, IDC_MAX_SHOCKS, "6", IDC_MAX_SHOCKS_SPIN, false, "6"},
        {4, nullptr, IDC_MAX_SHOCKS, "255", IDC_MAX_SHOCKS_SPIN, false, "254"},
        {1, nullptr, IDC_MAX_SHOCKS, "99", IDC_MAX_SHOCKS_SPIN, true, "100"},
        {8, nullptr, IDC_MAX_SHOCKS, "99", IDC_MAX_SHOCKS_SPIN, true, "99"},
        {8, nullptr, IDC_MAX_SHOCKS, "3", IDC_MAX_SHOCKS_SPIN, false, "3"},
        {10, nullptr, IDC_MAX_SHOCKS, "255", IDC_MAX_SHOCKS_SPIN, false, "99"},
        {8, nullptr, IDC_SVT_RATE, "245", IDC_SVT_SPIN, false, "245", "240"},  // 240 is not above 240: undone
        {8, nullptr, IDC_SVT_RATE, "250", IDC_SVT_SPIN, false, "245", "240"},
        {8, nullptr, IDC_SVT_RATE, "300", IDC_SVT_SPIN, true, "No therapy for SVT", "160"},
        {8, nullptr, IDC_SVT_RATE, "No therapy for SVT", IDC_SVT_SPIN, false, "300", "160"},
        {8, nullptr, IDC_SVT_RATE, "no therapy for svt", IDC_SVT_SPIN, false, "300", "160"},
        {8, nullptr, IDC_SVT_RATE, "not available", IDC_SVT_SPIN, true, "205", "200"},
        {8, nullptr, IDC_SVT_RATE, "162", IDC_SVT_SPIN, false, "160", "120"},
        {6, "D4.02", IDC_SVT_RATE, "240", IDC_SVT_SPIN, true, "240", "200"},  // early D4 stops at 240
        {6, "D4.02", IDC_SVT_RATE, "235", IDC_SVT_SPIN, true, "240", "200"},
        {6, "D4.03", IDC_SVT_RATE, "240", IDC_SVT_SPIN, true, "245", "200"},
        {6, "D4.03", IDC_SVT_RATE, "300", IDC_SVT_SPIN, true, "No therapy for SVT", "200"},
        {8, nullptr, IDC_VFVT_RATE, "240", IDC_VFVT_SPIN, true, "240"},
        {8, nullptr, IDC_VFVT_RATE, "120", IDC_VFVT_SPIN, false, "120"},
        {8, nullptr, IDC_CPR_TIME, "180", IDC_CPR_TIME_SPIN, true, "180"},
        {8, nullptr, IDC_CPR_TIME, "60", IDC_CPR_TIME_SPIN, false, "60"},
        {8, nullptr, IDC_CPR_TIME, "90", IDC_CPR_TIME_SPIN, true, "91"},
        {10, nullptr, IDC_LCD_CONTRAST, "100", IDC_LCD_CONTRAST_SPIN, true, "100"},
        {10, nullptr, IDC_LCD_CONTRAST, "1", IDC_LCD_CONTRAST_SPIN, false, "1"},
        {10, nullptr, IDC_LCD_CONTRAST, "50", IDC_LCD_CONTRAST_SPIN, false, "49"},
    };
    // One dialog serves every case; each case sets its type and texts again, so no case depends on
    // the text an earlier one left behind.
    auto dialog = Open();
    for (const SpinCase& c : cases) {
        UseType(c.type);
        // Set after UseType, so the version given here is the one the step sees.
        if (c.codeVersion) theDoc.m_codeVersionText = c.codeVersion;
        // The VF/VT rate is written before the SVT edit, because an SVT step is measured against
        // it.
        if (c.vfvt) dialog->SetDlgItemText(IDC_VFVT_RATE, c.vfvt);
        dialog->SetDlgItemText(c.edit, c.before);
        // The fixture presses the spin in the given direction; the edit's text is then read back
        // and compared.
        Spin(*dialog, c.spin, c.up);
        EXPECT_EQ(dialog->GetDlgItemText(c.edit), c.after)
            << "type " << c.type << " " << c.before << (c.up ? " up" : " down");
    }
    dialog->DestroyWindow();
}

// After a VF/VT step the SVT rate moves above it, unless it shows a word or reads 0.
TEST_F(Qorvel32MainDialog, SvtFollowsARaisedVfVt) {
    auto dialog = Open();
    UseType(8);
    // Worked case: VF/VT goes from 195 to 200, so an SVT of 200 or 195 is no longer above it and
    // becomes 205, while 210 is already above and stays.
    struct Case { const char* svt; const char* after; };
    for (Case c : {Case{"200", "205"}, Case{"195", "205"}, Case{"210", "210"}, Case{"Not Available", "Not Available"},
                   Case{"no therapy for svt", "no therapy for svt"}, Case{"", ""}, Case{"0", "0"}}) {
        // Both texts are written again in each round, because the previous round's step moved
        // them.
        dialog->SetDlgItemText(IDC_VFVT_RATE, "195");
        dialog->SetDlgItemText(IDC_SVT_RATE, c.svt);
        Spin(*dialog, IDC_VFVT_SPIN, true);
        EXPECT_EQ(dialog->GetDlgItemText(IDC_VFVT_RATE), "200");
        // Words, an empty text and "0" are left as they were.
        EXPECT_EQ(dialog->GetDlgItemText(IDC_SVT_RATE), c.after) << "'" << c.svt << "'";
    }
    dialog->DestroyWindow();
}

TEST_F(Qorvel32MainDialog, TheFactorysModelNumberEditGovernsSetAndRestore) {
    for (int factory : {0, 1}) {
        theApp.m_bFactory = factory;
        auto dialog = Open();
        struct Case { const char* model; bool enabled; };
        // In factory mode, 999 and 88501 disable the two buttons while 1000 and 88500 enable them,
        // so the accepted range runs from 1000 to 88500, both ends included.
        for (Case c : {Case{"999", false}, Case{"1000", true}, Case{"88500", true}, Case{"88501", false}}) {
            // The buttons start in the opposite state, so a change, or its absence in normal mode,
            // shows in the check.
            dialog->EnableDlgItem(IDC_SET, !c.enabled);
            dialog->EnableDlgItem(IDC_RESTORE, !c.enabled);
            dialog->SetDlgItemText(IDC_MODEL_NUMBER, c.model);
            const bool expected = factory ? c.enabled : !c.enabled;  // normal mode: nothing changes
            EXPECT_EQ(dialog->IsDlgItemEnabled(IDC_SET), expected) << c.model;
            EXPECT_EQ(dialog->IsDlgItemEnabled(IDC_RESTORE), expected) << c.model;
        }
        dialog->DestroyWindow();
    }
}

TEST_F(Qorvel32MainDialog, ButtonsStartTheirCommands) {
    // Records each command it receives as a short text, in call order.
    qvtest::RecordingCommands commands;
    theApp.m_bFactory = 1;
    auto dialog = Open();
    // Set and Restore are enabled by hand, since the dialog opens with them disabled.
    for (int id : {IDC_SET, IDC_RESTORE}) dialog->EnableDlgItem(id, true);
    // Without commands nothing happens.
    for (int id : std::initializer_list<int>{IDC_GET, IDC_SET, IDC_RESTORE, IDC_PASSWORD, IDC_CALIBRATION, IDC_SET_BATTERY, IDC_RUN_MBAT})
        dialog->ClickButton(id);
    // Without a command set, the clicks neither call anything nor show a box.
    EXPECT_TRUE(recorder.Boxes().empty());
    dialog->SetCommands(&commands);
    for (int id : std::initializer_list<int>{IDC_GET, IDC_SET, IDC_RESTORE, IDC_PASSWORD, IDC_CALIBRATION, IDC_SET_BATTERY, IDC_RUN_MBAT})
        dialog->ClickButton(id);
    // The calls come in click order; the texts are those that RecordingCommands writes for each
    // call.
    EXPECT_EQ(commands.calls, (std::vector<std::string>{"get", "set", "restore", "password over the dialog",
                                                        "calibration 323 1286 5469 0 20", "battery", "mbat"}));
    dialog->DestroyWindow();

    // Dialogs made later start with the module-wide commands.
    commands.calls.clear();
    // Installed for the whole module, so a dialog opened afterwards uses these commands without
    // SetCommands.
    CQorvel9xDlg::InstallCommands(&commands);
    auto later = Open();
    later->ClickButton(IDC_GET);
    EXPECT_EQ(commands.calls, std::vector<std::string>{"get"});
    later->DestroyWindow();
}

TEST_F(Qorvel32MainDialog, PasswordChangedOnlyWhenThePasswordDialogEndsWithOk) {
    qvtest::RecordingCommands commands;
    auto dialog = Open();
    dialog->SetCommands(&commands);
    for (int result : {platform::ui::IDOK, platform::ui::IDCANCEL}) {
        recorder.Clear();
        // Sets the result the recording commands return from the password dialog, which decides
        // whether a message follows.
        commands.passwordResult = result;
        dialog->ClickButton(IDC_PASSWORD);
        if (result == platform::ui::IDOK) {
            // Only IDOK brings a box: exactly one, with the information icon, checked through the
            // icon mask so other style bits don't matter.
            ASSERT_EQ(recorder.Boxes().size(), 1u);
            EXPECT_EQ(recorder.Boxes()[0].text, "Password changed!");
            EXPECT_EQ(recorder.Boxes()[0].style & platform::ui::MB_ICONMASK, platform::ui::MB_ICONINFORMATION);
        } else {
            EXPECT_TRUE(recorder.Boxes().empty());
        }
    }
    dialog->DestroyWindow();
}

class FakeLink : public qorvel32::DeviceLinkOpener {
public:
    int EstablishComm(int renegotiate) override {
        opened.push_back(renegotiate);
        return 1;
    }
    int LinkProtocol() const override { return 2; }
    std::vector<int> opened;
};

// Options: choice 1 runs the port dialog, choice 2 opens the link afresh; choice 0 (the hidden
// "Clear Qorvel Options Card", or no choice checked) and Cancel do nothing, and no card is ever
// cleared from here.
TEST_F(Qorvel32MainDialog, OptionsNeverClearsACard) {
    // Each case has the actions taken in the Options window, the window titles expected in order,
    // the EstablishComm arguments expected and the choice expected to remain in theApp.
    struct Case {
        const char* name;
        std::function<void(QWidget&)> user;
        std::vector<std::string> windows;
        std::vector<int> opened;
        int choice;
    };
    // Makes an action that checks every button in a window whose text equals the given caption.
    auto check = [](const char* caption) {
        return [caption](QWidget& options) {
            for (auto* button : options.findChildren<QAbstractButton*>())
                if (button->text() == caption) button->setChecked(true);
        };
    };
    // The port case clicks OK without changing anything and leads to Com Port Update with choice
    // 1; the speed case opens the link once with argument 0 and reports success once.
    const Case cases[] = {
        {"hidden choice",
         [&](QWidget& w) {
             bool hidden = false;
             for (auto* button : w.findChildren<QAbstractButton*>())
                 if (button->text() == "&Clear Qorvel Options Card") hidden = button->isHidden();
             EXPECT_TRUE(hidden) << "the third choice is made and never shown";
             check("&Clear Qorvel Options Card")(w);
             ModalUser::Click(w, "&OK");
         },
         {"Options"}, {}, 0},
        {"port", [&](QWidget& w) { ModalUser::Click(w, "&OK"); }, {"Options", "Com Port Update"}, {}, 1},
        {"speed",
         [&](QWidget& w) {
             check("Establish Com &Speed")(w);
             ModalUser::Click(w, "&OK");
         },
         {"Options"}, {0}, 2},
        {"cancel", [&](QWidget& w) { ModalUser::Click(w, "&Cancel"); }, {"Options"}, {}, 0},
    };
    for (const Case& c : cases) {
        qvtest::RecordingCommands commands;
        FakeLink link;
        // Each case gets a fresh link installed before Open; it is removed at the end of the case
        // because the FakeLink is destroyed when the case ends.
        theApp.SetDeviceLink(&link);
        auto dialog = Open();
        dialog->SetCommands(&commands);
        recorder.Clear();
        {
            // ModalUser answers the modal windows opened inside this block with its functions in
            // turn, and keeps their titles; the block ends before the checks below.
            ModalUser user({c.user});
            dialog->ClickButton(IDC_OPTIONS);
            EXPECT_EQ(user.Titles(), c.windows) << c.name;
        }
        EXPECT_EQ(theApp.m_nOptionsChoice, c.choice) << c.name;
        EXPECT_EQ(link.opened, c.opened) << c.name;
        // Options works through theApp and the link, so the dialog's commands are never called.
        EXPECT_TRUE(commands.calls.empty()) << c.name;
        const auto texts = recorder.Texts();
        EXPECT_EQ(std::ranges::count(texts, "Communications established successfully"), c.choice == 2 ? 1 : 0)
            << c.name;
        dialog->DestroyWindow();
        theApp.SetDeviceLink(nullptr);
    }
}

// The module's own commands open the battery settings and the MBat console.
TEST_F(Qorvel32MainDialog, BatteryAndMbatButtonsOpenTheirDialogs) {
    theApp.m_bFactory = 1;
    auto dialog = Open();
    // The module's real commands are used here, so the buttons open real dialogs instead of
    // recording calls.
    dialog->SetCommands(&qorvel32::ModuleMainDialogCommands());
    std::vector<int> listSizes;
    {
        ModalUser user({[&](QWidget& battery) { ModalUser::Click(battery, "&Exit"); },
                        [&](QWidget& console) {
                            // The console's lists are recorded by size only, as the order of
                            // findChildren is not relied on; the sizes are sorted below.
                            for (auto* list : console.findChildren<QListWidget*>()) listSizes.push_back(list->count());
                            ModalUser::Click(console, "Cancel");
                        }});
        dialog->ClickButton(IDC_SET_BATTERY);
        dialog->ClickButton(IDC_RUN_MBAT);
        EXPECT_EQ(user.Titles(), (std::vector<std::string>{"Battery Settings", "MBat / Auto Test Fixture Control"}));
    }
    std::ranges::sort(listSizes);
    EXPECT_EQ(listSizes, (std::vector<int>{0, 19, 25}));  // arguments, fixture commands, MBat tests
    dialog->DestroyWindow();
}

// The Password button runs the password dialog; a written file is reported as changed.
TEST_F(Qorvel32MainDialog, PasswordButtonWritesTheFileAndReportsTheChange) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "qv32mainpw";
    // The folder is removed and made again, so a file left by an earlier run cannot satisfy the
    // checks.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The path is saved and restored at the end, so later tests see the document's own path.
    const std::string savedPath = theDoc.m_passwordFilePath;
    theDoc.m_passwordFilePath = (folder / "Password.txt").string();
    auto dialog = Open();
    dialog->SetCommands(&qorvel32::ModuleMainDialogCommands());
    {
        ModalUser user({[](QWidget& password) {
            // Every edit in the password dialog gets the same text before OK is clicked.
            for (auto* edit : password.findChildren<QLineEdit*>()) edit->setText("Sesame");
            ModalUser::Click(password, "&OK");
        }});
        dialog->ClickButton(IDC_PASSWORD);
        EXPECT_EQ(user.Titles(), std::vector<std::string>{"Change Password"});
    }
    EXPECT_EQ(std::ranges::count(recorder.Texts(), "Password changed!"), 1);
    // After OK the file exists with the expected size, and the owner can only read it.
    EXPECT_EQ(std::filesystem::file_size(folder / "Password.txt"), 10u);
    EXPECT_EQ(std::filesystem::status(folder / "Password.txt").permissions(), std::filesystem::perms::owner_read);
    dialog->DestroyWindow();
    theDoc.m_passwordFilePath = savedPath;
    std::filesystem::remove_all(folder);
}

// The module's start installs its commands for every main dialog made afterwards.
TEST_F(Qorvel32MainDialog, TheModulesStartConnectsTheBatteryButton) {
    theApp.m_bFactory = 1;
    // The module's start is run directly; the dialog opened afterwards gets no SetCommands call,
    // yet its battery button opens the battery dialog.
    ASSERT_TRUE(theApp.InitInstance());
    auto dialog = Open();
    {
        ModalUser user({[](QWidget& battery) { ModalUser::Click(battery, "&Exit"); }});
        dialog->ClickButton(IDC_SET_BATTERY);
        EXPECT_EQ(user.Titles(), std::vector<std::string>{"Battery Settings"});
    }
    dialog->DestroyWindow();
}

TEST_F(Qorvel32MainDialog, UserDefinedIdentifiersOpensTheSheetOnItsOwn) {
    auto dialog = Open();
    // Stays empty if the sheet never came up, so the assertion below catches a sheet that did not
    // open.
    std::optional<bool> ownWindow;
    std::string firstPage;
    {
        ModalUser user({[&](QWidget& sheet) {
            ownWindow = sheet.parentWidget() == nullptr;
            for (auto* button : sheet.findChildren<QAbstractButton*>())
                if (button->text() == "&Clear") firstPage = button->isVisible() ? "user information" : "battery";
            ModalUser::Click(sheet, "Done");
        }});
        // Called directly instead of by a click, and the sheet must come up without a parent
        // window.
        dialog->OnUserDefinedIdentifiers();
        EXPECT_EQ(user.Titles(), std::vector<std::string>{"User Defined Identifiers"});
    }
    ASSERT_TRUE(ownWindow.has_value());
    EXPECT_TRUE(*ownWindow) << "the sheet has no parent";
    EXPECT_EQ(firstPage, "user information");
    dialog->DestroyWindow();
}

// The About box shows the build stamp and "Version 9.10.5", the device line in both modes.
TEST_F(Qorvel32MainDialog, AboutBox) {
    for (int factory : {0, 1}) {
        theApp.m_bFactory = factory;
        auto dialog = Open();
        std::vector<std::string> shown;
        {
            ModalUser user({[&](QWidget& about) {
                // Only labels that are not hidden count as shown.
                for (QLabel* label : about.findChildren<QLabel*>())
                    if (!label->isHidden()) shown.push_back(label->text().toStdString());
                ModalUser::Click(about, "&OK");
            }});
            dialog->OnSysCommand(kCommandAbout);
            EXPECT_EQ(user.Titles(), std::vector<std::string>{"About Qorvel"});
        }
        EXPECT_NE(std::ranges::find(shown, "Version 9.10.5"), shown.end());
        // A month abbreviation, a day padded to two places, a four-digit year and a time as
        // hh:mm:ss.
        const QRegularExpression stamp("^[A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}$");
        EXPECT_TRUE(std::ranges::any_of(shown, [&](const std::string& s) {
            return stamp.match(QString::fromStdString(s)).hasMatch();
        }));
        // The expected device line comes from the About box builder itself, using a new
        // ParameterHost, instead of being written out here.
        const std::string deviceLine = qorvel32::MainDialogAboutBox(qorvel32::ParameterHost()).deviceLine;
        EXPECT_NE(std::ranges::find(shown, deviceLine), shown.end()) << "factory " << factory;
        dialog->DestroyWindow();
    }
}

// The window menu offers the About box only, and its entry opens it.
TEST_F(Qorvel32MainDialog, WindowMenuOffersTheAboutBoxOnly) {
    auto dialog = Open();
    std::vector<std::string> entries;
    ModalUser user({[](QWidget& about) { ModalUser::Click(about, "&OK"); }});
    // Polls the event loop every 5 ms for the popup menu, so the menu can be read while it is
    // open.
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        // Stopped at once, so later ticks do nothing while the About box runs.
        look.stop();
        for (QAction* action : menu->actions())
            if (!action->isSeparator()) entries.push_back(action->text().toStdString());
        // The menu is closed before About is triggered, so the About box opens with no popup open;
        // its actions can still be read afterwards.
        menu->close();
        for (QAction* action : menu->actions())
            if (action->text() == "&About Qorvel...") action->trigger();
    });
    look.start();
    // Alt+Space, as the keyboard's way to the menu.
    for (QShortcut* shortcut : dialog->Window()->findChildren<QShortcut*>())
        if (shortcut->key() == QKeySequence(Qt::ALT | Qt::Key_Space)) emit shortcut->activated();
    // Stopped again in case no popup ever appeared.
    look.stop();
    EXPECT_EQ(entries, std::vector<std::string>{"&About Qorvel..."});
    EXPECT_EQ(user.Titles(), std::vector<std::string>{"About Qorvel"});
    dialog->DestroyWindow();
    // A shown menu makes offscreen Qt create a mouse owned by the application; it goes with
    // the test that made it.
    const QPointingDevice* mouse = QPointingDevice::primaryPointingDevice();
    // Deleted only when the application owns it, so a device owned elsewhere is left alone.
    if (mouse->parent() == QCoreApplication::instance()) delete mouse;
}

// The automation runner builds the dialog without a window: nothing but the value check may
// touch the record or speak.
TEST_F(Qorvel32MainDialog, WithoutAWindowOnlyTheValueCheckWorks) {
    // A dialog with no window, as the automation runner builds it.
    CQorvel9xDlg dialog(nullptr);
    // Type 8 defaults, with both CPR prompt words set to 2, so that a list fill changing the
    // prompt would show up as a changed record.
    LoadDefaults(8);
    SetWord(F::kCprPromptSet, 2);  // a list fill would reset the prompt with a message
    SetWord(F::kContinueCprPrompt, 2);
    // A copy of the record taken before the calls; after each call the record must still equal it,
    // with no box shown.
    const auto before = theDoc.m_opParms;
    recorder.Clear();
    struct Call { const char* name; std::function<void()> run; };
    const std::vector<Call> calls{
        {"ParametersToControls", [&] { dialog.ParametersToControls(); }},
        {"ControlsToParameters", [&] { dialog.ControlsToParameters(); }},
        {"FillCprPromptList", [&] { EXPECT_EQ(dialog.FillCprPromptList(2, 8), 1); }},
        {"EnableControlsByDeviceType", [&] { EXPECT_EQ(dialog.EnableControlsByDeviceType(), 1); }},
        {"OnVScroll", [&] { dialog.OnVScroll(0, IDC_MAX_SHOCKS_SPIN); }},
        {"OnManualButton", [&] { dialog.OnManualButton(); }},
    };
    for (const Call& call : calls) {
        call.run();
        EXPECT_EQ(theDoc.m_opParms, before) << call.name;
        EXPECT_TRUE(recorder.Boxes().empty()) << call.name;
    }
    // The value check is the one call here allowed to write: it pulls 255 back to 99 and reports
    // error code 7 in a single message.
    SetWord(F::kCprPromptSet, 0);
    SetWord(F::kMaxShocks, 255);
    EXPECT_EQ(dialog.ValidateParameters(), 1);
    EXPECT_EQ(Word(F::kMaxShocks), 99);
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"Error Code 7\n\nMaximum Shocks is out of range.\nBeing set to 99."});
}

// Screenshots for people to look at. The test checks that they were written, that the window
// is the template's 410 x 313 dialog units, and that every visible control lies inside it with
// none over another (a frame holds a control wholly or not at all).
TEST_F(Qorvel32MainDialog, ScreenshotsAndAnOrderlyLayout) {
    // Checks one dialog's layout and saves its screenshot under the given name.
    auto check = [](CQorvel9xDlg& dialog, const std::string& name) {
        QWidget* window = dialog.Window();
        // The window's size must be the template's 410 x 313 dialog units mapped to pixels, the
        // second argument telling width from height.
        EXPECT_EQ(window->width(), dialog.MapDialogUnits(410, true)) << name;
        EXPECT_EQ(window->height(), dialog.MapDialogUnits(313, false)) << name;
        std::vector<QWidget*> shown;
        // Only direct children that are not hidden are checked; a control inside a group box is
        // not its child here.
        for (QWidget* w : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!w->isHidden()) shown.push_back(w);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const QRect a = shown[i]->geometry();
            EXPECT_TRUE(window->rect().contains(a)) << name << " outside: " << shown[i]->metaObject()->className();
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const QRect b = shown[j]->geometry();
                if (!a.intersects(b)) continue;
                // An overlap is allowed only where a group box wholly holds the other control.
                if (qobject_cast<QGroupBox*>(shown[i]) && a.contains(b)) continue;
                if (qobject_cast<QGroupBox*>(shown[j]) && b.contains(a)) continue;
                ADD_FAILURE() << name << ": overlap of " << shown[i]->metaObject()->className() << " at " << a.x()
                              << "," << a.y() << " and " << shown[j]->metaObject()->className() << " at " << b.x()
                              << "," << b.y();
            }
        }
        // Every caption and list entry shows whole.
        for (QWidget* w : shown) {
            if (auto* button = qobject_cast<QAbstractButton*>(w)) {
                QStyleOptionButton option;
                option.initFrom(button);
                option.text = button->text();
                QStyle::SubElement contents = QStyle::SE_PushButtonContents;
                if (qobject_cast<QRadioButton*>(button)) contents = QStyle::SE_RadioButtonContents;
                else if (qobject_cast<QCheckBox*>(button)) contents = QStyle::SE_CheckBoxContents;
                const QRect room = button->style()->subElementRect(contents, &option, button);
                // The text's size is measured with mnemonics applied, so an ampersand takes no
                // room, and compared with the contents area the style gives that kind of button.
                const QSize needs = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
                EXPECT_TRUE(needs.width() <= room.width() && needs.height() <= room.height())
                    << name << ": " << button->text().toStdString() << " is cut";
            } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
                QStyleOptionComboBox option;
                option.initFrom(combo);
                // Each entry's width must fit the combo box's edit field, the part that shows the
                // chosen entry.
                const QRect room =
                    combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
                for (int i = 0; i < combo->count(); ++i)
                    EXPECT_LE(combo->fontMetrics().horizontalAdvance(combo->itemText(i)), room.width())
                        << name << ": " << combo->itemText(i).toStdString() << " is cut";
            }
        }
        const std::string file = std::string(QORVEL_SCREENSHOT_DIR) + "/qorvel32-main-dialog-" + name + ".png";
        // The old file is removed first, so the exists check proves this run wrote the file.
        std::filesystem::remove(file);
        EXPECT_TRUE(window->grab().save(QString::fromStdString(file)));
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
    };
    for (int factory : {0, 1}) {
        theApp.m_bFactory = factory;
        auto dialog = Open();
        check(*dialog, factory ? "factory" : "normal");
        dialog->DestroyWindow();
    }
    theApp.m_bFactory = 0;
    auto dialog = Open();
    // A type 10 record set after the dialog opens, then shown and enabled by hand, with values
    // under which Remain Manual is visible for the third screenshot.
    LoadDefaults(10);
    SetWord(F::kParameterVersion, 3);
    SetLong(F::kWhiteScreen, 0xFFFFFFFF);
    SetWord(F::kEnergyProtocol, 1);
    SetWord(F::kSecondShockEnergy, 200);
    dialog->ParametersToControls();
    dialog->EnableControlsByDeviceType();
    EXPECT_TRUE(dialog->IsDlgItemVisible(IDC_REMAIN_MANUAL));
    check(*dialog, "type-10");
    dialog->DestroyWindow();
}

// The record's longest texts in every device type and both modes, each rate edit with its words
// and its numbers: every text shows whole (the eight characters of the model number as the
// factory types them too).
TEST_F(Qorvel32MainDialog, EveryTextOfTheRecordShowsWhole) {
    struct Rates { std::uint16_t vfvt, svt; };
    for (int factory : {0, 1}) {
        theApp.m_bFactory = factory;
        for (int type = 1; type <= 12; ++type) {
            // Each type is tried in both modes with three pairs of VF/VT and SVT rates: 2 x 12 x 3
            // = 72 dialogs.
            for (Rates rates : {Rates{0, 0}, Rates{250, 330}, Rates{250, 245}}) {
                auto dialog = Open();
                LoadDefaults(type);
                // The serial field gets eight '8' characters copied into it.
                std::ranges::copy(std::string_view("88888888"), theDoc.m_opParms.MutableSerialField().begin());
                SetWord(F::kVfVtRate, rates.vfvt);
                SetWord(F::kSvtRate, rates.svt);
                // Counts, contrast and both config words get the high values, so the widest texts
                // are shown.
                SetWord(F::kMaxShocks, 255);
                SetWord(F::kCprTime, 255);
                SetLong(F::kLcdContrast, 100);
                SetWord(F::kConfigWord1, 0xDDDD);
                SetWord(F::kConfigWord2, 0xDDDD);
                dialog->ParametersToControls();
                dialog->EnableControlsByDeviceType();
                // Typed after the record is shown, filling the model number edit to its
                // eight-character limit.
                dialog->SetDlgItemText(IDC_MODEL_NUMBER, "88888888");
                // An empty list means every text fits; the streamed type, mode and rates name the
                // failing combination.
                EXPECT_EQ(qvtest::TextProblems(*dialog, false), std::vector<std::string>{})
                    << "type " << type << ", factory " << factory << ", rates " << rates.vfvt << " " << rates.svt;
                dialog->DestroyWindow();
            }
        }
    }
    // Leaves normal mode set for the tests that run afterwards.
    theApp.m_bFactory = 0;
}

}  // namespace
