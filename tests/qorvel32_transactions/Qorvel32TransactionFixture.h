#pragma once
// This module's get and set against the simulated AED on the in-memory port: the module's own
// application object, document and link object; an earlier-generation AED with a card slot that
// can be unplugged; main dialogs with a window (interactive) and without (the automation
// runner's); the messages of both modes.
#include "Qorvel32/CFileClass.h"
#include "Qorvel32/CQorvel32App.h"
#include "Qorvel32/CQorvel9xDlg.h"
#include "Qorvel32/DataLocation.h"
#include "Qorvel32/ModuleLink.h"
#include "Qorvel32/ModuleMainDialogCommands.h"
#include "Qorvel32/data/OpParmsDoc.h"
#include "common/link/CMeterDlg.h"
#include "platform/doc/File.h"
#include "platform/serial/MemoryPort.h"
#include "platform/serial/PortName.h"
#include "platform/serial/TermiosPort.h"
#include "platform/ui/GuiApplication.h"
#include "tests/settings/ScopedEnv.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TempDir.h"
#include "tools/aedsim/EarlierGenerationAed.h"
#include "tools/aedsim/SimulatedAed.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

namespace qvtest {

using qorvel32::OpParmsDoc;

class Qorvel32TransactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::ui::EnsureGuiApplication());
        qorvel32::theApp.m_bSilent = 0;
        qorvel32::theApp.m_bFactory = 0;
        qorvel32::theApp.m_bIrMode = 0;
        qorvel32::theApp.m_nResult = 0;
        qorvel32::theApp.InitTempFiles();  // the temporary files of this test's folder
        qorvel32::theDoc.m_programPath = cwd.Path().string();
        qorvel32::theDoc.m_port = 1;
        qorvel32::theDoc.m_dataLocation = qorvel32::kLocationInternalMemory;
        qorvel32::theDoc.m_strCompare.clear();
        qorvel32::theDoc.m_modelText.clear();  // no AED identified yet
        // As the module's start binds it: a record without a model asks the AED.
        qorvel32::theDoc.SetModelNumberLink(&qorvel32::ModuleModelNumberLink());
        ASSERT_TRUE(log.Open(cwd / "CmdErrLog.txt", platform::File::ModeWrite | platform::File::ModeCreate));
        qorvel32::theApp.m_pErrLog = &log;
        aed.model = aedsim::EarlierGenerationAed();
        // The buttons start what the module's start connects them to.
        qorvel32::CQorvel9xDlg::InstallCommands(&qorvel32::ModuleMainDialogCommands());
        // No meter: its pauses would only slow the tests down, and transfer errors then go
        // through the message routine, as without a window system.
        qorvel32::theComm.SetMeterFactory(nullptr);
        qorvel32::theComm.SetWindowSystemCheck([] { return false; });
        qorvel32::theComm.SetPortOpener([this](std::string_view, int& error) -> std::unique_ptr<platform::serial::Port> {
            if (!attached) {
                error = ENOENT;
                return nullptr;
            }
            return port.OpenHandle(error);
        });
    }
    void TearDown() override {
        qorvel32::CQorvel9xDlg::InstallCommands(nullptr);
        qorvel32::theComm.EndComm();
        qorvel32::theComm.CloseMeter();
        qorvel32::theComm.SetPortOpener(SystemPort);
        qorvel32::theComm.SetMeterFactory(qorvel::link::CMeterDlg::Open);
        qorvel32::theComm.SetWindowSystemCheck(nullptr);
        qorvel32::theApp.m_pErrLog = nullptr;
        qorvel32::theApp.m_bSilent = 0;
        qorvel32::theApp.m_bFactory = 0;
        qorvel32::theApp.m_nResult = 0;
        qorvel32::theApp.m_aedInfo.Reset();
        qorvel32::theDoc.m_aedInfo.Reset();
        qorvel32::theDoc.m_deviceIdentity = {};
        qorvel32::theDoc.m_codeVersionText.clear();
        qorvel32::theDoc.m_programPath.clear();
        qorvel32::theDoc.m_dataLocation = qorvel32::kLocationInternalMemory;
    }

    static std::unique_ptr<platform::serial::Port> SystemPort(std::string_view name, int& error) {
        auto path = platform::serial::ResolvePortName(name);
        if (!path) {
            error = ENOENT;
            return nullptr;
        }
        return platform::serial::TermiosPort::Open(*path, error);
    }

    // The main dialog as the user has it, not run modally.
    std::unique_ptr<qorvel32::CQorvel9xDlg> OpenDialog() {
        auto dialog = std::make_unique<qorvel32::CQorvel9xDlg>(nullptr);
        EXPECT_TRUE(dialog->Create());
        return dialog;
    }
    // The automation runner's: no window, silent mode.
    std::unique_ptr<qorvel32::CQorvel9xDlg> HiddenDialog() {
        qorvel32::theApp.m_bSilent = 1;
        return std::make_unique<qorvel32::CQorvel9xDlg>(nullptr);
    }

    // What silent mode wrote to the error log.
    std::string Log() {
        log.Flush();
        return cwd.Read("CmdErrLog.txt");
    }
    std::vector<std::uint8_t> Commands() { return aed.Device().CommandCodes(); }
    static std::uint16_t Word(OpParmsDoc::Offset field) { return qorvel32::theDoc.m_opParms.U16(field); }
    static void SetWord(OpParmsDoc::Offset field, std::uint16_t v) { qorvel32::theDoc.m_opParms.SetU16(field, v); }
    static std::uint16_t DeviceWord(const aedsim::Block& b, std::size_t at) {
        return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
    }
    static void SetDeviceWord(aedsim::Block& b, std::size_t at, std::uint16_t v) {
        b[at] = static_cast<std::uint8_t>(v);
        b[at + 1] = static_cast<std::uint8_t>(v >> 8);
    }

    TempDir config;
    ScopedEnv env{"QORVEL_CONFIG_DIR", config.Path().string()};
    TempDir cwd{true};
    MessageRecorder recorder;
    platform::File log;
    platform::serial::MemoryPort port{platform::time::SystemClock()};
    aedsim::SimulatedAed aed{port};
    bool attached = true;
};

}  // namespace qvtest
