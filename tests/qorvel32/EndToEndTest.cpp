// An earlier-generation AED (the simulator program on a pseudo-terminal behind COM1) found and
// identified through this module's own link, then handed to the host by Start2.
#include "Qorvel32/CFileClass.h"
#include "Qorvel32/CQorvel32App.h"
#include "Qorvel32/CQorvel9.h"
#include "Qorvel32/ModuleLink.h"
#include "platform/com/ComObject.h"
#include "platform/ui/GuiApplication.h"
#include "tests/settings/ScopedEnv.h"
#include "tests/support/AedsimProcess.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <unistd.h>

namespace {
using namespace qorvel32;

// The simulator records in hosts.log the host version it accepts, so the first check shows the
// link offered "9.10"; the identified fields are then compared first with the document and later
// with the block Start2 fills.
TEST(Qorvel32EndToEnd, AnEarlierAedIsIdentifiedWithHostVersion9_10AcceptedAndHandedOut) {
    ::alarm(120);  // a dialog nobody closes must fail the test, not hang it
    ASSERT_TRUE(platform::ui::EnsureGuiApplication());
    qvtest::TempDir dir(true);  // the identification files go to the current directory
    const std::string link = (dir / "com1").string();
    qvtest::AedsimProcess aed(AEDSIM_PATH, link,
                              {"--model", "00034350", "--serial", "SN777777", "--code", "H6.23", "--cap-at", "37",
                               "--table-version", "1", "--no-identity", "--host-log", (dir / "hosts.log").string()});
    // Ready gates the rest, because without the pseudo-terminal there is no COM1 for the link to
    // open.
    ASSERT_TRUE(aed.Ready());
    // The variable points COM1 at the simulator's pseudo-terminal for as long as this scope lives.
    qvtest::ScopedEnv com1("QORVEL_COM1", link);
    qvtest::MessageRecorder recorder;

    // Resetting the meter factory, silent mode, stored AED info and program path puts the shared
    // singletons in a known state before the link opens.
    theComm.SetMeterFactory(nullptr);
    theApp.SetSilentMode(0);
    theApp.m_aedInfo.Reset();
    theDoc.m_port = 1;
    theDoc.m_programPath.clear();
    // A nonzero return means the device was found; EndComm releases the port and the simulator is
    // stopped before its host log is read.
    ASSERT_NE(theApp.OpenDeviceLink(1), 0);
    theComm.EndComm();
    aed.Terminate();

    EXPECT_EQ(dir.Read("hosts.log"), "9.10\n");
    EXPECT_EQ(theDoc.m_modelText, "00034350");
    EXPECT_EQ(theDoc.m_serialText, "SN777777");
    EXPECT_EQ(theDoc.m_codeVersionText, "H6.23");
    EXPECT_TRUE(theDoc.HasNoIdentity());
    EXPECT_EQ(theApp.m_aedInfo.TableVersion(), 1);
    EXPECT_TRUE(theApp.IsDeviceAccepted());
    // An empty box list means identification raised no prompt.
    EXPECT_TRUE(recorder.Boxes().empty());

    // Start2 with the dialog closed by Exit hands that device's block out.
    IQorvel9* server = nullptr;
    ASSERT_EQ(platform::com::ComObject<CQorvel9>::Create(Module(), IID_IQorvel9, reinterpret_cast<void**>(&server)),
              platform::com::S_OK);
    // The timer polls every 5 ms for the modal dialog Start2 opens, clicks "&Exit" if the dialog
    // has it and otherwise closes it, and stops after the first dialog.
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [poll] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) return;
        poll->stop();
        poll->deleteLater();
        for (auto* button : dialog->findChildren<QAbstractButton*>())
            if (button->text() == "&Exit") return button->click();
        dialog->close();
    });
    poll->start(5);
    // Start2 writes into this zeroed 60-byte buffer, whose address is passed through the pointer
    // cast.
    std::array<unsigned char, 60> block{};
    // Starting at -1 means a code Start2 never writes fails the check.
    int errCode = -1;
    ASSERT_EQ(server->Start2(reinterpret_cast<unsigned char*>(const_cast<char*>("")),
                             reinterpret_cast<unsigned char**>(block.data()), &errCode),
              platform::com::S_OK);
    server->Release();
    EXPECT_EQ(errCode, 0);
    // Model in bytes 0-7, a zero at 8, code version in 9-13, capability from 14, zeros from 46 on.
    EXPECT_EQ(std::string(block.begin(), block.begin() + 8), "00034350");
    EXPECT_EQ(block[8], 0);
    EXPECT_EQ(std::string(block.begin() + 9, block.begin() + 14), "H6.23");
    EXPECT_EQ(block[14], 1) << "the capability block from reply offset 37";
    EXPECT_EQ(std::string(block.begin() + 15, block.begin() + 18), "CAP");
    EXPECT_TRUE(std::all_of(block.begin() + 46, block.end(), [](auto b) { return b == 0; }));
    ::alarm(0);
}

}  // namespace
