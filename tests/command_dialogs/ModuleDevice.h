#pragma once
// The module's command dialogs against the simulated AED on an in-memory port: the module's own
// link object, application and document, with the temporary files in a fresh folder and the
// message boxes answered by a recorder. Transfer errors go through the message routine, where
// the tests see them.
#include "Qorvel10/CFileClass.h"
#include "Qorvel10/CQorvel10App.h"
#include "Qorvel10/ModuleLink.h"
#include "platform/serial/MemoryPort.h"
#include "platform/serial/PortName.h"
#include "platform/serial/TermiosPort.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TempDir.h"
#include "tools/aedsim/SimulatedAed.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace qvtest {

class ModuleDevice : public ::testing::Test {
protected:
    void SetUp() override {
        using namespace qorvel10;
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
        theDoc.m_paramFilePath = (dir / "Param1.tmp").string();
        theDoc.m_errorFilePath = (dir / "Error1.tmp").string();
        theComm.m_bBaudKnown = 1;
        theComm.m_nBaudRate = 19200;
        theComm.m_nLinkProtocol = qorvel::link::PROTOCOL_COMMAND;
        theApp.m_nResult = 0;
    }
    void TearDown() override {
        using namespace qorvel10;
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

    // Command codes the device received, identification left out.
    std::vector<std::uint8_t> Commands() const {
        std::vector<std::uint8_t> codes;
        for (std::uint8_t code : aed.model.commands)
            if (code != 0x0C) codes.push_back(code);
        return codes;
    }

    bool portPresent = true;
    platform::serial::MemoryPort port{platform::time::SystemClock()};
    aedsim::SimulatedAed aed{port};
    TempDir dir;
    MessageRecorder recorder;
};

}  // namespace qvtest
