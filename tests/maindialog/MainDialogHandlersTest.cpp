// The main dialog's handlers and rules driven offscreen by control id: the settings read at
// opening, the energy radios, the factory-only buttons, the manual-mode box, the prompt lists
// and their messages, the window menu, Options, Help, the About box and the spins' couplings.
#include "Qorvel10/ModuleLink.h"
#include "Qorvel10/ModuleMainDialogHost.h"
#include "Qorvel10/data/MainDialogData.h"
#include "common/maindialog/CAboutDlg.h"
#include "common/maindialog/MainDialogIds.h"
#include "common/maindialog/SubDialogs.h"
#include "tests/maindialog/MainDialogFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPointingDevice>
#include <QScrollBar>
#include <QShortcut>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

namespace {

using namespace qorvel::maindialog;
using qorvel::parameters::OpParms;
using qorvel10::CQorvelDlg;
using qorvel10::theApp;
using qorvel10::theDoc;
using qvtest::ModalUser;

class MainDialogHandlers : public qvtest::MainDialogFixture {
protected:
    static void Caps(std::initializer_list<int> codes) { qvtest::SetMainDialogCapabilities(codes); }

    static void Spin(CQorvelDlg& dialog, int spin, bool up) {
        auto* bar = qobject_cast<QScrollBar*>(dialog.GetDlgItem(spin));
        ASSERT_NE(bar, nullptr);
        bar->triggerAction(up ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
    }

    // Picks an entry of a combo box as the user does.
    static void Pick(CQorvelDlg& dialog, int id, int index) {
        auto* combo = qobject_cast<QComboBox*>(dialog.GetDlgItem(id));
        ASSERT_NE(combo, nullptr);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
};

TEST_F(MainDialogHandlers, OpeningReadsTheSettingsFile) {
    config.Write("Qorvel.ini", "[CommPort]\nPort=5\n");
    theDoc.m_port = 0;
    auto dialog = Open();
    EXPECT_EQ(theDoc.m_port, 5);
    dialog->DestroyWindow();
}

// Every pair of energy family and second-shock energy has its radio: shown, and read back when
// the user chooses it.
TEST_F(MainDialogHandlers, EveryEnergyPairRoundTrips) {
    Caps({201, 202, 203, 204});
    auto dialog = Open();
    dialog->EnableControlsByCapability(0);
    struct Case { std::uint16_t family, second; int radio; };
    const Case cases[] = {{0, 300, IDC_ENERGY_200_300_300}, {0, 200, IDC_ENERGY_200_200_300},
                          {1, 300, IDC_ENERGY_150_200_200}, {1, 200, IDC_ENERGY_150_150_200},
                          {2, 200, IDC_ENERGY_200_200_200}};
    for (const Case& c : cases) {
        theDoc.m_opParms.SetEnergyProtocol(c.family);
        theDoc.m_opParms.SetSecondShockEnergy(c.second);
        dialog->ParametersToControls();
        for (const Case& other : cases)
            EXPECT_EQ(dialog->IsDlgButtonChecked(other.radio), other.radio == c.radio) << c.family << "/" << c.second;
        // A pair no radio stands for checks none; the user then chooses the radio.
        theDoc.m_opParms.SetEnergyProtocol(9);
        theDoc.m_opParms.SetSecondShockEnergy(9);
        dialog->ParametersToControls();
        dialog->CheckDlgButton(c.radio, true);
        dialog->ControlsToParameters();
        EXPECT_EQ(theDoc.m_opParms.EnergyProtocol(), c.family) << c.radio;
        EXPECT_EQ(theDoc.m_opParms.SecondShockEnergy(), c.second) << c.radio;
    }
    // Family 2 is its radio whatever the second shock; a pair no radio stands for checks none,
    // after a record that checked one. Either is read back as the record has it.
    struct Kept { std::uint16_t family, second; int radio; };
    for (Kept k : {Kept{2, 300, IDC_ENERGY_200_200_200}, Kept{1, 250, 0}, Kept{3, 200, 0}}) {
        theDoc.m_opParms.SetEnergyProtocol(0);
        theDoc.m_opParms.SetSecondShockEnergy(300);
        dialog->ParametersToControls();
        ASSERT_TRUE(dialog->IsDlgButtonChecked(IDC_ENERGY_200_300_300));
        theDoc.m_opParms.SetEnergyProtocol(k.family);
        theDoc.m_opParms.SetSecondShockEnergy(k.second);
        dialog->ParametersToControls();
        for (const Case& c : cases)
            EXPECT_EQ(dialog->IsDlgButtonChecked(c.radio), c.radio == k.radio) << k.family << "/" << k.second;
        dialog->ControlsToParameters();
        EXPECT_EQ(theDoc.m_opParms.EnergyProtocol(), k.family);
        EXPECT_EQ(theDoc.m_opParms.SecondShockEnergy(), k.second) << k.family;
    }
    // The user's choice of another radio is written as that radio's pair.
    dialog->CheckDlgButton(IDC_ENERGY_150_200_200, true);
    dialog->ControlsToParameters();
    EXPECT_EQ(theDoc.m_opParms.EnergyProtocol(), 1);
    EXPECT_EQ(theDoc.m_opParms.SecondShockEnergy(), 300);
    dialog->DestroyWindow();
}

class RecordingSubDialogs : public SubDialogs {
public:
    void RunUserDefinedIdentifiers(const std::string&, platform::ui::Dialog* parent) override {
        calls.push_back("identifiers");
        parents.push_back(parent);
    }
    void RunBatterySettings(platform::ui::Dialog*) override { calls.push_back("battery"); }
    void RunMbat(platform::ui::Dialog*) override { calls.push_back("mbat"); }
    std::vector<std::string> calls;
    std::vector<platform::ui::Dialog*> parents;
};

// Battery and MBat are the factory's: in normal mode they are hidden and pressing them (or
// calling their handlers) opens nothing.
TEST_F(MainDialogHandlers, BatteryAndMbatOnlyInFactoryMode) {
    for (int factory : {0, 1}) {
        theApp.m_bFactory = factory;
        RecordingSubDialogs dialogs;
        auto dialog = Open();
        dialog->SetSubDialogs(&dialogs);
        for (int id : {IDC_SET_BATTERY, IDC_RUN_MBAT}) {
            EXPECT_EQ(dialog->IsDlgItemVisible(id), factory == 1) << id;
            dialog->ClickButton(id);
        }
        dialog->OnSetBattery();
        dialog->OnRunMbat();
        const std::vector<std::string> expected =
            factory ? std::vector<std::string>{"battery", "mbat", "battery", "mbat"} : std::vector<std::string>{};
        EXPECT_EQ(dialogs.calls, expected) << "factory " << factory;
        dialog->DestroyWindow();
    }
}

// The module's own dialogs are what the factory buttons open once the module is started.
TEST_F(MainDialogHandlers, TheStartedModuleOpensItsBatteryAndMbatDialogs) {
    ASSERT_TRUE(theApp.InitInstance());
    theApp.m_bFactory = 1;
    auto dialog = Open();
    ModalUser user({[](QWidget& w) { w.close(); }, [](QWidget& w) { w.close(); }});
    dialog->ClickButton(IDC_SET_BATTERY);
    dialog->ClickButton(IDC_RUN_MBAT);
    ASSERT_EQ(user.Titles().size(), 2u);
    EXPECT_EQ(user.Titles()[0], "Battery Settings");
    EXPECT_NE(user.Titles()[1].find("MBat"), std::string::npos) << user.Titles()[1];
    dialog->DestroyWindow();
}

// The identifier pages are a window of their own, not one owned by the main dialog.
TEST_F(MainDialogHandlers, IdentifierPagesHaveNoParent) {
    Caps({312});
    RecordingSubDialogs dialogs;
    auto dialog = Open();
    dialog->SetSubDialogs(&dialogs);
    dialog->EnableControlsByCapability(0);
    dialog->ClickButton(IDC_IDENTIFIERS);
    ASSERT_EQ(dialogs.calls, std::vector<std::string>{"identifiers"});
    EXPECT_EQ(dialogs.parents[0], nullptr);
    dialog->DestroyWindow();
}

// "Remain in Manual Mode" shows with a ticked manual button on a record of version 3 or later;
// a device without the manual button hides it and clears the manual button.
TEST_F(MainDialogHandlers, RemainInManualModeFollowsTheButtonAndTheRecordVersion) {
    Caps({304, 300});
    auto dialog = Open();
    dialog->EnableControlsByCapability(0);
    struct Case { std::uint16_t version; bool ticked; bool shown; };
    for (Case c : {Case{3, true, true}, Case{2, true, false}, Case{3, false, false}, Case{0, true, false},
                   Case{40, true, true}}) {
        theDoc.m_opParms.SetParameterVersion(c.version);
        dialog->CheckDlgButton(IDC_MANUAL_BUTTON, !c.ticked);
        dialog->ClickButton(IDC_MANUAL_BUTTON);  // the user's click flips it and runs the handler
        ASSERT_EQ(dialog->IsDlgButtonChecked(IDC_MANUAL_BUTTON), c.ticked);
        EXPECT_EQ(dialog->IsDlgItemVisible(IDC_REMAIN_MANUAL), c.shown) << c.version << " " << c.ticked;
    }

    theDoc.m_opParms.SetParameterVersion(3);
    dialog->CheckDlgButton(IDC_MANUAL_BUTTON, true);
    dialog->OnManualButton();
    ASSERT_TRUE(dialog->IsDlgItemVisible(IDC_REMAIN_MANUAL));
    Caps({300});
    dialog->EnableControlsByCapability(0);
    EXPECT_FALSE(dialog->IsDlgItemVisible(IDC_REMAIN_MANUAL));
    EXPECT_FALSE(dialog->IsDlgButtonChecked(IDC_MANUAL_BUTTON));
    EXPECT_FALSE(dialog->IsDlgItemEnabled(IDC_MANUAL_BUTTON));
    dialog->DestroyWindow();
}

// Choosing another prompt set stores it and refills the CPR prompt list with that set's prompts.
TEST_F(MainDialogHandlers, ChoosingThePromptSetRefillsTheCprPrompts) {
    Caps({51, 52, 101, 102, 57, 58, 59, 60, 61});
    auto dialog = Open();
    theDoc.m_opParms.SetCprPromptSet(0);
    theDoc.m_opParms.SetCprPrompt(0);
    dialog->EnableControlsByCapability(0);
    ASSERT_EQ(dialog->GetCount(IDC_CPR_PROMPT), 2);
    ASSERT_EQ(dialog->GetLBText(IDC_PROMPT_SET, 1), "Enhanced");

    Pick(*dialog, IDC_PROMPT_SET, 1);
    EXPECT_EQ(theDoc.m_opParms.CprPromptSet(), 1);
    ASSERT_EQ(dialog->GetCount(IDC_CPR_PROMPT), 5);
    EXPECT_EQ(dialog->GetLBText(IDC_CPR_PROMPT, 4), "Press");
    EXPECT_EQ(dialog->GetDlgItemText(IDC_PROMPT_SET), "Enhanced");

    Pick(*dialog, IDC_PROMPT_SET, 0);
    EXPECT_EQ(theDoc.m_opParms.CprPromptSet(), 0);
    EXPECT_EQ(dialog->GetCount(IDC_CPR_PROMPT), 2);
    dialog->DestroyWindow();
}

// A CPR prompt outside 0 to 4 selects "Press" in the enhanced set and "No Sound" otherwise,
// and the record keeps it.
TEST_F(MainDialogHandlers, CprPromptOfAnotherValueSelectsTheSetsDefault) {
    struct Case { std::uint16_t set; const char* shown; };
    for (Case c : {Case{0, "No Sound"}, Case{1, "Press"}}) {
        Caps({51, 52, 53, 54, 55, 101, 102, 57, 58, 59, 60, 61});
        auto dialog = Open();
        theDoc.m_opParms.SetCprPromptSet(c.set);
        theDoc.m_opParms.SetCprPrompt(7);
        dialog->FillCprPromptLists();
        EXPECT_EQ(dialog->GetDlgItemText(IDC_CPR_PROMPT), c.shown) << c.set;
        EXPECT_EQ(theDoc.m_opParms.CprPrompt(), 7);
        dialog->DestroyWindow();
    }
}

// A record value that a refilled list has no entry for selects nothing there (not the list's
// first entry); reading the controls then tells the user, in this order, and keeps the field.
// The prompt-set handler says the same for its list.
TEST_F(MainDialogHandlers, ValuesTheListsCannotShowAreReportedAndKept) {
    // No "Call 000", no "Standard", no "No Sound" in the standard set; 30-second prompts, as
    // every device this module serves has them.
    qvtest::SetMainDialogCapabilities({52, 53, 151, 153, 102}, true);
    auto dialog = Open();
    theDoc.m_opParms.WriteModelText("00034410");  // a type the dialog enables with 30-second prompts
    // A record each list has an entry for, shown before.
    theDoc.m_opParms.SetStartupPrompt(0);
    theDoc.m_opParms.SetCprPromptSet(1);
    theDoc.m_opParms.SetCprPrompt(1);
    dialog->ParametersToControls();
    dialog->EnableControlsByCapability(0);
    for (int id : {IDC_STARTUP_PROMPT, IDC_PROMPT_SET, IDC_CPR_PROMPT}) ASSERT_EQ(dialog->GetCurSel(id), 0) << id;

    theDoc.m_opParms.SetStartupPrompt(1);
    theDoc.m_opParms.SetCprPromptSet(0);
    theDoc.m_opParms.SetCprPrompt(9);
    dialog->ParametersToControls();
    dialog->EnableControlsByCapability(0);
    ASSERT_EQ(dialog->GetCount(IDC_STARTUP_PROMPT), 2);
    ASSERT_EQ(dialog->GetCount(IDC_PROMPT_SET), 1);
    ASSERT_EQ(dialog->GetCount(IDC_CPR_PROMPT), 2);
    for (int id : {IDC_STARTUP_PROMPT, IDC_PROMPT_SET, IDC_CPR_PROMPT}) EXPECT_EQ(dialog->GetCurSel(id), -1) << id;
    recorder.Clear();
    dialog->ControlsToParameters();
    EXPECT_EQ(recorder.Texts(), (std::vector<std::string>{"Error Code 107. Invalid Startup Prompt.",
                                                          "Error Code 99\n\nCPR Prompt Set not supported. ",
                                                          "Error Code 106. CPR Prompt error."}));
    EXPECT_EQ(theDoc.m_opParms.StartupPrompt(), 1);
    EXPECT_EQ(theDoc.m_opParms.CprPromptSet(), 0);
    EXPECT_EQ(theDoc.m_opParms.CprPrompt(), 9);

    recorder.Clear();
    dialog->OnEditChangePromptSet();
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"Error Code 99\n\nCPR Prompt Set not supported. "});
    EXPECT_EQ(theDoc.m_opParms.CprPromptSet(), 0);
    dialog->DestroyWindow();
}

// A device without an LCD contrast setting shows none.
TEST_F(MainDialogHandlers, ContrastIsEmptiedWithoutItsCapability) {
    for (bool contrast : {true, false}) {
        if (contrast) Caps({313});
        else Caps({312});
        auto dialog = Open();
        dialog->SetDlgItemText(IDC_LCD_CONTRAST, "42");
        dialog->EnableControlsByCapability(0);
        EXPECT_EQ(dialog->GetDlgItemText(IDC_LCD_CONTRAST), contrast ? "42" : "") << contrast;
        dialog->DestroyWindow();
    }
}

// Max shocks above 99 by spinning up is for device types 4 and later.
TEST_F(MainDialogHandlers, MaxShocksBeyond99FromTypeFour) {
    struct Case { const char* model; const char* after; };
    for (Case c : {Case{"00034110", "99"}, Case{"00006400", "255"}, Case{"00034360", "255"}}) {
        auto dialog = Open();
        theDoc.m_opParms.WriteModelText(c.model);
        dialog->SetDlgItemText(IDC_MAX_SHOCKS, "99");
        Spin(*dialog, IDC_MAX_SHOCKS_SPIN, true);
        EXPECT_EQ(dialog->GetDlgItemText(IDC_MAX_SHOCKS), c.after) << c.model << " type " << theDoc.GetAedType(0);
        // A typed value past the limit is not a way to 255.
        dialog->SetDlgItemText(IDC_MAX_SHOCKS, "150");
        Spin(*dialog, IDC_MAX_SHOCKS_SPIN, true);
        EXPECT_EQ(dialog->GetDlgItemText(IDC_MAX_SHOCKS), "99") << c.model;
        dialog->DestroyWindow();
    }
}

// Early D4 firmware stops the SVT rate at 240.
TEST_F(MainDialogHandlers, EarlyD4FirmwareCapsTheSvtSpin) {
    struct Case { const char* code; const char* after; };
    for (Case c : {Case{"D4.02", "240"}, Case{"D4.03", "245"}, Case{"", "245"}}) {
        Caps({310, 311});
        auto dialog = Open();
        theDoc.m_codeVersionText = c.code;
        dialog->SetDlgItemText(IDC_VFVT_RATE, "200");
        dialog->SetDlgItemText(IDC_SVT_RATE, "240");
        Spin(*dialog, IDC_SVT_SPIN, true);
        EXPECT_EQ(dialog->GetDlgItemText(IDC_SVT_RATE), c.after) << c.code;
        dialog->DestroyWindow();
    }
}

// After a VF/VT step the SVT edit follows unless it shows one of the two words; an empty edit
// (a device with a VF/VT rate but no SVT rate) counts as 0.
TEST_F(MainDialogHandlers, SvtFollowsVfVtUnlessItShowsAWord) {
    Caps({310});
    auto dialog = Open();
    dialog->EnableControlsByCapability(0);
    ASSERT_EQ(dialog->GetDlgItemText(IDC_SVT_RATE), "");
    struct Case { const char* svt; const char* after; };
    for (Case c : {Case{"", "205"}, Case{"0", "205"}, Case{"200", "205"}, Case{"210", "210"},
                   Case{"Not Available", "Not Available"}, Case{"No therapy for SVT", "No therapy for SVT"}}) {
        dialog->SetDlgItemText(IDC_VFVT_RATE, "195");
        dialog->SetDlgItemText(IDC_SVT_RATE, c.svt);
        Spin(*dialog, IDC_VFVT_SPIN, true);
        EXPECT_EQ(dialog->GetDlgItemText(IDC_SVT_RATE), c.after) << "'" << c.svt << "'";
    }
    dialog->DestroyWindow();
}

// The two window-menu entries are offered, and "Help" reaches the download page's opener.
TEST_F(MainDialogHandlers, WindowMenuOffersAboutAndHelp) {
    auto dialog = Open();
    dialog->SetDownloadPage("", "true");
    std::vector<std::string> entries;
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        look.stop();
        for (QAction* action : menu->actions())
            if (!action->isSeparator()) entries.push_back(action->text().toStdString());
        for (QAction* action : menu->actions())
            if (action->text() == "Help") action->trigger();
        menu->close();
    });
    look.start();
    recorder.Clear();
    // Alt+Space, as the keyboard's way to the menu.
    for (QShortcut* shortcut : dialog->Window()->findChildren<QShortcut*>())
        if (shortcut->key() == QKeySequence(Qt::ALT | Qt::Key_Space)) emit shortcut->activated();
    look.stop();
    EXPECT_EQ(entries, (std::vector<std::string>{"&About Qorvel...", "Help"}));
    ASSERT_EQ(recorder.Boxes().size(), 1u);
    EXPECT_NE(recorder.Boxes()[0].text.find("No download page"), std::string::npos);
    dialog->DestroyWindow();
    // Offscreen Qt has no mouse of its own: a shown menu makes it create one, owned by the
    // application, which at exit would be destroyed after Qt's list of devices. It goes with
    // the test that made it.
    const QPointingDevice* mouse = QPointingDevice::primaryPointingDevice();
    if (mouse->parent() == QCoreApplication::instance()) delete mouse;
}

// "Help" hands the address, as one argument, to the opener; an opener that cannot be started
// is reported with the address.
TEST_F(MainDialogHandlers, HelpStartsTheOpenerOrSaysWhyNot) {
    const std::string address = "https://example.invalid/qorvel?a=1&b=two words";
    const std::filesystem::path out = cwd.Path() / "opened";
    const std::filesystem::path opener = cwd.Path() / "opener";
    cwd.Write("opener", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + out.string() + ".tmp' && mv '" +
                            out.string() + ".tmp' '" + out.string() + "'\n");
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    auto dialog = Open();

    recorder.Clear();
    dialog->SetDownloadPage(address, (cwd.Path() / "no-such-opener").string());
    dialog->OnSysCommand(kCommandHelp);
    ASSERT_EQ(recorder.Boxes().size(), 1u);
    EXPECT_NE(recorder.Boxes()[0].text.find("could not be started"), std::string::npos) << recorder.Boxes()[0].text;
    EXPECT_NE(recorder.Boxes()[0].text.find(address), std::string::npos);

    recorder.Clear();
    dialog->SetDownloadPage(address, opener.string());
    dialog->OnSysCommand(kCommandHelp);
    EXPECT_TRUE(recorder.Boxes().empty());
    // The opener runs on its own; wait for what it wrote (generously, it is not a time limit).
    for (int i = 0; i < 1000 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(std::filesystem::exists(out));
    EXPECT_EQ(cwd.Read("opened"), "1\n" + address + "\n");
    dialog->DestroyWindow();
}

class FakeLink : public qorvel10::DeviceLinkOpener {
public:
    int EstablishComm(int renegotiate) override {
        opened.push_back(renegotiate);
        return result;
    }
    int LinkProtocol() const override { return 2; }
    std::vector<int> opened;
    int result = 1;
};

// Options: "Establish Com Speed" forgets the baud rate and opens the link afresh (with a message
// when that worked); the other choice runs the port dialog; Cancel does neither.
TEST_F(MainDialogHandlers, OptionsRoutesTheChoice) {
    struct Case {
        const char* radio;  // null: the first choice as it stands
        const char* button;
        int linkResult;
        std::vector<std::string> windows;
        std::vector<int> opened;
        int baudKnown;
        bool established;
    };
    const Case cases[] = {
        {nullptr, "&OK", 1, {"Options", "Com Port Update"}, {}, 1, false},
        {"Establish Com &Speed", "&OK", 1, {"Options"}, {0}, 0, true},
        {"Establish Com &Speed", "&OK", 0, {"Options"}, {0}, 0, false},
        {"Establish Com &Speed", "&Cancel", 1, {"Options"}, {}, 1, false},
    };
    for (const Case& c : cases) {
        FakeLink link;
        link.result = c.linkResult;
        theApp.SetDeviceLink(&link);
        qorvel10::theComm.m_bBaudKnown = 1;
        auto dialog = Open();
        recorder.Clear();
        {
            ModalUser user({[&](QWidget& options) {
                if (c.radio) ModalUser::Click(options, c.radio);
                ModalUser::Click(options, c.button);
            }});
            dialog->ClickButton(IDC_OPTIONS);
            EXPECT_EQ(user.Titles(), c.windows) << c.radio << " " << c.button;
        }
        EXPECT_EQ(link.opened, c.opened) << c.button << " " << c.linkResult;
        EXPECT_EQ(qorvel10::theComm.m_bBaudKnown, c.baudKnown);
        const auto texts = recorder.Texts();
        const bool told = std::ranges::find(texts, "Communications established successfully") != texts.end();
        EXPECT_EQ(told, c.established) << c.linkResult;
        dialog->DestroyWindow();
        theApp.SetDeviceLink(nullptr);
    }
    qorvel10::theComm.m_bBaudKnown = 0;
}

// The About box hides the device-identifier line in factory mode only.
TEST_F(MainDialogHandlers, AboutBoxHidesTheDeviceLineInFactoryMode) {
    for (int factory : {0, 1}) {
        theApp.m_bFactory = factory;
        auto dialog = Open();
        const std::string deviceLine =
            qorvel10::MainDialogAboutBox(qorvel10::MainDialogHost()).deviceLine;
        std::optional<bool> lineShown;
        {
            ModalUser user({[&](QWidget& about) {
                for (QLabel* label : about.findChildren<QLabel*>())
                    if (label->text().toStdString() == deviceLine) lineShown = !label->isHidden();
                ModalUser::Click(about, "&OK");
            }});
            dialog->OnSysCommand(kCommandAbout);
            EXPECT_EQ(user.Titles(), std::vector<std::string>{"About Qorvel"});
        }
        ASSERT_TRUE(lineShown.has_value());
        EXPECT_EQ(*lineShown, factory == 0) << "factory " << factory;
        dialog->DestroyWindow();
    }
}

}  // namespace
