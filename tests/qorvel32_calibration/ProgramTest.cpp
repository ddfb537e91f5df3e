// The calibration data against the simulator program on a pseudo-terminal behind COM1: the
// main dialog's Calibration button opens a dialog that gets and sets the AED's values, and the
// program's calibration options give the answers the automation commands report.
#include "Qorvel32/CCalibrationData.h"
#include "Qorvel32/CFileClass.h"
#include "Qorvel32/CQorvel32App.h"
#include "Qorvel32/CQorvel9xDlg.h"
#include "Qorvel32/CalibrationCommand.h"
#include "Qorvel32/ModuleLink.h"
#include "Qorvel32/ModuleMainDialogCommands.h"
#include "Qorvel32/data/MainDialogData.h"
#include "platform/doc/File.h"
#include "platform/ui/GuiApplication.h"
#include "tests/settings/ScopedEnv.h"
#include "tests/support/AedsimProcess.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace qorvel32;

// An earlier-generation AED as the simulator program plays it, unpaced.
std::vector<std::string> AedOptions(std::vector<std::string> more) {
    // The fixed options come first and the caller's are appended after them, so each test only
    // adds what it checks, such as `--calibration` values or a command log.
    std::vector<std::string> options{"--baud", "0", "--model", "00034350", "--code", "H6.23", "--cap-at", "37",
                                     "--table-version", "1", "--no-identity"};
    options.insert(options.end(), more.begin(), more.end());
    return options;
}

class Qorvel32CalibrationProgram : public ::testing::Test {
protected:
    // Every test starts from the same global state: `theComm`, `theApp` and `theDoc` are shared by
    // all tests. The parameter and error files point into this test's own temporary directory.
    void SetUp() override {
        ASSERT_TRUE(platform::ui::EnsureGuiApplication());
        // Drops any meter factory and open link left by an earlier test, so the next command opens
        // a fresh link to this test's simulator.
        theComm.SetMeterFactory(nullptr);
        theComm.EndComm();
        theApp.SetSilentMode(0);
        theApp.m_nResult = 0;
        // Port 1 is the one that `QORVEL_COM1` (set in `com1` below) redirects to the
        // pseudo-terminal in the temporary directory.
        theDoc.m_port = 1;
        theDoc.m_programPath = dir.Path().string();
        theDoc.m_paramFilePath = (dir / "Parama1.tmp").string();
        theDoc.m_errorFilePath = (dir / "Errora1.tmp").string();
    }
    // Undoes what the tests set: the factory flag from the dialog test, and the error log pointer
    // from the automation test.
    void TearDown() override {
        theComm.EndComm();
        theApp.SetSilentMode(0);
        // The automation test points `m_pErrLog` at a `platform::File` local to that test, so the
        // pointer must not outlive it.
        theApp.m_pErrLog = nullptr;
        theApp.m_nResult = 0;
        theApp.m_bFactory = 0;
        theDoc.m_programPath.clear();
    }
    // The same path `QORVEL_COM1` names, so the simulator and the program meet on one
    // pseudo-terminal.
    std::string Link() const { return (dir / "com1").string(); }

    // Declared before `com1` on purpose: members are built in declaration order, and `com1`'s
    // initializer already uses `dir`.
    qvtest::TempDir dir;
    qvtest::ScopedEnv com1{"QORVEL_COM1", (dir / "com1").string()};
    // Catches message boxes; both tests end by expecting it to be empty.
    qvtest::MessageRecorder recorder;
};

// Runs the action on the next modal window once it is up, then closes it if the action left it
// open: a test never waits for a person.
class OnNextModal {
public:
    // The timer only fires while an event loop runs. The modal dialog's own loop is running while
    // `ClickButton` blocks, so the action runs inside it.
    explicit OnNextModal(std::function<void(QWidget&)> action) : action_(std::move(action)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* window = QApplication::activeModalWidget();
            // No modal window yet: keep polling at the next tick.
            if (!window) return;
            // Stopped before the action, so the action runs once, even if its clicks spin the
            // event loop and the timer would fire again.
            timer_.stop();
            ran_ = true;
            action_(*window);
            // A window left open would keep the caller blocked in its modal loop, so it is
            // reported and closed here.
            if (window->isVisible()) {
                ADD_FAILURE() << "still open after its action: " << window->windowTitle().toStdString();
                window->close();
            }
        });
        timer_.start(5);
    }
    bool Ran() const { return ran_; }

private:
    std::function<void(QWidget&)> action_;
    QTimer timer_;
    bool ran_ = false;
};

// Tests compare this list by position, so the result follows the order `findChildren` returns the
// edits in.
std::vector<std::string> EditTexts(QWidget& window) {
    std::vector<std::string> texts;
    for (auto* edit : window.findChildren<QLineEdit*>()) texts.push_back(edit->text().toStdString());
    return texts;
}

// Only visible labels that mention the AED are kept. This drops fixed captions and the status
// lines not yet shown.
std::vector<std::string> ShownLines(QWidget& window) {
    std::vector<std::string> lines;
    for (auto* label : window.findChildren<QLabel*>())
        if (label->isVisible() && label->text().contains("AED")) lines.push_back(label->text().toStdString());
    return lines;
}

// The caption must match exactly, `&` mnemonic included. With no match, a failure is recorded but
// the action carries on.
void Click(QWidget& window, const char* caption) {
    for (auto* button : window.findChildren<QAbstractButton*>())
        if (button->text() == caption) return button->click();
    ADD_FAILURE() << "no button " << caption;
}

// In the factory the Calibration button opens the dialog with its start values; Get shows the
// AED's, Set stores an edited one and the AED's answer is shown as accepted.
TEST_F(Qorvel32CalibrationProgram, TheCalibrationButtonOpensAWorkingDialog) {
    // The simulator reports these five calibration values and logs each command it receives to
    // `commands.log`.
    qvtest::AedsimProcess aed(AEDSIM_PATH, Link(),
                              AedOptions({"--calibration", "1300,-323,5400,470,-20", "--command-log",
                                          (dir / "commands.log").string()}));
    ASSERT_TRUE(aed.Ready());
    // Set before the dialog opens, as the factory setting governs what the Calibration button
    // does.
    theApp.m_bFactory = 1;
    CQorvel9xDlg main(nullptr);
    ASSERT_TRUE(main.Create());
    main.SetCommands(&ModuleMainDialogCommands());
    std::vector<std::string> atStart, afterGet, afterSet, linesAfterGet, linesAfterSet;
    std::string title;
    // Captures the result vectors by reference; it runs from within the modal loop that the click
    // at 141 starts.
    OnNextModal user([&](QWidget& window) {
        title = window.windowTitle().toStdString();
        atStart = EditTexts(window);
        Click(window, "&Get");
        afterGet = EditTexts(window);
        linesAfterGet = ShownLines(window);
        // The fourth edit, 470 from the AED, becomes 480; `afterSet` expects only that value to
        // change.
        window.findChildren<QLineEdit*>().at(3)->setText("480");
        Click(window, "&Set");
        afterSet = EditTexts(window);
        linesAfterSet = ShownLines(window);
        Click(window, "&Done");
    });
    // Blocks until the Calibration dialog closes, which the `Done` click in the action brings
    // about.
    main.ClickButton(IDC_CALIBRATION);
    main.DestroyWindow();
    aed.Terminate();
    ASSERT_TRUE(user.Ran());
    EXPECT_EQ(title, "Calibration Data");
    // Before Get the fields hold the program's own start values, without signs. Get replaces them
    // with the simulator's, e.g. -323 and -20 with their signs.
    EXPECT_EQ(atStart, (std::vector<std::string>{"1286", "323", "5469", "0", "20"}));
    EXPECT_EQ(afterGet, (std::vector<std::string>{"1300", "-323", "5400", "470", "-20"}));
    EXPECT_EQ(linesAfterGet, (std::vector<std::string>{"Battery calibration data received from the AED.",
                                                       "Biphasic calibration data received from the AED."}));
    EXPECT_EQ(afterSet, (std::vector<std::string>{"1300", "-323", "5400", "480", "-20"}));
    EXPECT_EQ(linesAfterSet, (std::vector<std::string>{"The specified battery data was ACCEPTED by the AED.",
                                                       "The specified biphasic data was ACCEPTED by the AED."}));
    EXPECT_TRUE(recorder.Texts().empty());
    // Both command lines must reach the simulator, one for the Get and one for the Set.
    EXPECT_NE(dir.Read("commands.log").find("1a\n"), std::string::npos);
    EXPECT_NE(dir.Read("commands.log").find("1b\n"), std::string::npos);
}

// The program's calibration options as the automation commands meet them.
TEST_F(Qorvel32CalibrationProgram, TheProgramsCalibrationOptions) {
    const struct {
        std::vector<std::string> options;
        // For each simulator option, the expected text of the error log after the set.
        std::string log;  // after command 4 with 1286 323 5469 470 20
    } cases[] = {
        {{}, ""},
        {{"--calibration-status", "0x10"},
         "Error Code 82\n\nStorage of the specified calibration data FAILED.\nAED error code: 0x00000010\n\n"
         "The data values received from the AED will be displayed.\r\n"},
        {{"--calibration-stores-other"},
         "The calibration data stored in the AED does NOT MATCH the values sent.\nSent: 1286 323 5469 470 20\n"
         "Stored: 1287 324 5470 471 21\r\n"},
    };
    // Five values, each followed by a tab and a tag and ended by CRLF: the same format that mode 3
    // writes back at 194.
    const std::string sent = "1286\t#m_BattOperateWgt\r\n323\t#m_BattOperateWgt\r\n5469\t#m_BattOperateWgt\r\n"
                             "470\t#m_BattOperateWgt\r\n20\t#m_BattOperateWgt\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.empty() ? "plain" : c.options[0]);
        qvtest::AedsimProcess aed(AEDSIM_PATH, Link(), AedOptions(c.options));
        ASSERT_TRUE(aed.Ready());
        platform::File log;
        // In silent mode the program's messages land in this file instead of message boxes, so the
        // whole file is compared.
        ASSERT_TRUE(log.Open(dir / "CmdErrLog.txt", platform::File::ModeWrite | platform::File::ModeCreate));
        theApp.m_pErrLog = &log;
        theApp.SetSilentMode(1);
        dir.Write("cal.txt", sent);
        // The command returns 1 even when storing fails or the stored values differ. The failure
        // shows only in the log.
        EXPECT_EQ(RunCalibrationCommand((dir / "cal.txt").string(), CCalibrationData::kModeSetFromFile), 1);
        EXPECT_EQ(dir.Read("CmdErrLog.txt"), c.log);
        theApp.m_pErrLog = nullptr;
        theApp.SetSilentMode(0);
        // Closes the link so the next case's simulator is met by a fresh connection.
        theComm.EndComm();
    }
    // --calibration: what mode 3 reads into the file.
    qvtest::AedsimProcess aed(AEDSIM_PATH, Link(), AedOptions({"--calibration", "-1,2,-3,4,-5"}));
    ASSERT_TRUE(aed.Ready());
    theApp.SetSilentMode(1);
    // Reading to a file keeps the signs, e.g. -1 and -5, and the same tab-and-tag lines as the
    // file that was sent.
    EXPECT_EQ(RunCalibrationCommand((dir / "got.txt").string(), CCalibrationData::kModeGetToFile), 1);
    EXPECT_EQ(dir.Read("got.txt"), "-1\t#m_BattOperateWgt\r\n2\t#m_BattOperateWgt\r\n-3\t#m_BattOperateWgt\r\n"
                                   "4\t#m_BattOperateWgt\r\n-5\t#m_BattOperateWgt\r\n");
}

}  // namespace
