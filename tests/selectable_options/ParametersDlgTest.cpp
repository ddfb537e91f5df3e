#include "Qorvel10/CQorvel10App.h"
#include "Qorvel10/CFileClass.h"
#include "Qorvel10/ModuleHost.h"
#include "common/parameters/CParametersDlg.h"
#include "platform/ui/GuiApplication.h"
#include "tests/support/ModalPress.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeWidget>
#include <QWidget>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

using qorvel::parameters::CAedInfo;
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
    void TearDown() override {
        theApp.m_bFactory = 0;
        theApp.m_aedInfo.Reset();
    }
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
    // Right-aligned in 8 columns, as the list shows model and serial numbers.
    EXPECT_EQ(dialog.GetItemText(CParametersDlg::IDC_PARAMETER_LIST, 1, 1), "   34100");
    dialog.DestroyWindow();
}

// Each column is half the list's client area, with few rows and with so many that a vertical
// scroll bar takes part of it; the list never scrolls sideways.
TEST_F(ParametersDlg, ColumnsShareTheClientAreaWithoutAHorizontalScrollBar) {
    for (bool manyRows : {false, true}) {
        SCOPED_TRACE(manyRows ? "many rows" : "two rows");
        if (manyRows) {
            // Every capability: far more rows than the list shows at once.
            auto block = theApp.m_aedInfo.MutableBlock().subspan(CAedInfo::kCapabilityOffset);
            for (int i = 0; i < 4; ++i) {
                block[CAedInfo::kMask1 + i] = static_cast<std::uint8_t>(0xFF07031Fu >> (8 * i));
                block[CAedInfo::kMask2 + i] = static_cast<std::uint8_t>(0x1F0FDF0Fu >> (8 * i));
            }
        }
        CParametersDlg dialog(qorvel10::ParameterHost());
        ASSERT_TRUE(dialog.Create());
        QApplication::processEvents();
        auto* list = qobject_cast<QTreeWidget*>(dialog.GetDlgItem(CParametersDlg::IDC_PARAMETER_LIST));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->verticalScrollBar()->isVisible(), manyRows);
        const int client = list->viewport()->width();
        const int first = list->header()->sectionSize(0);
        const int second = list->header()->sectionSize(1);
        EXPECT_LE(std::abs(first - second), 1) << first << " and " << second;
        EXPECT_EQ(first + second, client);
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
        dialog.DestroyWindow();
    }
}

TEST_F(ParametersDlg, RunParametersDlgReturnsOkOrCancel) {
    {
        qvtest::ModalPress ok("&OK");
        EXPECT_EQ(theApp.RunParametersDlg(), 1);
        EXPECT_EQ(ok.Presses(), 1);
    }
    qvtest::ModalPress cancel("&Cancel");
    EXPECT_EQ(theApp.RunParametersDlg(), 2);
    EXPECT_EQ(cancel.Presses(), 1);
}

// A button that is not there fails the test and ends the dialog, instead of leaving it open
// until the suite's time-out.
TEST_F(ParametersDlg, AMissingButtonEndsTheDialog) {
    EXPECT_NONFATAL_FAILURE(
        {
            qvtest::ModalPress press("&Apply", std::chrono::milliseconds(100));
            EXPECT_EQ(theApp.RunParametersDlg(), 0);
            EXPECT_EQ(press.Ended(), 1);
        },
        "was ended");
}

}  // namespace
