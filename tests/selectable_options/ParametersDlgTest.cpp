#include "Qorvel10/CQorvel10App.h"
#include "Qorvel10/CFileClass.h"
#include "Qorvel10/ModuleHost.h"
#include "common/parameters/CParametersDlg.h"
#include "platform/ui/GuiApplication.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using qorvel::parameters::CParametersDlg;
using qorvel10::theApp;
using qorvel10::theDoc;

class ParametersDlg : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::ui::EnsureGuiApplication());
        theApp.m_bFactory = 1;
        theApp.m_aedInfo.SetDefaultMasks();  // read-only: only the factory rows
        const std::string serial = "87654321";
        std::copy(serial.begin(), serial.end(), theDoc.m_opParms.MutableSerialField().begin());
        theDoc.m_opParms.WriteModelText("34100");
    }
    void TearDown() override { theApp.m_bFactory = 0; }
};

TEST_F(ParametersDlg, ShowsTheRowsInTheListOffscreen) {
    CParametersDlg dialog(qorvel10::ParameterHost());
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.GetWindowText(), "Selectable Options");
    EXPECT_EQ(dialog.GetDlgItemText(1), "&OK");
    EXPECT_EQ(dialog.GetDlgItemText(2), "&Cancel");
    ASSERT_EQ(dialog.GetItemCount(CParametersDlg::IDC_PARAMETER_LIST), 2);
    EXPECT_EQ(dialog.GetItemText(CParametersDlg::IDC_PARAMETER_LIST, 0, 0), "Serial Number");
    EXPECT_EQ(dialog.GetItemText(CParametersDlg::IDC_PARAMETER_LIST, 0, 1), "87654321");
    EXPECT_EQ(dialog.GetItemText(CParametersDlg::IDC_PARAMETER_LIST, 1, 0), "Model Number");
    EXPECT_EQ(dialog.GetItemText(CParametersDlg::IDC_PARAMETER_LIST, 1, 1), "34100");
    dialog.DestroyWindow();
}

// Presses a button of the modal window once it is up.
void PressWhenShown(const QString& caption) {
    QTimer::singleShot(0, [caption] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        for (QPushButton* button : modal->findChildren<QPushButton*>())
            if (button->text() == caption) button->click();
    });
}

TEST_F(ParametersDlg, RunParametersDlgReturnsOkOrCancel) {
    PressWhenShown("&OK");
    EXPECT_EQ(theApp.RunParametersDlg(), 1);
    PressWhenShown("&Cancel");
    EXPECT_EQ(theApp.RunParametersDlg(), 2);
}

}  // namespace
