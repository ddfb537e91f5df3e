// The port dialogs offscreen: their texts and ids, and what each does with the settings.
#include "common/link/LinkSetupStrings.h"
#include "common/link/PortDialogs.h"
#include "common/link/PortSettingsHost.h"
#include "platform/ui/GuiApplication.h"
#include "platform/text/StringTable.h"
#include "tests/link/FakeLinkHost.h"

#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <vector>

namespace {
using namespace qorvel::link;

// The document double records only the codes written. Its two dialog runners do nothing, so the
// dialog under test never opens another.
class DocumentSettings : public PortSettingsHost {
public:
    int Port() const override { return port; }
    void SetPort(int p) override { port = p; }
    std::uint32_t MoreComPorts() const override { return more; }
    void SetMoreComPorts(std::uint32_t on) override { more = on; }
    void SetUartType(std::uint8_t type) override { uart = type; }
    void WriteSetting(int code) override { written.push_back(code); }
    void RunComPortDlg() override {}
    void RunResultsDlg() override {}
    int port = 1;
    std::uint32_t more = 0;
    int uart = 0;
    std::vector<int> written;
};

// Runs the dialog modally and acts on it as the user would once it is up.
int RunWith(platform::ui::Dialog& dialog, std::function<void()> user) {
    // singleShot(0) queues the user's actions until DoModal's event loop runs, which is once the
    // dialog is up. The actions must close the dialog, or DoModal never returns.
    QTimer::singleShot(0, [&] { user(); });
    return dialog.DoModal();
}

class PortDialogs : public ::testing::Test {
protected:
    // Every test here needs the application object; ASSERT in SetUp stops the test when it cannot
    // be made.
    void SetUp() override { ASSERT_TRUE(platform::ui::EnsureGuiApplication()); }
};

TEST_F(PortDialogs, OptionsLeavesTheChoiceOnlyOnOk) {
    struct Case { int click; int button; int result; int choice; };
    // Buttons 1 and 2 are OK and Cancel. {0,1,1,1} changes nothing, presses OK, and stores 1 for
    // the first choice. {SECOND,1,1,2} picks the second choice and stores 2 on OK. {SECOND,2,2,0}
    // picks the second choice, then Cancel returns 2 and stores 0.
    for (Case c : {Case{0, 1, 1, 1}, Case{IDC_CHOICE_SECOND, 1, 1, 2}, Case{IDC_CHOICE_SECOND, 2, 2, 0}}) {
        // Starts at 7, so each case proves the dialog overwrote it.
        int choice = 7;
        COptionsDlg dialog(choice);
        EXPECT_EQ(RunWith(dialog, [&] {
                      EXPECT_EQ(dialog.GetWindowText(), "Options");
                      EXPECT_EQ(dialog.GetDlgItemText(IDC_CHOICE_FIRST), "Select Com &Port");
                      EXPECT_EQ(dialog.GetDlgItemText(IDC_CHOICE_SECOND), "Establish Com &Speed");
                      EXPECT_TRUE(dialog.IsDlgButtonChecked(IDC_CHOICE_FIRST));
                      if (c.click) dialog.ClickButton(c.click);
                      dialog.ClickButton(c.button);
                  }),
                  c.result);
        EXPECT_EQ(choice, c.choice);
    }
}

TEST_F(PortDialogs, PortSelectionChecksTheDocumentsPortAndWritesOnOk) {
    DocumentSettings doc;
    // Port 6 with more ports on: all eight radios show and Com6 is checked. Picking Com8 and
    // pressing OK stores 8 and writes the more-ports setting before the port.
    doc.port = 6;
    doc.more = 1;
    CComPortDlg dialog(doc);
    EXPECT_EQ(RunWith(dialog, [&] {
                  EXPECT_EQ(dialog.GetWindowText(), "Com Port Update");
                  for (int n = 1; n <= 8; ++n) {
                      // Each radio's id is 2100 plus its port number.
                      EXPECT_EQ(dialog.GetDlgItemText(2100 + n), "Com&" + std::to_string(n));
                      EXPECT_TRUE(dialog.IsDlgItemVisible(2100 + n));
                  }
                  EXPECT_EQ(dialog.GetDlgItemText(IDC_MORE_COM_PORTS), "More Com Ports");
                  EXPECT_TRUE(dialog.IsDlgButtonChecked(IDC_MORE_COM_PORTS));
                  EXPECT_TRUE(dialog.IsDlgButtonChecked(2106));
                  dialog.ClickButton(2108);
                  dialog.ClickButton(1);
              }),
              1);
    EXPECT_EQ(doc.port, 8);
    EXPECT_EQ(doc.more, 1u);
    EXPECT_EQ(doc.written, (std::vector<int>{SETTING_MORE_COM_PORTS, SETTING_PORT}));
}

TEST_F(PortDialogs, ClearingMorePortsMovesAHighPortToCom1EvenWhenCancelled) {
    DocumentSettings doc;
    doc.port = 6;
    doc.more = 1;
    CComPortDlg dialog(doc);
    EXPECT_EQ(RunWith(dialog, [&] {
                  // Unticking hides Com5 to Com8 and moves the check from Com6 to Com1. The
                  // document's port and flag change at that moment, so Cancel leaves port 1 and
                  // flag 0, though nothing is written.
                  dialog.ClickButton(IDC_MORE_COM_PORTS);
                  EXPECT_TRUE(dialog.IsDlgButtonChecked(2101));
                  EXPECT_FALSE(dialog.IsDlgButtonChecked(2106));
                  for (int n = 5; n <= 8; ++n) EXPECT_FALSE(dialog.IsDlgItemVisible(2100 + n));
                  dialog.ClickButton(2);
              }),
              2);
    EXPECT_EQ(doc.port, 1);
    EXPECT_EQ(doc.more, 0u);
    EXPECT_TRUE(doc.written.empty());
}

TEST_F(PortDialogs, WithoutMorePortsOnlyCom1ToCom4Show) {
    DocumentSettings doc;
    doc.port = 99;  // outside 1-8: Com1
    CComPortDlg dialog(doc);
    RunWith(dialog, [&] {
        EXPECT_FALSE(dialog.IsDlgButtonChecked(IDC_MORE_COM_PORTS));
        EXPECT_TRUE(dialog.IsDlgButtonChecked(2101));
        for (int n = 1; n <= 8; ++n) EXPECT_EQ(dialog.IsDlgItemVisible(2100 + n), n <= 4) << n;
        dialog.ClickButton(1);
    });
    EXPECT_EQ(doc.port, 1);
}

TEST_F(PortDialogs, TheSelectionMethodRunsAfterTheDialogClosesHoweverItClosed) {
    struct Case { bool clickAuto; bool escape; bool automatic; };
    // The untouched dialog reports false because manual is preselected. Auto then OK reports true,
    // and auto then closing the window also reports true. The callback runs once, and only after
    // the dialog is gone; runs is still empty while it is up.
    for (Case c : {Case{false, false, false}, Case{true, false, true}, Case{true, true, true}}) {
        std::vector<bool> runs;
        CAutoDetectDlg dialog([&](bool automatic) { runs.push_back(automatic); });
        RunWith(dialog, [&] {
            EXPECT_EQ(dialog.GetWindowText(), "Com Port Selection Method");
            EXPECT_EQ(dialog.GetDlgItemText(IDC_CHOICE_FIRST), "&Auto detection of com port");
            EXPECT_EQ(dialog.GetDlgItemText(IDC_CHOICE_SECOND), "&Manual selection of com port");
            EXPECT_TRUE(dialog.IsDlgButtonChecked(IDC_CHOICE_SECOND));
            EXPECT_FALSE(dialog.IsDlgButtonChecked(IDC_CHOICE_FIRST));
            EXPECT_TRUE(runs.empty());
            if (c.clickAuto) dialog.ClickButton(IDC_CHOICE_FIRST);
            // Closing the window stands for Escape.
            if (c.escape) dialog.Window()->close();
            else dialog.ClickButton(1);
        });
        EXPECT_EQ(runs, std::vector<bool>{c.automatic});
    }
}

TEST_F(PortDialogs, ResultsShowEachPortsStatus) {
    struct Host : qvtest::FakeLinkHost {
        std::string LoadText(unsigned id) const override {
            // Built once, from the real link-setup strings, so the dialog shows its actual labels.
            static const platform::StringTable table{std::span(kLinkSetupStrings, kLinkSetupStringCount)};
            return table.Load(id);
        }
    } host;
    // Entry 0 is unused; entries 1 to 4 hold four different statuses, so each status text is
    // checked once.
    const std::array<std::uint8_t, 5> status{0, 2, 1, 4, 0};
    CComResultsDlg dialog(host, status);
    RunWith(dialog, [&] {
        EXPECT_EQ(dialog.GetWindowText(), "Com Port Detection Results");
        EXPECT_EQ(dialog.GetDlgItemText(2001), "Not Available");
        EXPECT_EQ(dialog.GetDlgItemText(2002), "Available");
        EXPECT_EQ(dialog.GetDlgItemText(2013), "AED Detected");
        EXPECT_EQ(dialog.GetDlgItemText(2014), "Not Set");
        dialog.ClickButton(1);
    });
}

}  // namespace
