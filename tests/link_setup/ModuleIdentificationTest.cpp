// The module's side: OnGetAedDevicedId through the module's link object fills the document and
// both identity records; the settings reader's port detection over pseudo-terminals.
#include "Qorvel10/CQorvel10App.h"
#include "Qorvel10/ModuleLink.h"
#include "Qorvel10/CFileClass.h"
#include "platform/serial/PortName.h"
#include "platform/serial/TermiosPort.h"
#include "platform/profile/Profile.h"
#include "platform/serial/MemoryPort.h"
#include "platform/ui/GuiApplication.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TempDir.h"
#include "tools/aedsim/PtyDevice.h"
#include "tools/aedsim/SimulatedAed.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {
using namespace qorvel10;
using qorvel::parameters::CAedInfo;

std::unique_ptr<platform::serial::Port> SystemPort(std::string_view name, int& error) {
    auto path = platform::serial::ResolvePortName(name);
    if (!path) {
        error = ENOENT;
        return nullptr;
    }
    return platform::serial::TermiosPort::Open(*path, error);
}

class ModuleIdentification : public ::testing::Test {
protected:
    void SetUp() override {
        theComm.SetMeterFactory(nullptr);
        theComm.SetPortOpener([this](std::string_view, int& error) { return port.OpenHandle(error); });
        // The files belong in the program folder. Folders stand where a name glued to the folder
        // without a separator would land, so that such a file cannot be made.
        std::filesystem::create_directory(program);
        for (const char* glued : {"programCommand.tmp", "programVersion.tmp"})
            std::filesystem::create_directory(dir / glued);
        theDoc.m_programPath = program.string();
        theComm.m_bBaudKnown = 1;
        theComm.m_nLinkProtocol = qorvel::link::PROTOCOL_COMMAND;
        ASSERT_EQ(theComm.EstablishComm(0), 1);
    }
    void TearDown() override {
        theComm.EndComm();
        theComm.SetPortOpener(SystemPort);
        theDoc.m_programPath.clear();
    }
    platform::serial::MemoryPort port{platform::time::SystemClock()};
    aedsim::SimulatedAed aed{port};
    qvtest::TempDir dir;
    const std::filesystem::path program = dir / "program";
    qvtest::MessageRecorder recorder;

    // The exchange left nothing behind, in the program folder or where a glued name would go.
    void ExpectNoFilesLeft() const {
        for (const char* folder : {"program", "programCommand.tmp", "programVersion.tmp"})
            EXPECT_TRUE(std::filesystem::is_empty(dir / folder)) << folder;
    }
};

TEST_F(ModuleIdentification, FillsTheDocumentsTextsAndBothRecords) {
    aed.model.model = "00009300";
    aed.model.codeFamily = "AB";
    aed.model.codeNumber = "12";
    aed.model.serial = "87654321";
    aed.model.capability = {4, 'C', 'A', 'P'};
    theApp.m_aedInfo.Reset();
    theDoc.m_aedInfo.Reset();
    theDoc.m_deviceIdentity = {};

    ASSERT_EQ(theApp.OnGetAedDevicedId(), 1);
    EXPECT_EQ(theDoc.m_modelText, "00009300");
    EXPECT_EQ(theDoc.m_serialText, "87654321");
    EXPECT_EQ(theDoc.m_codeVersionText, "AB.12");
    for (const CAedInfo* info : {&theApp.m_aedInfo, &theDoc.m_aedInfo}) {
        EXPECT_EQ(info->ModelNumber(), 9300);
        EXPECT_EQ(info->SerialNumber(), "87654321");
        EXPECT_EQ(info->TableVersion(), 4);
    }
    // The device's record, and the host's own version (10.5 in this binary) in the command.
    EXPECT_FALSE(theDoc.HasNoIdentity());
    ASSERT_TRUE(aed.model.lastHostIdentity);
    EXPECT_EQ((*aed.model.lastHostIdentity)[6], 10);
    EXPECT_EQ((*aed.model.lastHostIdentity)[8], 5);
    ExpectNoFilesLeft();
    EXPECT_TRUE(recorder.Boxes().empty());
}

TEST_F(ModuleIdentification, AFailedExchangeKeepsThePreviousIdentity) {
    ASSERT_EQ(theApp.OnGetAedDevicedId(), 1);
    const std::string model = theDoc.m_modelText;
    aed.model.model = "00001111";
    aed.faults.corruptReplyCrc = aedsim::kAlways;
    theApp.m_bSilent = 1;  // the transfer error goes to the (absent) log, not to a meter
    EXPECT_EQ(theApp.OnGetAedDevicedId(), 0);
    theApp.m_bSilent = 0;
    theApp.m_nResult = 0;
    EXPECT_EQ(theDoc.m_modelText, model);
    EXPECT_EQ(theApp.m_aedInfo.ModelNumber(), 9300);
    ExpectNoFilesLeft();
}

std::string Joined(const std::vector<std::string>& texts) {
    std::string all;
    for (const std::string& t : texts) all += "[" + t + "]";
    return all;
}

TEST_F(ModuleIdentification, APortThatGoesAwayWhileTheLinkOpensIsReportedOnce) {
    // The adapter is pulled as the identification command reaches the device. Shown, the port's
    // own message names the reason and the opening adds none of its own; a quiet link (the
    // model-number fetch) shows nothing of the port, so the opening's message is the one.
    struct Case {
        const char* name;
        bool quietFetch;
        const char* message;
        bool systemReason;
    };
    const Case cases[] = {
        {"opening the link", false, "Error Code 32", true},
        {"fetching the model number, quiet", true, "Error Code 84", false},
    };
    theComm.EndComm();
    theDoc.SetModelNumberLink(&ModuleModelNumberLink());
    port.SetCts(true);
    port.OnHostWrite([this](std::span<const std::uint8_t> bytes, platform::time::TimePoint) {
        if (bytes.size() == qorvel::link::xmodem::kFrameSize && bytes[3] == qorvel::link::CMD_GET_DEVICE_ID)
            port.HangUp();
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.Clear();
        if (c.quietFetch) EXPECT_EQ(theDoc.FetchModelNumber(), 0);
        else EXPECT_EQ(theApp.OpenDeviceLink(1), 0);
        const auto texts = recorder.Texts();
        ASSERT_EQ(texts.size(), 1u) << Joined(texts);
        EXPECT_EQ(texts[0].rfind(c.message, 0), 0u) << texts[0];
        EXPECT_EQ(texts[0].find(std::strerror(EIO)) != std::string::npos, c.systemReason) << texts[0];
        EXPECT_FALSE(theComm.IsCommEstablished());
        EXPECT_EQ(theComm.m_bQuiet, 0);
    }
    theDoc.SetModelNumberLink(nullptr);
}

TEST(ModuleNegotiation, OverATerminalTheRateReallyChanges) {
    // The simulator understands only the rate it was given; a terminal has no CTS, so the
    // infrared probe comes first.
    struct Case { std::uint32_t rate; int known; int irMode; };
    for (Case c : {Case{19200, 1, 0}, Case{115200, 0, 1}}) {
        SCOPED_TRACE(c.rate);
        aedsim::PtyDevice aed(c.rate);
        aed.strictRate = true;
        aed.Start();
        ::setenv("QORVEL_COM5", aed.SlavePath().c_str(), 1);
        qvtest::TempDir dir(true);
        qvtest::MessageRecorder recorder;
        theComm.SetMeterFactory(nullptr);
        theComm.SetPortOpener(SystemPort);
        theDoc.m_port = 5;
        theApp.m_bIrMode = 0;
        ASSERT_EQ(theApp.OpenDeviceLink(1), 1);
        EXPECT_EQ(theComm.m_nBaudRate, c.rate);
        EXPECT_EQ(theComm.m_bBaudKnown, c.known);
        EXPECT_EQ(theApp.m_bIrMode, c.irMode);
        EXPECT_EQ(theDoc.m_modelText, aed.model.model);
        EXPECT_TRUE(aed.WaitForExchanges(1, std::chrono::seconds(2)));
        EXPECT_EQ(aed.Exchanges(), 1);
        EXPECT_TRUE(recorder.Boxes().empty());
        theComm.EndComm();
        ::unsetenv("QORVEL_COM5");
    }
    theApp.m_bIrMode = 0;
    theDoc.m_port = 0;
}

// ---------------------------------------------------------------- detection over terminals

// Answers the port dialogs as a user who picks the automatic detection; keeps the results.
class DialogUser {
public:
    DialogUser() {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Act(); });
        timer_.start();
    }
    std::map<int, std::string> results;  // port number -> status text
    int portDialogs = 0;

private:
    static QAbstractButton* Button(QWidget* w, const QString& text) {
        for (auto* b : w->findChildren<QAbstractButton*>())
            if (b->text() == text) return b;
        return nullptr;
    }
    void Act() {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) return;
        const QString title = w->windowTitle();
        if (title == "Com Port Selection Method") {
            Button(w, "&Auto detection of com port")->click();
            Button(w, "&OK")->click();
        } else if (title == "Com Port Detection Results") {
            // Labels "ComN:" and their status texts stand in rows.
            auto labels = w->findChildren<QLabel*>();
            for (QLabel* name : labels) {
                if (!name->text().startsWith("Com")) continue;
                for (QLabel* status : labels)
                    if (status != name && status->geometry().top() == name->geometry().top())
                        results[name->text().mid(3, 1).toInt()] = status->text().toStdString();
            }
            Button(w, "&OK")->click();
        } else if (title == "Com Port Update") {
            ++portDialogs;
            Button(w, "&OK")->click();
        }
    }
    QTimer timer_;
};

TEST(ModuleDetection, AnAedOnCom3IsFoundThroughPseudoTerminals) {
    ASSERT_TRUE(platform::ui::EnsureGuiApplication());
    qvtest::TempDir config;
    ::setenv("QORVEL_CONFIG_DIR", config.Path().c_str(), 1);
    aedsim::PtyDevice silent(19200);  // a line with nothing on it
    aedsim::PtyDevice aed(115200);
    aed.Start();
    ::setenv("QORVEL_COM1", "/nonexistent/qorvel-com1", 1);
    ::setenv("QORVEL_COM2", silent.SlavePath().c_str(), 1);
    ::setenv("QORVEL_COM3", aed.SlavePath().c_str(), 1);
    ::setenv("QORVEL_COM4", "/nonexistent/qorvel-com4", 1);
    qvtest::TempDir cwd(true);
    qvtest::MessageRecorder recorder;
    theComm.SetMeterFactory(nullptr);

    DialogUser user;
    // No settings file: the reader asks for the port and runs the detection.
    theApp.ReadSettings();

    EXPECT_EQ(user.results, (std::map<int, std::string>{
                                {1, "Not Available"}, {2, "Available"}, {3, "AED Detected"}, {4, "Not Set"}}));
    EXPECT_EQ(user.portDialogs, 0);
    EXPECT_EQ(theDoc.m_port, 3);
    EXPECT_EQ(theDoc.m_uartType, 1);
    EXPECT_EQ(theComm.m_nDetectedPort, 3);
    EXPECT_EQ(theComm.m_bBaudKnown, 0);
    EXPECT_EQ(theComm.m_bQuiet, 0);
    EXPECT_EQ(platform::profile::GetPrivateProfileInt("CommPort", "Port", 0, "Qorvel.ini"), 3);
    EXPECT_EQ(platform::profile::GetPrivateProfileInt("Qorvel", "UartType", 9, "Qorvel.ini"), 1);
    auto texts = recorder.Texts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], "The com port needs to be set.....");
    EXPECT_EQ(texts[1].rfind("Connect your AED to the back", 0), 0u) << texts[1];
    EXPECT_EQ(texts.size(), 2u) << texts.back();

    for (const char* name : {"QORVEL_COM1", "QORVEL_COM2", "QORVEL_COM3", "QORVEL_COM4", "QORVEL_CONFIG_DIR"})
        ::unsetenv(name);
}

}  // namespace
