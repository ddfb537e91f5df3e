// The current module's "Selectable Options" dialog on this module's host: this module's rows
// from its global document, under the fixed column captions.
#include "Qorvel32/CFileClass.h"
#include "Qorvel32/CQorvel32App.h"
#include "Qorvel32/ModuleHost.h"
#include "Qorvel32/data/OpParmsDoc.h"
#include "common/parameters/CParametersDlg.h"
#include "platform/ui/GuiApplication.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ModalPress.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qorvel::parameters::CParametersDlg;
using qorvel::parameters::OpParms;
using qorvel32::theApp;
using qorvel32::theDoc;
using F = qorvel32::OpParmsDoc;

// Control id of the option list, used both to fetch the QTreeWidget and to address rows through
// GetItemCount and GetItemText.
constexpr int kList = CParametersDlg::IDC_PARAMETER_LIST;

// Works on the global theApp and theDoc, so each test restores what it changes before the next
// test or test file sees the shared document.
class Qorvel32ParametersDlg : public ::testing::Test {
protected:
    // The GUI application must exist before any dialog is created; factory mode is cleared so the
    // first test sees no Serial Number or Model Number rows.
    void SetUp() override {
        ASSERT_TRUE(platform::ui::EnsureGuiApplication());
        theApp.m_bSilent = 0;
        theApp.m_bFactory = 0;
        // The record and code version text are saved here and put back in TearDown, because
        // SetDefaultParameters overwrites the global document.
        saved_ = theDoc.m_opParms;
        savedCode_ = theDoc.m_codeVersionText;
        theDoc.m_codeVersionText.clear();
        // Type 9 (model 34350): the digits the defaults write need no link to be read.
        ASSERT_TRUE(theDoc.SetDefaultParameters(9));
    }
    void TearDown() override {
        // The second test turns factory mode on, so it is reset here even when that test fails
        // partway.
        theApp.m_bFactory = 0;
        theDoc.m_opParms = saved_;
        theDoc.m_codeVersionText = savedCode_;
    }

    // Reads one column top to bottom through the dialog's own item accessors; a list with no rows
    // gives an empty vector.
    static std::vector<std::string> Column(const CParametersDlg& dialog, int column) {
        std::vector<std::string> texts;
        for (int row = 0; row < dialog.GetItemCount(kList); ++row) texts.push_back(dialog.GetItemText(kList, row, column));
        return texts;
    }

    // Collects every message box shown during a test, so the tests can require that none appeared.
    qvtest::MessageRecorder recorder;

private:
    OpParms saved_;
    std::string savedCode_;
};

TEST_F(Qorvel32ParametersDlg, ShowsThisModulesRowsOffscreen) {
    CParametersDlg dialog(qorvel32::ParameterHost());
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.GetWindowText(), "Selectable Options");
    // qobject_cast yields null if the control is not a tree widget; the ASSERT stops the test
    // before headerItem would dereference it.
    auto* list = qobject_cast<QTreeWidget*>(dialog.GetDlgItem(kList));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->headerItem()->text(0).toStdString(), "Parameter");
    EXPECT_EQ(list->headerItem()->text(1).toStdString(), "Value");
    // The eleven rows that type 9 shows outside factory mode.
    const std::vector<std::string> names = {
        "Continue CPR Prompt", "CPR Time", "Daylight Savings Time", "ECG Monitoring During CPR",
        "Check Breathing Prompt", "Electrode Test", "Energy Protocol", "Maximum Shocks per Rescue",
        "Same Energy After Conversion", "VF/VT Rate", "SVT Rate"};
    const std::vector<std::string> values = {
        "Continue CPR prompt every 15 seconds", "60 seconds", "Enabled", "Disabled", "Disabled", "Enabled",
        "200VE  300VE  300VE", "99", "Enabled", "180", "No therapy for SVT"};
    EXPECT_EQ(Column(dialog, 0), names);
    EXPECT_EQ(Column(dialog, 1), values);
    // The window is destroyed before the recorder check, so any box raised while closing is also
    // counted.
    dialog.DestroyWindow();
    EXPECT_TRUE(recorder.Boxes().empty());
}

// The rows follow the document's own model number and the application's factory flag.
TEST_F(Qorvel32ParametersDlg, FollowsTheDocumentsTypeAndFactoryMode) {
    theApp.m_bFactory = 1;
    ASSERT_TRUE(theDoc.SetDefaultParameters(10));  // model 34400, remain in manual mode 2
    // With type 10, version 3 adds Remain in Manual Mode; with factory mode that makes 11 base
    // rows plus 4 type-10 rows plus Serial and Model, which is 17.
    theDoc.m_opParms.SetU16(F::kParameterVersion, 3);
    const std::string serial = "12345";
    std::copy(serial.begin(), serial.end(), theDoc.m_opParms.MutableBytes().begin() + F::kSerialNumber);
    // The zero byte ends the serial text; it is shown right-aligned in eight characters, giving
    // three spaces before "12345".
    theDoc.m_opParms.SetU8(F::kSerialNumber + serial.size(), 0);
    CParametersDlg dialog(qorvel32::ParameterHost());
    ASSERT_TRUE(dialog.Create());
    const auto names = Column(dialog, 0);
    const auto values = Column(dialog, 1);
    ASSERT_EQ(names.size(), 17u);
    EXPECT_EQ(names[0], "Serial Number");
    EXPECT_EQ(values[0], "   12345");
    EXPECT_EQ(names[1], "Model Number");
    EXPECT_EQ(values[1], "   34400");
    EXPECT_EQ(names.back(), "Remain in Manual Mode");
    EXPECT_EQ(values.back(), "Enabled");
    dialog.DestroyWindow();
}

// ModalPress clicks the named button once the modal dialog is up; the OK presser lives in its own
// block, so it is gone before the Cancel presser is made.
TEST_F(Qorvel32ParametersDlg, RunParametersDlgReturnsOkOrCancel) {
    {
        qvtest::ModalPress ok("&OK");
        EXPECT_EQ(theApp.RunParametersDlg(), 1);
        EXPECT_EQ(ok.Presses(), 1);
    }
    qvtest::ModalPress cancel("&Cancel");
    EXPECT_EQ(theApp.RunParametersDlg(), 2);
    EXPECT_EQ(cancel.Presses(), 1);
}

}  // namespace
