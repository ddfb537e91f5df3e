// The module's main dialog offscreen, driven by control id: initialisation, the version check,
// the spins and editing rules, the record round trip, enabling by capability, and screenshots.
#include "Qorvel10/CFileClass.h"
#include "Qorvel10/CQorvel10App.h"
#include "Qorvel10/MainDialogTransactions.h"
#include "Qorvel10/qvdlg.h"
#include "common/maindialog/SubDialogs.h"
#include "common/maindialog/MainDialogIds.h"
#include "platform/ui/GuiApplication.h"
#include "tests/settings/ScopedEnv.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QWidget>
#include <QPixmap>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace qorvel::maindialog;
using qorvel::parameters::CAedInfo;
using qorvel::parameters::OpParms;
using qorvel10::CQorvelDlg;
using qorvel10::theApp;
using qorvel10::theDoc;

// Sets the capability masks (and the two option bytes) of the identified AED so that exactly
// the given codes and the group codes they imply are supported.
void SetCapabilities(std::initializer_list<int> codes, bool thirtySecondPrompts = false, bool cprBits = false,
                     std::uint8_t allowsSvtNotAvailable = 0) {
    // Each code maps to one bit of one of two 32-bit masks: 51–55 set bits 0–4 of the first, 57–61
    // bits 24–28 of the second, 101–102 bits 8–9 and 151–153 bits 16–18 of the first, 201–204 bits
    // 0–3 of the second, 300–307 bits 24–31 of the first, 308–312 and 313–318 bits 8–12 and 14–19
    // of the second, and 319 bit 31 of the second. For example 310 gives 1u << (8 + 2), bit 10 of
    // the second mask. Any other code fails the test, but the loop goes on.
    std::uint32_t m1 = 0, m2 = 0;
    for (int code : codes) {
        if (code >= 51 && code <= 55) m1 |= 1u << (code - 51);
        else if (code >= 57 && code <= 61) m2 |= 1u << (24 + code - 57);
        else if (code == 101 || code == 102) m1 |= 1u << (8 + code - 101);
        else if (code >= 151 && code <= 153) m1 |= 1u << (16 + code - 151);
        else if (code >= 201 && code <= 204) m2 |= 1u << (code - 201);
        else if (code >= 300 && code <= 307) m1 |= 1u << (24 + code - 300);
        else if (code >= 308 && code <= 312) m2 |= 1u << (8 + code - 308);
        else if (code >= 313 && code <= 318) m2 |= 1u << (14 + code - 313);
        else if (code == 319) m2 |= 1u << 31;
        else ADD_FAILURE() << "no bit for " << code;
    }
    // The same block is written into both the app's and the document's AED info, so the two copies
    // agree.
    for (CAedInfo* info : {&theApp.m_aedInfo, &theDoc.m_aedInfo}) {
        // Only the bytes from the capability offset to the end of the block are touched. Zeroing
        // them first means a call with an empty list leaves no bit from an earlier call behind.
        auto block = info->MutableBlock().subspan(CAedInfo::kCapabilityOffset);
        std::fill(block.begin(), block.end(), std::uint8_t{0});
        // The table version byte is set to 4 on every call, whatever the codes are.
        block[CAedInfo::kTableVersion] = 4;
        block[CAedInfo::kOptionA] = thirtySecondPrompts ? 1 : 0;
        block[CAedInfo::kOptionB] = cprBits ? 1 : 0;
        block[CAedInfo::kSvtNotAvailable] = allowsSvtNotAvailable;
        for (int i = 0; i < 4; ++i) {
            // Masks are stored lowest byte first. For example, codes 51–55 with 300 and 301 give a
            // first mask of 0x0300001F, which is written as the bytes 1F 00 00 03.
            block[CAedInfo::kMask1 + i] = static_cast<std::uint8_t>(m1 >> (8 * i));
            block[CAedInfo::kMask2 + i] = static_cast<std::uint8_t>(m2 >> (8 * i));
        }
    }
}

// Holds every code that SetCapabilities maps except 57–61 and 319. Under it all parameter controls
// can be enabled, and the device is not the 319 case that ReadOnlyDeviceChangesNothing and
// DisableAllConditions use.
const std::initializer_list<int> kEverything{
    51, 52, 53, 54, 55, 101, 102, 151, 152, 153, 201, 202, 203, 204, 300, 301, 302, 303, 304, 305, 306, 307,
    308, 309, 310, 311, 312, 313, 314, 315, 316, 317, 318};

// Each test gets its own temporary config directory, cwd directory, message-box recorder and list
// of requested exits. SetUp and TearDown put the shared theApp flags and AED info back between
// tests.
class MainDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // Asserted first because every dialog needs the GUI application; a failure here stops the
        // test before any widget is made.
        ASSERT_TRUE(platform::ui::EnsureGuiApplication());
        // Gives the temporary config directory a Qorvel.ini naming port 1.
        config.Write("Qorvel.ini", "[CommPort]\nPort=1\n");
        // The auto detector is replaced by a lambda that does nothing; TearDown sets it back to
        // null.
        theApp.SetAutoDetector([](qorvel10::CQorvel10App&) {});
        theApp.m_bSilent = 0;
        theApp.m_bFactory = 0;
        // Each test starts with no capabilities. Tests that need some set them either before or
        // after Open.
        SetCapabilities({});
    }
    void TearDown() override {
        theApp.SetAutoDetector(nullptr);
        theApp.m_bFactory = 0;
        // The AED info of both objects is reset, but theDoc.m_opParms is not, so tests that depend
        // on record values set them themselves.
        theApp.m_aedInfo.Reset();
        theDoc.m_aedInfo.Reset();
    }

    // A dialog with its window, the version check passing.
    std::unique_ptr<CQorvelDlg> Open() {
        auto dialog = std::make_unique<CQorvelDlg>(nullptr);
        // Version 10.5 lies inside the range VersionGuardBounds accepts, so Create asks for no
        // exit.
        dialog->SetVersionSource([](int* major, int* minor) { *major = 10; *minor = 5; });
        // Exit requests are recorded in exits instead of ending the test process.
        dialog->SetProcessExit([this](int code) { exits.push_back(code); });
        // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(dialog->Create());
        return dialog;
    }

    void Spin(CQorvelDlg& dialog, int spin, bool up) {
        // Spins are QScrollBar controls, so a null cast means the id names some other kind of
        // control. The ASSERT then returns from this helper only, not from the calling test.
        auto* bar = qobject_cast<QScrollBar*>(dialog.GetDlgItem(spin));
        ASSERT_NE(bar, nullptr);
        // On the spin, "up" is the single-step subtract action, and the dialog turns it into a
        // larger value: in SpinsStepAndCouple, CPR time 90 spun up becomes 91.
        bar->triggerAction(up ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
    }

    qvtest::TempDir config;
    // Declared after config because members are built in declaration order: config's path must
    // exist when the variable is set to it, and env is destroyed before config.
    qvtest::ScopedEnv env{"QORVEL_CONFIG_DIR", config.Path().string()};
    qvtest::TempDir cwd{true};
    qvtest::MessageRecorder recorder;
    // Codes passed to the process-exit hook, in call order.
    std::vector<int> exits;
};

// The automation runner builds the dialog without a window: no call may read the (missing)
// controls into the record, repair it, or speak to the user.
TEST_F(MainDialog, WithoutAWindowNothingTouchesTheRecord) {
    // Built but never Created, so it has no window and no controls.
    CQorvelDlg dialog(nullptr);
    // Capabilities under which empty controls would overwrite the record (312: max shocks 0)
    // and the CPR prompt 4 would be repaired (only 51 of the list).
    SetCapabilities({51, 312, 313, 314, 310, 311, 151, 101, 305, 304});
    theDoc.m_opParms.SetCprPrompt(4);
    theDoc.m_opParms.SetMaxShocks(7);
    theDoc.m_opParms.SetVfVtRate(200);
    // Snapshot taken after setup; every call in the list must leave the record equal to it.
    const OpParms before = theDoc.m_opParms;
    struct Call { const char* name; std::function<void()> run; };
    // Each call is named so that a failure message says which one changed the record or showed a
    // box.
    const std::vector<Call> calls{
        {"ParametersToControls", [&] { dialog.ParametersToControls(); }},
        {"FillCprPromptLists", [&] { dialog.FillCprPromptLists(); }},
        {"ControlsToParameters", [&] { dialog.ControlsToParameters(); }},
        {"EnableControlsByCapability", [&] { EXPECT_FALSE(dialog.EnableControlsByCapability(0)); }},
        {"OnVScroll max shocks", [&] { dialog.OnVScroll(0, IDC_MAX_SHOCKS_SPIN); }},
        {"OnVScroll VF/VT", [&] { dialog.OnVScroll(0, IDC_VFVT_SPIN); }},
        {"OnVScroll SVT", [&] { dialog.OnVScroll(1, IDC_SVT_SPIN); }},
    };
    for (const Call& call : calls) {
        // Cleared per call so that a box shown by one call is not blamed on the next.
        recorder.Clear();
        call.run();
        EXPECT_EQ(theDoc.m_opParms, before) << call.name;
        EXPECT_TRUE(recorder.Boxes().empty()) << call.name;
    }
}

TEST_F(MainDialog, NormalAndFactoryInitialisation) {
    // m_bFactory is set before each Open, and the checks read the state the dialog has right after
    // creation; a fresh dialog is made per mode.
    for (int factory : {0, 1}) {
        theApp.m_bFactory = factory;
        auto dialog = Open();
        EXPECT_EQ(dialog->GetWindowText(), factory ? "Factory Qorvel" : "Qorvel");
        for (int id : {IDC_CHANGE_MODEL, IDC_SET_BATTERY, IDC_RUN_MBAT, IDC_CONFIG_FRAME, IDC_CONFIG1_LABEL,
                       IDC_CONFIG1, IDC_CONFIG2_LABEL, IDC_CONFIG2, IDC_ASYSTOLE_PROMPT, IDC_UK_CPR})
            EXPECT_EQ(dialog->IsDlgItemVisible(id), factory == 1) << id;
        // Hidden by the template in both modes.
        for (int id : {IDC_ECG_DURING_CPR, IDC_CHECK_BREATHING}) EXPECT_FALSE(dialog->IsDlgItemVisible(id)) << id;
        EXPECT_TRUE(dialog->IsDlgItemVisible(IDC_WHITE_SCREEN));
        // Model and serial edits are read-only in normal mode and writable in factory mode.
        for (int id : {IDC_MODEL_NUMBER, IDC_SERIAL_NUMBER})
            EXPECT_EQ(qobject_cast<QLineEdit*>(dialog->GetDlgItem(id))->isReadOnly(), factory == 0);
        // The Get button's text holds line breaks and the ampersand of its mnemonic.
        EXPECT_EQ(dialog->GetDlgItemText(IDC_GET), "&Get\nAED\nConfiguration");
        EXPECT_EQ(dialog->GetCount(IDC_SOUND_LEVEL), 2);
        EXPECT_EQ(dialog->GetLBText(IDC_SOUND_LEVEL, 1), "Low Volume");
        EXPECT_EQ(dialog->GetCurSel(IDC_SOUND_LEVEL), 0);
        EXPECT_EQ(dialog->GetLBText(IDC_STARTUP_PROMPT, 2), "Call Emergency Services");
        EXPECT_EQ(dialog->GetCurSel(IDC_STARTUP_PROMPT), 0);
        EXPECT_EQ(dialog->GetCount(IDC_PROMPT_SET), 2);
        // A selection of -1 means no prompt set is chosen while no record has been read.
        EXPECT_EQ(dialog->GetCurSel(IDC_PROMPT_SET), -1);
        // Until a get succeeds every parameter control and Set, Restore, identifiers are off.
        for (int id : {IDC_SET, IDC_RESTORE, IDC_IDENTIFIERS, IDC_MAX_SHOCKS, IDC_SVT_SPIN, IDC_ENERGY_200_200_200})
            EXPECT_FALSE(dialog->IsDlgItemEnabled(id)) << id;
        for (int id : {IDC_GET, IDC_OPTIONS, IDC_EXIT}) EXPECT_TRUE(dialog->IsDlgItemEnabled(id)) << id;
        auto* limit = qobject_cast<QLineEdit*>(dialog->GetDlgItem(IDC_CONFIG1));
        // CONFIG1 takes at most four characters and max shocks three, which is enough for 255.
        EXPECT_EQ(limit->maxLength(), 4);
        EXPECT_EQ(qobject_cast<QLineEdit*>(dialog->GetDlgItem(IDC_MAX_SHOCKS))->maxLength(), 3);
        // No exit was requested, because version 10.5 passes the check.
        EXPECT_TRUE(exits.empty());
        // Destroyed before the next pass so the two dialogs never exist together.
        dialog->DestroyWindow();
    }
}

TEST_F(MainDialog, VersionGuardBounds) {
    struct Case { int major, minor; bool exits; };
    // The cases bracket the accepted range: 9.0 exits while 10.0 passes, and 65535 in either
    // segment passes while 65536 in either segment exits.
    for (Case c : {Case{9, 0, true}, Case{10, 0, false}, Case{65535, 65535, false}, Case{65536, 0, true},
                   Case{10, 65536, true}}) {
        // Recorder and exits are fixture members shared by every pass, so they are emptied per
        // case.
        recorder.Clear();
        exits.clear();
        CQorvelDlg dialog(nullptr);
        dialog.SetVersionSource([c](int* major, int* minor) { *major = c.major; *minor = c.minor; });
        dialog.SetProcessExit([this](int code) { exits.push_back(code); });
        // Create reports success even when the check fails, because the exit hook only records the
        // code; the dialog therefore still needs DestroyWindow.
        ASSERT_TRUE(dialog.Create());
        if (c.exits) {
            // Exactly one exit request is made, with code 1.
            ASSERT_EQ(exits, std::vector<int>{1}) << c.major << "." << c.minor;
            ASSERT_EQ(recorder.Boxes().size(), 1u);
            // The message repeats the rejected numbers; for the first case they are 9 and 0.
            EXPECT_EQ(recorder.Boxes()[0].text,
                      "qvdlg 269 : VS_VERSION_INFO ProductVersion is Invalid\n\nMajor version is defined as the first "
                      "segment of ProductVersion\nMinor version is defined as the second segment of "
                      "ProductVersion\n\nMajor Version:" + std::to_string(c.major) + "(must be at least 11)\nMinor "
                      "Version:" + std::to_string(c.minor) + "(must be at least 5)");
            // Only the icon bits of the style are compared; the other style bits may be anything.
            EXPECT_EQ(recorder.Boxes()[0].style & platform::ui::MB_ICONMASK, platform::ui::MB_ICONSTOP);
        } else {
            EXPECT_TRUE(exits.empty()) << c.major << "." << c.minor;
        }
        dialog.DestroyWindow();
    }
}

TEST_F(MainDialog, SpinsStepAndCouple) {
    // All capabilities, no 30-second prompts, no CPR bits, and the last argument 1 lets SVT show
    // "Not Available".
    SetCapabilities(kEverything, false, false, 1);
    auto dialog = Open();
    // Parameter controls start disabled, so capabilities are applied before spinning.
    dialog->EnableControlsByCapability(0);
    struct Case { int edit; const char* before; int spin; bool up; const char* after; };
    // theDoc's model is of type 8 (the constructor's defaults), so 255 shocks are allowed.
    for (Case c : {Case{IDC_MAX_SHOCKS, "99", IDC_MAX_SHOCKS_SPIN, true, "255"},
                   Case{IDC_MAX_SHOCKS, "255", IDC_MAX_SHOCKS_SPIN, false, "99"},
                   Case{IDC_MAX_SHOCKS, "3", IDC_MAX_SHOCKS_SPIN, false, "3"},
                   Case{IDC_CPR_TIME, "180", IDC_CPR_TIME_SPIN, true, "180"},
                   Case{IDC_CPR_TIME, "60", IDC_CPR_TIME_SPIN, false, "60"},
                   Case{IDC_CPR_TIME, "90", IDC_CPR_TIME_SPIN, true, "91"},
                   Case{IDC_LCD_CONTRAST, "100", IDC_LCD_CONTRAST_SPIN, true, "100"},
                   Case{IDC_LCD_CONTRAST, "50", IDC_LCD_CONTRAST_SPIN, false, "49"}}) {
        // Each case writes the edit, spins once and reads it back. Max shocks jumps between 99 and
        // 255 in both directions, and 3 spun down stays 3. CPR time stays at 180 going up and at
        // 60 going down, and 90 steps by one to 91. Contrast stays at 100 going up, and 50 goes
        // down by one to 49.
        dialog->SetDlgItemText(c.edit, c.before);
        Spin(*dialog, c.spin, c.up);
        EXPECT_EQ(dialog->GetDlgItemText(c.edit), c.after) << c.before;
    }

    // VF/VT raised to 200 while SVT shows 200: SVT follows; "No therapy for SVT" stays.
    dialog->SetDlgItemText(IDC_VFVT_RATE, "195");
    dialog->SetDlgItemText(IDC_SVT_RATE, "200");
    // VF/VT 195 spun up gives 200. SVT, which showed 200, now equals it and moves to 205.
    Spin(*dialog, IDC_VFVT_SPIN, true);
    EXPECT_EQ(dialog->GetDlgItemText(IDC_VFVT_RATE), "200");
    EXPECT_EQ(dialog->GetDlgItemText(IDC_SVT_RATE), "205");
    dialog->SetDlgItemText(IDC_VFVT_RATE, "195");
    dialog->SetDlgItemText(IDC_SVT_RATE, "No therapy for SVT");
    // When the SVT edit holds words rather than a number, it is left alone while VF/VT moves.
    Spin(*dialog, IDC_VFVT_SPIN, true);
    EXPECT_EQ(dialog->GetDlgItemText(IDC_SVT_RATE), "No therapy for SVT");

    // SVT 245 with VF/VT 240, down: "Not Available" where the device allows it.
    dialog->SetDlgItemText(IDC_VFVT_RATE, "240");
    dialog->SetDlgItemText(IDC_SVT_RATE, "245");
    // SVT 245 spun down would step by five to VF/VT's 240. With the option byte at 1, the edit
    // shows "Not Available" instead.
    Spin(*dialog, IDC_SVT_SPIN, false);
    EXPECT_EQ(dialog->GetDlgItemText(IDC_SVT_RATE), "Not Available");
    dialog->SetDlgItemText(IDC_SVT_RATE, "300");
    // SVT 300 spun up shows "No therapy for SVT".
    Spin(*dialog, IDC_SVT_SPIN, true);
    EXPECT_EQ(dialog->GetDlgItemText(IDC_SVT_RATE), "No therapy for SVT");
    dialog->DestroyWindow();

    // Same capabilities but with the option byte 0. A fresh dialog is opened after the change;
    // EnableControlsByCapability is not called on it.
    SetCapabilities(kEverything, false, false, 0);
    auto other = Open();
    other->SetDlgItemText(IDC_VFVT_RATE, "240");
    other->SetDlgItemText(IDC_SVT_RATE, "245");
    Spin(*other, IDC_SVT_SPIN, false);
    // Without the option, SVT 245 spun down beside VF/VT 240 stays at 245.
    EXPECT_EQ(other->GetDlgItemText(IDC_SVT_RATE), "245");
    other->DestroyWindow();
}

TEST_F(MainDialog, MaxShocksStaysAt99BelowTypeFour) {
    auto dialog = Open();
    // With a model of type 3, below four, 99 is the highest max shocks, so spinning up leaves it
    // there, unlike the jump to 255 in SpinsStepAndCouple.
    theDoc.m_opParms.WriteModelText("00034110");  // type 3
    // Confirms the written model yields a type from 1 to 3 before the spin, so the case tests what
    // it names.
    ASSERT_LT(theDoc.GetAedType(0), 4);
    ASSERT_GT(theDoc.GetAedType(0), 0);
    dialog->SetDlgItemText(IDC_MAX_SHOCKS, "99");
    Spin(*dialog, IDC_MAX_SHOCKS_SPIN, true);
    EXPECT_EQ(dialog->GetDlgItemText(IDC_MAX_SHOCKS), "99");
    dialog->DestroyWindow();
}

TEST_F(MainDialog, ContrastTyping) {
    auto dialog = Open();
    struct Case { const char* typed; const char* shown; };
    for (Case c : {Case{"0", "1"}, Case{"250", "100"}, Case{"55", "55"}, Case{"", ""}}) {
        // Each case starts from "7" so that the typed text is a change. Typed numbers out of range
        // are clamped at once (0 shows 1, 250 shows 100), but an empty edit stays empty while
        // typing.
        dialog->SetDlgItemText(IDC_LCD_CONTRAST, "7");
        dialog->SetDlgItemText(IDC_LCD_CONTRAST, c.typed);
        EXPECT_EQ(dialog->GetDlgItemText(IDC_LCD_CONTRAST), c.shown) << c.typed;
    }
    QFocusEvent leave(QEvent::FocusOut);
    // Leaving the edit while it is empty, as the last case left it, puts in 1.
    QApplication::sendEvent(dialog->GetDlgItem(IDC_LCD_CONTRAST), &leave);
    EXPECT_EQ(dialog->GetDlgItemText(IDC_LCD_CONTRAST), "1");
    dialog->DestroyWindow();
}

TEST_F(MainDialog, ModelNumberEditInFactoryMode) {
    for (int factory : {0, 1}) {
        theApp.m_bFactory = factory;
        auto dialog = Open();
        struct Case { const char* model; bool enabled; };
        for (Case c : {Case{"88500", true}, Case{"88501", false}, Case{"999", false}, Case{"1000", true}}) {
            // Set and Restore are put in the opposite state first, so only a reaction to the model
            // edit can bring them to the expected one.
            dialog->EnableDlgItem(IDC_SET, !c.enabled);
            dialog->EnableDlgItem(IDC_RESTORE, !c.enabled);
            // In factory mode the cases mark the bounds: 999 and 88501 disable, while 1000 and
            // 88500 enable.
            dialog->SetDlgItemText(IDC_MODEL_NUMBER, c.model);
            const bool expected = factory ? c.enabled : !c.enabled;  // normal mode: nothing changes
            EXPECT_EQ(dialog->IsDlgItemEnabled(IDC_SET), expected) << c.model;
            EXPECT_EQ(dialog->IsDlgItemEnabled(IDC_RESTORE), expected) << c.model;
        }
        dialog->DestroyWindow();
    }
}

// A record with a value other than the defaults in every field the dialog shows.
OpParms ShownRecord() {
    // Starts from the document's current record, so bytes that no setter below touches keep their
    // values.
    OpParms r = theDoc.m_opParms;
    // Model and serial as a factory station writes them: eight characters, "0"-filled.
    std::ranges::copy(std::string_view("00034360"), r.MutableModelField().begin());
    std::ranges::copy(std::string_view("12345678"), r.MutableSerialField().begin());
    // 255 needs a type of four or more; DisableAllConditions treats this model text as type 8.
    r.SetMaxShocks(255);
    r.SetCprTime(120);
    r.SetLcdContrast(42);
    r.SetConfigWord1(0xBEEF);
    r.SetConfigWord2(0x12);
    r.SetSameEnergyAfterConversion(255);
    r.SetDaylightSaving(255);
    r.SetElectrodeTest(255);
    r.SetAsystolePrompt(255);
    r.SetCheckBreathingPrompt(255);
    r.SetWhiteScreen(0xFFFFFFFF);
    r.SetManualButtonWord(255);
    r.SetRemainInManualMode(2);
    r.SetEnergyProtocol(1);
    r.SetSecondShockEnergy(300);
    r.SetVfVtRate(200);
    r.SetSvtRate(330);
    r.SetEcgMonitoringDuringCpr(255);
    r.SetPromptSoundLevel(3);
    r.SetStartupPrompt(2);
    r.SetCprPromptSet(1);
    r.SetCprPrompt(3);
    r.SetCprConfigBits(0x7);
    return r;
}

// The other record: each field different from the shown one.
OpParms OtherRecord(const OpParms& shown) {
    // Starts from shown, so model, serial and untouched bytes match. Every field set in
    // ShownRecord then gets a different value.
    OpParms r = shown;
    r.SetMaxShocks(5);
    r.SetCprTime(61);
    r.SetLcdContrast(7);
    r.SetConfigWord1(1);
    r.SetConfigWord2(2);
    r.SetSameEnergyAfterConversion(0);
    r.SetDaylightSaving(0);
    r.SetElectrodeTest(0);
    r.SetAsystolePrompt(0);
    r.SetCheckBreathingPrompt(0);
    r.SetWhiteScreen(0);
    r.SetManualButtonWord(0);
    r.SetRemainInManualMode(1);
    r.SetEnergyProtocol(2);
    r.SetSecondShockEnergy(200);
    r.SetVfVtRate(150);
    r.SetSvtRate(0);
    r.SetEcgMonitoringDuringCpr(0);
    r.SetPromptSoundLevel(6);
    r.SetStartupPrompt(0);
    r.SetCprPromptSet(0);
    r.SetCprPrompt(0);
    r.SetCprConfigBits(0);
    return r;
}

// A byte range of the record, given as an offset from its start and a length. For example, {2, 2}
// for capability 312 is the two bytes of max shocks.
struct Field { std::size_t offset, size; };
struct RoundTripCase {
    // Codes enabled together, and the byte ranges those codes let ControlsToParameters write.
    std::vector<int> codes;
    std::vector<Field> fields;
};

// What a user does who makes one dialog's boxes, radios, lists and edits look as another's.
void TakeOverControls(const CQorvelDlg& from, CQorvelDlg& to) {
    using platform::ui::ControlKind;
    // Walks the source's template rather than its widgets. Check boxes, radios, combo boxes and
    // edits are copied; every other kind falls through.
    for (const auto& c : from.Template().controls) {
        switch (c.kind) {
        case ControlKind::CheckBox:
        case ControlKind::RadioButton: to.CheckDlgButton(c.id, from.IsDlgButtonChecked(c.id)); break;
        // The selection index is copied, not the text, so both dialogs need the same list items.
        // RoundTripPerCapability therefore fills both lists under the same capabilities.
        case ControlKind::ComboBox: to.SetCurSel(c.id, from.GetCurSel(c.id)); break;
        // The text is copied verbatim, including words such as "No therapy for SVT".
        case ControlKind::Edit: to.SetDlgItemText(c.id, from.GetDlgItemText(c.id)); break;
        default: break;
        }
    }
}

// Each capability carries its fields from the record into the controls and back, and the
// controls of the others leave the record alone. The controls show the other record first, and
// the user then makes them show the first one's values: only what the user changed is read.
TEST_F(MainDialog, RoundTripPerCapability) {
    theApp.m_bFactory = 1;
    // Each case pairs codes with the byte ranges they must carry. 304 alone carries 88–89, and
    // adding 300 carries 102–103 too. The energy codes 201–204 carry 34–35 and 0–1. 317 carries
    // 106–107 with or without 318.
    const std::vector<RoundTripCase> cases{
        {{312}, {{2, 2}}}, {{314}, {{32, 2}}}, {{313}, {{48, 4}}}, {{315}, {{92, 2}}}, {{316}, {{94, 2}}},
        {{308}, {{4, 2}}}, {{306}, {{6, 2}}}, {{307}, {{8, 2}}}, {{309}, {{30, 2}}}, {{301}, {{42, 2}}},
        {{305}, {{52, 4}}}, {{304}, {{88, 2}}}, {{304, 300}, {{88, 2}, {102, 2}}},
        {{201, 202, 203, 204}, {{34, 2}, {0, 2}}}, {{310}, {{36, 2}}}, {{311}, {{38, 2}}}, {{303}, {{40, 2}}},
        {{302}, {{104, 2}}}, {{151, 152, 153}, {{96, 2}}}, {{101, 102}, {{98, 2}}},
        {{51, 52, 53, 54, 55}, {{28, 2}}}, {{317}, {{106, 2}}}, {{317, 318}, {{106, 2}}},
    };
    for (const RoundTripCase& c : cases) {
        // Both windows are created with no capabilities but with both option bytes on. The case's
        // codes are applied afterwards.
        SetCapabilities({}, true, true);
        auto dialog = Open();
        auto showing = Open();
        std::vector<int> codes = c.codes;
        // SetCapabilities takes an initializer_list, which cannot be built from a vector at run
        // time, so each list length up to five is spelled out.
        switch (codes.size()) {
        case 1: SetCapabilities({codes[0]}, true, true); break;
        case 2: SetCapabilities({codes[0], codes[1]}, true, true); break;
        case 3: SetCapabilities({codes[0], codes[1], codes[2]}, true, true); break;
        case 4: SetCapabilities({codes[0], codes[1], codes[2], codes[3]}, true, true); break;
        case 5: SetCapabilities({codes[0], codes[1], codes[2], codes[3], codes[4]}, true, true); break;
        default: FAIL();
        }
        OpParms shown = ShownRecord();
        // Without 318 the shown bits drop 0x4, leaving 0x3, so the expected record holds only what
        // 317 can carry.
        if (c.codes == std::vector<int>{317}) shown.SetCprConfigBits(0x3);  // the UK bit needs 318
        if (c.codes[0] == 51) shown.SetCprPromptSet(0);  // the standard list
        // Each dialog is filled through theDoc: showing from the shown record, then the dialog
        // under test from the other record.
        theDoc.m_opParms = shown;
        showing->FillCprPromptLists();
        showing->ParametersToControls();
        OpParms other = OtherRecord(shown);
        // Bytes 12 to 27 (model and serial) are made equal in both records.
        std::copy_n(shown.Bytes().begin() + 12, 16, other.MutableBytes().begin() + 12);  // model, serial
        theDoc.m_opParms = other;
        dialog->FillCprPromptLists();
        dialog->ParametersToControls();
        // The dialog under test now shows shown's values in every control, after having started
        // from other's values.
        TakeOverControls(*showing, *dialog);
        // Reads the controls into theDoc.m_opParms.
        dialog->ControlsToParameters();
        OpParms expected = other;
        for (Field f : c.fields)
            std::copy_n(shown.Bytes().begin() + f.offset, f.size, expected.MutableBytes().begin() + f.offset);
        EXPECT_EQ(theDoc.m_opParms, expected) << "capability " << c.codes[0] << " (" << c.codes.size() << ")";
        dialog->DestroyWindow();
        showing->DestroyWindow();
    }
}

TEST_F(MainDialog, ModelAndSerialAreReadOnlyInNormalMode) {
    for (int factory : {0, 1}) {
        theApp.m_bFactory = factory;
        auto dialog = Open();
        // The record's model is set after Open. In factory mode the typed "9300" is stored
        // zero-filled to eight characters as "00009300"; in normal mode the record keeps
        // "00034360".
        theDoc.m_opParms.WriteModelText("00034360");
        dialog->SetDlgItemText(IDC_MODEL_NUMBER, "9300");
        dialog->ControlsToParameters();
        EXPECT_EQ(std::string(theDoc.m_opParms.ModelText()), factory ? "00009300" : "00034360");
        dialog->DestroyWindow();
    }
}

TEST_F(MainDialog, ReadOnlyDeviceChangesNothing) {
    // Code 319 alone sets bit 31 of the second mask. A typed max shocks of 7 must then leave the
    // record as it was.
    SetCapabilities({319});
    auto dialog = Open();
    const OpParms before = theDoc.m_opParms;
    dialog->SetDlgItemText(IDC_MAX_SHOCKS, "7");
    dialog->ControlsToParameters();
    EXPECT_EQ(theDoc.m_opParms, before);
    dialog->DestroyWindow();
}

TEST_F(MainDialog, EnablingFollowsEachCapability) {
    struct Case { int code; std::vector<int> ids; };
    const std::vector<Case> cases{
        {300, {IDC_REMAIN_MANUAL}}, {301, {IDC_CHECK_BREATHING}}, {302, {IDC_SOUND_LEVEL}},
        {303, {IDC_ECG_DURING_CPR}}, {304, {IDC_MANUAL_BUTTON}}, {305, {IDC_WHITE_SCREEN}},
        {306, {IDC_DAYLIGHT_SAVING}}, {307, {IDC_ELECTRODE_TEST}}, {201, {IDC_ENERGY_200_300_300}},
        {202, {IDC_ENERGY_200_200_300}}, {203, {IDC_ENERGY_150_200_200}}, {204, {IDC_ENERGY_150_150_200}},
        {308, {IDC_SAME_ENERGY}}, {309, {IDC_ASYSTOLE_PROMPT}}, {310, {IDC_VFVT_RATE, IDC_VFVT_SPIN}},
        {311, {IDC_SVT_RATE, IDC_SVT_SPIN}}, {312, {IDC_MAX_SHOCKS, IDC_MAX_SHOCKS_SPIN}},
        {313, {IDC_LCD_CONTRAST, IDC_LCD_CONTRAST_SPIN}}, {314, {IDC_CPR_TIME, IDC_CPR_TIME_SPIN}},
        {315, {IDC_CONFIG1}}, {316, {IDC_CONFIG2}}, {317, {IDC_COMPRESSIONS_ONLY, IDC_CPR_FIRST}},
        {318, {IDC_UK_CPR}}, {151, {IDC_STARTUP_PROMPT}}, {101, {IDC_PROMPT_SET}}, {51, {IDC_CPR_PROMPT}},
    };
    // One factory-mode dialog serves all cases, so each off pass must disable what the on pass
    // enabled.
    theApp.m_bFactory = 1;
    auto dialog = Open();
    for (const Case& c : cases) {
        for (bool on : {true, false}) {
            // Each code's controls are enabled only under that code. Set, Restore and identifiers
            // stay enabled even with no capability.
            if (on) SetCapabilities({c.code});
            else SetCapabilities({});
            // Returns true in both passes, since no condition that turns everything off holds
            // here.
            EXPECT_TRUE(dialog->EnableControlsByCapability(0));
            for (int id : c.ids) EXPECT_EQ(dialog->IsDlgItemEnabled(id), on) << c.code << " id " << id;
            for (int id : {IDC_SET, IDC_RESTORE, IDC_IDENTIFIERS}) EXPECT_TRUE(dialog->IsDlgItemEnabled(id));
        }
    }
    // The startup list holds the prompts the device has.
    SetCapabilities({151, 153});
    dialog->EnableControlsByCapability(0);
    // With 151 and 153 but not 152, the list has two items. "Call Emergency Services", third at
    // initialisation, becomes the second.
    ASSERT_EQ(dialog->GetCount(IDC_STARTUP_PROMPT), 2);
    EXPECT_EQ(dialog->GetLBText(IDC_STARTUP_PROMPT, 1), "Call Emergency Services");
    dialog->DestroyWindow();
}

TEST_F(MainDialog, DisableAllConditions) {
    // Each case gives the model text, the 30-second-prompt option, the refused-identity flag, the
    // disableAll argument, the factory mode and the expected enabling.
    struct Case { const char* model; bool thirty; bool refused; int disableAll; int factory; bool enabled; };
    for (Case c : {Case{"00034360", true, false, 0, 0, false},    // type 8 with 30-second prompts
                   Case{"00034360", false, false, 0, 0, true},
                   Case{"00006686", true, false, 0, 0, false},    // type 12, normal mode
                   Case{"00006686", true, false, 0, 1, true},     // type 12, factory mode
                   Case{"00034200", false, true, 0, 0, false},    // refused device
                   Case{"00034200", false, false, 1, 0, false}}) {
        theApp.m_bFactory = c.factory;
        // Capabilities and model are set after Open; EnableControlsByCapability reads them when it
        // is called.
        auto dialog = Open();
        SetCapabilities(kEverything, c.thirty);
        theDoc.m_opParms.WriteModelText(c.model);
        dialog->m_bIdentityRefused = c.refused;
        // The return value matches the state of the listed controls. Each of these turns
        // everything off: type 8 with 30-second prompts, type 12 in normal mode, a refused
        // identity, and a nonzero disableAll.
        EXPECT_EQ(dialog->EnableControlsByCapability(c.disableAll), c.enabled) << c.model;
        for (int id : {IDC_SET, IDC_RESTORE, IDC_IDENTIFIERS, IDC_MAX_SHOCKS, IDC_CPR_PROMPT, IDC_ENERGY_200_200_200})
            EXPECT_EQ(dialog->IsDlgItemEnabled(id), c.enabled) << c.model << " id " << id;
        // The UK box is the factory's: normal mode leaves it off.
        EXPECT_EQ(dialog->IsDlgItemEnabled(IDC_UK_CPR), c.enabled && c.factory) << c.model;
        dialog->DestroyWindow();
    }
    // Code 319 alone turns the dialog off, with no other condition.
    SetCapabilities({319});
    auto dialog = Open();
    EXPECT_FALSE(dialog->EnableControlsByCapability(0));
    dialog->DestroyWindow();
}

TEST_F(MainDialog, CprPromptRepairedToTheFirstItem) {
    // 51 and 52 give a two-item standard list. The stored prompt 3 is past its end, so
    // FillCprPromptLists writes 0 back into the record and selects it.
    SetCapabilities({51, 52});
    auto dialog = Open();
    theDoc.m_opParms.SetCprPromptSet(0);
    theDoc.m_opParms.SetCprPrompt(3);
    dialog->FillCprPromptLists();
    ASSERT_EQ(dialog->GetCount(IDC_CPR_PROMPT), 2);
    EXPECT_EQ(dialog->GetLBText(IDC_CPR_PROMPT, 0), "No Sound");
    EXPECT_EQ(dialog->GetLBText(IDC_CPR_PROMPT, 1), "Continue CPR prompt every 30 seconds");
    EXPECT_EQ(theDoc.m_opParms.CprPrompt(), 0);
    EXPECT_EQ(dialog->GetCurSel(IDC_CPR_PROMPT), 0);
    // The enhanced set falls back to the last item of 58 to 61.
    SetCapabilities({51, 101, 102, 57, 58, 59});
    theDoc.m_opParms.SetCprPromptSet(1);
    theDoc.m_opParms.SetCprPrompt(4);
    dialog->FillCprPromptLists();
    EXPECT_EQ(dialog->GetCount(IDC_CPR_PROMPT), 3);
    EXPECT_EQ(theDoc.m_opParms.CprPrompt(), 2);
    dialog->DestroyWindow();
}

// One object serves as both the transactions and the sub-dialog hooks. It logs each call by name
// so that order and count can be compared.
class RecordingActions : public qorvel10::MainDialogTransactions, public SubDialogs {
public:
    void OnGetAedConfiguration(CQorvelDlg&) override { calls.push_back("get"); }
    void OnSetAedConfiguration(CQorvelDlg&) override { calls.push_back("set"); }
    void OnRestoreDefaultConfiguration(CQorvelDlg&) override { calls.push_back("restore"); }
    void OnChangeModelNumber(CQorvelDlg&) override { calls.push_back("model"); }
    // The caption is logged too, so the test checks the title the dialog passes.
    void RunUserDefinedIdentifiers(const std::string& caption, platform::ui::Dialog*) override {
        calls.push_back("identifiers " + caption);
    }
    void RunBatterySettings(platform::ui::Dialog*) override { calls.push_back("battery"); }
    void RunMbat(platform::ui::Dialog*) override { calls.push_back("mbat"); }
    std::vector<std::string> calls;
};

TEST_F(MainDialog, ButtonsReachTheirHandlers) {
    // Declared before the dialog, so it is destroyed after it.
    RecordingActions actions;
    theApp.m_bFactory = 1;
    SetCapabilities(kEverything);
    auto dialog = Open();
    dialog->SetTransactions(&actions);
    dialog->SetSubDialogs(&actions);
    // Set, Restore and identifiers start disabled, so capabilities are applied before the clicks.
    dialog->EnableControlsByCapability(0);
    for (int id : {IDC_GET, IDC_SET, IDC_RESTORE, IDC_CHANGE_MODEL, IDC_IDENTIFIERS, IDC_SET_BATTERY, IDC_RUN_MBAT})
        dialog->ClickButton(id);
    // One entry per click, in click order; the identifiers button passes the caption "User Defined
    // Identifiers".
    EXPECT_EQ(actions.calls, (std::vector<std::string>{"get", "set", "restore", "model",
                                                       "identifiers User Defined Identifiers", "battery", "mbat"}));
    dialog->DestroyWindow();
}

// "Help" is tried with a given address and opener, whatever the build names.
TEST_F(MainDialog, HelpWithoutAnAddressTellsTheUser) {
    auto dialog = Open();
    // With no address set, the help command shows one message containing "No download page"; only
    // that substring is checked.
    dialog->SetDownloadPage("", "true");
    recorder.Clear();
    dialog->OnSysCommand(kCommandHelp);
    ASSERT_EQ(recorder.Boxes().size(), 1u);
    EXPECT_NE(recorder.Boxes()[0].text.find("No download page"), std::string::npos);
    dialog->DestroyWindow();
}

// Screenshots for people to look at; the test itself checks only that they were written and
// that no two visible controls overlap (a frame must hold a control wholly or not at all).
TEST_F(MainDialog, ScreenshotsAndNoOverlaps) {
    auto check = [](CQorvelDlg& dialog, const std::string& name) {
        QWidget* window = dialog.Window();
        // Lets the layout settle to its size hint before geometries are read.
        window->adjustSize();
        std::vector<QWidget*> shown;
        // Only direct, non-hidden children are compared, so controls inside a group box are
        // measured against the box's siblings only.
        for (QWidget* w : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!w->isHidden()) shown.push_back(w);
        // Each unordered pair is checked once, and every control must lie inside the window's
        // rectangle.
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const QRect a = shown[i]->geometry();
            EXPECT_TRUE(window->rect().contains(a)) << name << " outside: " << shown[i]->metaObject()->className();
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const QRect b = shown[j]->geometry();
                const bool frameA = qobject_cast<QGroupBox*>(shown[i]) != nullptr;
                const bool frameB = qobject_cast<QGroupBox*>(shown[j]) != nullptr;
                if (!a.intersects(b)) continue;
                // An overlap is allowed only when a group box wholly contains the other control; a
                // partial overlap fails.
                if (frameA && a.contains(b)) continue;
                if (frameB && b.contains(a)) continue;
                ADD_FAILURE() << name << ": overlap of " << shown[i]->metaObject()->className() << " at "
                              << a.x() << "," << a.y() << " and " << shown[j]->metaObject()->className() << " at "
                              << b.x() << "," << b.y();
            }
        }
        const std::string file = std::string(QORVEL_SCREENSHOT_DIR) + "/main-dialog-" + name + ".png";
        // Any old file is removed first, so the existence check proves this run wrote it.
        std::filesystem::remove(file);
        EXPECT_TRUE(window->grab().save(QString::fromStdString(file)));
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
    };
    // Both modes are shot without a record, then normal mode is shot showing the full record under
    // all capabilities.
    for (int factory : {0, 1}) {
        theApp.m_bFactory = factory;
        auto dialog = Open();
        check(*dialog, factory ? "factory" : "normal");
        dialog->DestroyWindow();
    }
    theApp.m_bFactory = 0;
    SetCapabilities(kEverything);
    auto dialog = Open();
    // The record is set after Open, then filled into the lists and controls before enabling.
    theDoc.m_opParms = ShownRecord();
    dialog->FillCprPromptLists();
    dialog->ParametersToControls();
    dialog->EnableControlsByCapability(0);
    check(*dialog, "record");
    dialog->DestroyWindow();
}

// The record's longest texts in both modes, each rate edit with its words and its numbers: every
// text shows whole (the eight characters of the model number as the factory types them too).
TEST_F(MainDialog, EveryTextOfTheRecordShowsWhole) {
    // All capabilities, 30-second prompts and CPR bits are on, and SVT may show "Not Available".
    SetCapabilities(kEverything, true, true, 1);
    struct Rates { std::uint16_t vfvt, svt; };
    for (int factory : {0, 1}) {
        theApp.m_bFactory = factory;
        // Three rate pairs are tried per mode, each on a fresh dialog.
        for (Rates rates : {Rates{0, 0}, Rates{250, 330}, Rates{250, 245}}) {
            auto dialog = Open();
            OpParms r = ShownRecord();
            std::ranges::copy(std::string_view("88888888"), r.MutableSerialField().begin());
            r.SetVfVtRate(rates.vfvt);
            r.SetSvtRate(rates.svt);
            r.SetConfigWord1(0xDDDD);
            r.SetConfigWord2(0xDDDD);
            r.SetLcdContrast(100);
            theDoc.m_opParms = r;
            dialog->FillCprPromptLists();
            dialog->ParametersToControls();
            dialog->EnableControlsByCapability(0);
            // The eight-character model is typed after ParametersToControls, so the text measured
            // is the factory's typed input.
            dialog->SetDlgItemText(IDC_MODEL_NUMBER, "88888888");
            // TextProblems lists every text that does not fit; an empty list is expected.
            EXPECT_EQ(qvtest::TextProblems(*dialog, false), std::vector<std::string>{})
                << "factory " << factory << ", rates " << rates.vfvt << " " << rates.svt;
            dialog->DestroyWindow();
        }
    }
    theApp.m_bFactory = 0;
}

}  // namespace
