// The shared runner with data shaped as the other module's: no message of the runner's own
// after a failed get, no version text in the dated entry. A get or set that failed without any
// message still never passes for a clean run.
#include "Qorvel10/CFileClass.h"
#include "Qorvel10/CQorvel10App.h"
#include "Qorvel10/ModuleAutomationHost.h"
#include "common/automation/AutomationTable.h"
#include "common/automation/CommandRunner.h"
#include "platform/doc/Archive.h"
#include "platform/doc/File.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace qorvel::automation;
using qorvel10::theApp;
using qorvel10::theDoc;

// A main dialog whose transactions fail without saying why.
class SilentFailures final : public HiddenMainDialog {
public:
    bool GetAedParameters() override { return false; }
    bool SetAedParameters(int* result, int) override {
        *result = 999;  // a result the module's closing messages do not know
        return false;
    }
    void ShowSetResult(bool, int) override {}
};

constexpr AutomationCommand kCommands[] = {
    {.number = 1, .action = Action::GetToFile, .argument = Argument::WrittenFile},
    {.number = 2, .action = Action::SetFromFile, .argument = Argument::ReadFile},
};

class SharedRunnerHost final : public AutomationHost {
public:
    qorvel::module::ModuleApp& App() override { return theApp; }
    qorvel::parameters::ParameterDocument& Document() override { return theDoc; }
    qorvel::factory::FactoryHost& Factory() override { return qorvel10::AutomationHost().Factory(); }
    std::unique_ptr<HiddenMainDialog> MakeMainDialog() override { return std::make_unique<SilentFailures>(); }
    const AutomationTable& Table() const override {
        static const AutomationTable table{
            .commands = kCommands,
            .texts = {.logNotOpened = {0, "Couldn't open error log file"},
                      .fileNotOpened = {0, "Failed to open specified file to read"}},
        };
        return table;
    }
    std::tm LocalTime() const override {
        std::tm t{};
        t.tm_year = 99;
        t.tm_mon = 11;
        t.tm_mday = 31;
        t.tm_hour = 23;
        t.tm_min = 59;
        t.tm_sec = 58;
        return t;
    }
};

class SharedRunner : public ::testing::Test {
protected:
    void SetUp() override {
        theApp.SetSilentMode(1);
        theDoc.m_opParms.WriteModelText("34410");
        auto serial = theDoc.m_opParms.MutableSerialField();
        std::copy_n("SN000042", serial.size(), serial.begin());
    }
    void TearDown() override {
        theApp.SetSilentMode(0);
        theApp.m_nResult = 0;
    }
    qvtest::TempDir cwd{true};
    qvtest::MessageRecorder recorder;
    SharedRunnerHost host;
};

TEST_F(SharedRunner, AFailedGetOrSetWithoutMessagesStillReportsAFailure) {
    {
        platform::File file;
        ASSERT_TRUE(file.Open(cwd / "whole.txt", platform::File::ModeWrite | platform::File::ModeCreate));
        platform::Archive archive(file, platform::Archive::Store);
        theDoc.Serialize(archive);
    }
    for (const char* line : {"1 out.txt 1", "2 whole.txt 1"}) {
        EXPECT_EQ(RunCommandLine(host, line), 3) << line;
        // The model and serial number of the record, and no version text.
        EXPECT_EQ(cwd.Read("CmdErrLog.txt"), "12/31/1999  11:59:58 PM\r\n34410 SN000042 \r\n\r\n") << line;
    }
    EXPECT_TRUE(recorder.Boxes().empty());
}

}  // namespace
