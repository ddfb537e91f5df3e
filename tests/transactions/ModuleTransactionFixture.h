#pragma once
// The module's get and set against the simulated AED on the in-memory port: the module's own
// application object, document and link object; a current-generation AED that can be unplugged;
// main dialogs with a window (interactive) and without (the automation runner's); the messages
// of both modes.
#include "Qorvel10/CFileClass.h"
#include "Qorvel10/CQorvel10App.h"
#include "Qorvel10/ModuleLink.h"
#include "Qorvel10/qvdlg.h"
#include "common/link/CMeterDlg.h"
#include "platform/doc/File.h"
#include "platform/serial/MemoryPort.h"
#include "platform/serial/PortName.h"
#include "platform/serial/TermiosPort.h"
#include "platform/ui/GuiApplication.h"
#include "tests/settings/ScopedEnv.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TempDir.h"
#include "tools/aedsim/CurrentGenerationAed.h"
#include "tools/aedsim/SimulatedAed.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

namespace qvtest {

// Command codes on the wire.
inline constexpr std::uint8_t kIdentify = 0x0C;
inline constexpr std::uint8_t kGet = 0x11;
inline constexpr std::uint8_t kSet = 0x12;
inline constexpr std::uint8_t kSetFactory = 0x13;

class ModuleTransactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::ui::EnsureGuiApplication());
        config.Write("Qorvel.ini", "[CommPort]\nPort=1\n");
        qorvel10::theApp.SetAutoDetector([](qorvel10::CQorvel10App&) {});
        qorvel10::theApp.m_bSilent = 0;
        qorvel10::theApp.m_bFactory = 0;
        qorvel10::theApp.m_bIrMode = 0;
        qorvel10::theApp.m_nResult = 0;
        qorvel10::theApp.InitTempFiles();  // the temporary files of this test's folder
        qorvel10::theDoc.m_programPath = cwd.Path().string();
        qorvel10::theDoc.m_port = 1;
        qorvel10::theDoc.m_strCompare.clear();
        ASSERT_TRUE(log.Open(cwd / "CmdErrLog.txt", platform::File::ModeWrite | platform::File::ModeCreate));
        qorvel10::theApp.m_pErrLog = &log;
        aed.model = aedsim::CurrentGenerationAed();
        // The meter's pauses would only slow the tests down; one test looks at the meter. Transfer
        // errors then go through the message routine, as without a window system.
        qorvel10::theComm.SetMeterFactory(nullptr);
        qorvel10::theComm.SetWindowSystemCheck([] { return false; });
        qorvel10::theComm.SetPortOpener([this](std::string_view, int& error) -> std::unique_ptr<platform::serial::Port> {
            if (!attached) {
                error = ENOENT;
                return nullptr;
            }
            return port.OpenHandle(error);
        });
    }
    void TearDown() override {
        qorvel10::theComm.EndComm();
        qorvel10::theComm.CloseMeter();
        qorvel10::theComm.SetPortOpener(SystemPort);
        qorvel10::theComm.SetMeterFactory(qorvel::link::CMeterDlg::Open);
        qorvel10::theComm.SetWindowSystemCheck(nullptr);
        qorvel10::theApp.SetAutoDetector(nullptr);
        qorvel10::theApp.m_pErrLog = nullptr;
        qorvel10::theApp.m_bSilent = 0;
        qorvel10::theApp.m_bFactory = 0;
        qorvel10::theApp.m_nResult = 0;
        qorvel10::theApp.m_aedInfo.Reset();
        qorvel10::theDoc.m_aedInfo.Reset();
        qorvel10::theDoc.m_deviceIdentity = {};
        qorvel10::theDoc.m_programPath.clear();
    }

    static std::unique_ptr<platform::serial::Port> SystemPort(std::string_view name, int& error) {
        auto path = platform::serial::ResolvePortName(name);
        if (!path) {
            error = ENOENT;
            return nullptr;
        }
        return platform::serial::TermiosPort::Open(*path, error);
    }

    // The main dialog as the user has it; the version check passes.
    std::unique_ptr<qorvel10::CQorvelDlg> OpenDialog() {
        auto dialog = std::make_unique<qorvel10::CQorvelDlg>(nullptr);
        dialog->SetVersionSource([](int* major, int* minor) {
            *major = 10;
            *minor = 5;
        });
        EXPECT_TRUE(dialog->Create());
        return dialog;
    }
    // The automation runner's: no window, silent mode.
    std::unique_ptr<qorvel10::CQorvelDlg> HiddenDialog() {
        qorvel10::theApp.m_bSilent = 1;
        return std::make_unique<qorvel10::CQorvelDlg>(nullptr);
    }

    // What silent mode wrote to the error log.
    std::string Log() {
        log.Flush();
        return cwd.Read("CmdErrLog.txt");
    }
    std::vector<std::uint8_t> Commands() { return aed.Device().CommandCodes(); }
    // The bytes of a temporary file of this call.
    std::vector<std::uint8_t> FileBytes(const std::string& path) const {
        const std::string text = cwd.Read(std::filesystem::path(path).filename().string());
        return {text.begin(), text.end()};
    }
    std::vector<std::uint8_t> DeviceRecord() const {
        return {aed.model.parameters.begin(), aed.model.parameters.end()};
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
