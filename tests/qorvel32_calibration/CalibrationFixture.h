#pragma once
// The calibration dialog against the simulated AED on an in-memory port: this module's link,
// application and document, the temporary files in a fresh folder, message boxes answered by a
// recorder, and in silent mode an error log whose lines the tests read.
#include "Qorvel32/CFileClass.h"
#include "Qorvel32/CQorvel32App.h"
#include "Qorvel32/CalibrationBlock.h"
#include "Qorvel32/ModuleLink.h"
#include "platform/doc/File.h"
#include "platform/serial/MemoryPort.h"
#include "platform/serial/PortName.h"
#include "platform/serial/TermiosPort.h"
#include "platform/ui/GuiApplication.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TempDir.h"
#include "tools/aedsim/SimulatedAed.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

namespace qvtest {

class CalibrationDevice : public ::testing::Test {
protected:
    void SetUp() override {
        using namespace qorvel32;
        ASSERT_TRUE(platform::ui::EnsureGuiApplication());
        theComm.SetMeterFactory(nullptr);
        theComm.SetWindowSystemCheck([] { return false; });
        theComm.SetPortOpener([this](std::string_view, int& error) -> std::unique_ptr<platform::serial::Port> {
            if (!portPresent) {
                error = ENOENT;
                return nullptr;
            }
            return port.OpenHandle(error);
        });
        theDoc.m_programPath = dir.Path().string();
        theDoc.m_paramFilePath = (dir / "Parama1.tmp").string();
        theDoc.m_errorFilePath = (dir / "Errora1.tmp").string();
        theDoc.m_port = 1;
        theApp.SetSilentMode(0);
        theApp.m_nResult = 0;
        aed.model.model = "00034400";
        aed.model.codeFamily = "H6";
        aed.model.codeNumber = "30";
        aed.model.capability = {1, 'C', 'A', 'P'};
        aed.model.capabilityAt = aedsim::DeviceModel::kCapabilityAt37;
        aed.model.requiredHostVersion.reset();
    }
    void TearDown() override {
        using namespace qorvel32;
        theComm.EndComm();
        theComm.SetPortOpener([](std::string_view name, int& error) -> std::unique_ptr<platform::serial::Port> {
            auto path = platform::serial::ResolvePortName(name);
            if (!path) {
                error = ENOENT;
                return nullptr;
            }
            return platform::serial::TermiosPort::Open(*path, error);
        });
        theComm.SetWindowSystemCheck(nullptr);
        theApp.SetSilentMode(0);
        theApp.m_pErrLog = nullptr;
        theApp.m_nResult = 0;
        theDoc.m_programPath.clear();
    }

    // Silent mode with an error log, as an automation run has it.
    void Silent() {
        ASSERT_TRUE(log.Open(dir / "CmdErrLog.txt", platform::File::ModeWrite | platform::File::ModeCreate));
        qorvel32::theApp.m_pErrLog = &log;
        qorvel32::theApp.SetSilentMode(1);
    }
    std::string Log() const { return dir.Read("CmdErrLog.txt"); }

    // Command codes the device received, identification left out.
    std::vector<int> Commands() const {
        std::vector<int> codes;
        for (std::uint8_t code : aed.model.commands)
            if (code != 0x0C) codes.push_back(code);
        return codes;
    }

    // The device's values, read from its memory by their words there (shock/charges 0,
    // operation 1, standby 2, capacitance 16, offset 17), in the calibration file's order.
    qorvel32::CalibrationValues Stored() const {
        auto word = [this](std::size_t n) {
            return static_cast<std::int16_t>(aed.model.calibration[2 * n] | aed.model.calibration[2 * n + 1] << 8);
        };
        return {word(1), word(0), word(2), word(16), word(17)};
    }
    void Store(const qorvel32::CalibrationValues& values) { aed.model.SetCalibrationValues(values); }

    bool portPresent = true;
    platform::serial::MemoryPort port{platform::time::SystemClock()};
    aedsim::SimulatedAed aed{port};
    TempDir dir;
    MessageRecorder recorder;
    platform::File log;
};

}  // namespace qvtest
