// Both modules registered as a host meets them and created in one test-host process: each
// class hands out its own identity block; the earlier-generation module registers for the
// machine and says so when it cannot.
#include "tests/support/RunProcess.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

class TestHost : public ::testing::Test {
protected:
    qvtest::ProcessResult Run(const std::vector<std::string>& argv,
                              qvtest::FileAccess access = qvtest::FileAccess::AsStarted,
                              std::map<std::string, std::string> env = {}) {
        env.emplace("QORVEL_REGISTRY_DIR", registry.Path().string());
        env.emplace("QORVEL_CONFIG_DIR", config.Path().string());
        return qvtest::RunProcess(argv, env, cwd.Path().string(), access);
    }
    qvtest::ProcessResult Register(const char* module) { return Run({QVREGSVR_PATH, module}); }

    qvtest::TempDir registry;
    qvtest::TempDir config;
    qvtest::TempDir cwd;
};

const std::string kZeroBlock(120, '0');

TEST_F(TestHost, BothModulesInOneProcessHandOutTheirOwnBlocks) {
    ASSERT_EQ(Register(QORVEL32_MODULE_PATH).status, 0);
    ASSERT_EQ(Register(QORVEL10_MODULE_PATH).status, 0);
    EXPECT_TRUE(fs::exists(registry / "machine.reg"));
    EXPECT_TRUE(fs::exists(registry / "user.reg"));

    const auto result = Run({QVTESTHOST_PATH, "--exit-dialogs",
                             "Qorvel32.Qorvel9", "Start2", "", "0",
                             "Qorvel10.Qorvel10x", "Start2", "", "0",
                             "Qorvel32.Qorvel9", "Start3", "25 x.txt 1", "1",
                             "Qorvel32.Qorvel9", "Start", "", "0"});
    ASSERT_EQ(result.status, 0) << result.errors;
    // The current module's empty block carries its default masks (bytes 26 to 33); this one's
    // is all zero. A line without a command runs the dialog with result 1.
    EXPECT_EQ(result.output,
              "Qorvel32.Qorvel9 Start2 errCode=0 aedInfo=" + kZeroBlock + "\n"
              "Qorvel10.Qorvel10x Start2 errCode=0 aedInfo=" + std::string(52, '0') + "070000C40F9D0380" +
                  std::string(52, '0') + "\n"
              "Qorvel32.Qorvel9 Start3 errCode=1 aedInfo=" + kZeroBlock + "\n"
              "Qorvel32.Qorvel9 Start errCode=0\n");
    EXPECT_TRUE(fs::exists(config / "Qorvel.ini")) << "read when the module was loaded";
}

// Start opens the main dialog with the type-9 defaults and every parameter control disabled;
// "&Exit" ends it and the call returns the run result.
TEST_F(TestHost, StartOpensTheMainDialogWithEverythingDisabled) {
    ASSERT_EQ(Register(QORVEL32_MODULE_PATH).status, 0);
    const auto result = Run({QVTESTHOST_PATH, "--describe-dialogs", "Qorvel32.Qorvel9", "Start", "", "0"});
    ASSERT_EQ(result.status, 0) << result.errors;
    std::istringstream lines(result.output);
    std::vector<std::string> all;
    for (std::string line; std::getline(lines, line);) all.push_back(line);
    ASSERT_GE(all.size(), 2u) << result.output;
    EXPECT_EQ(all.front(), "window \"Qorvel\"");
    EXPECT_EQ(all.back(), "Qorvel32.Qorvel9 Start errCode=0");

    std::set<std::string> enabled;
    std::vector<std::string> edits;
    for (const std::string& line : all) {
        if (!line.starts_with("  ")) continue;
        const bool on = line.ends_with(" enabled");
        if (line.starts_with("  edit ")) edits.push_back(line.substr(7));
        else if (on) enabled.insert(line.substr(2));
    }
    // Of all the controls only these four buttons can be worked.
    EXPECT_EQ(enabled, (std::set<std::string>{"button \"&Get\\nAED\\nConfiguration\" enabled",
                                              "button \"&Options\" enabled", "button \"&Exit\" enabled",
                                              "button \"&Password\" enabled"}));
    // The rates, maximum shocks, LCD contrast, CPR time of type 9, then the (read-only) model
    // and serial number.
    EXPECT_EQ(edits, (std::vector<std::string>{"\"180\" disabled", "\"No therapy for SVT\" disabled",
                                               "\"99\" disabled", "\"40\" disabled", "\"60\" disabled",
                                               "\"34350\" enabled", "\"\" enabled"}));
}

TEST_F(TestHost, Qorvel32RegistersForTheMachineAndFailsVisiblyWhenItCannot) {
    // The machine's lock is a folder, so that it cannot be taken even when the test runs as root.
    fs::create_directory(registry / "machine.reg.lock");
    const auto failed = Register(QORVEL32_MODULE_PATH);
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.errors.find("DllRegisterServer"), std::string::npos) << failed.errors;
    EXPECT_NE(failed.errors.find("failed"), std::string::npos) << failed.errors;
    EXPECT_FALSE(fs::exists(registry / "user.reg")) << "nothing falls back to the user's registrations";

    const auto notThere = Run({QVTESTHOST_PATH, "Qorvel32.Qorvel9", "Start2", "", "0"});
    EXPECT_EQ(notThere.status, 3);

    fs::remove(registry / "machine.reg.lock");
    ASSERT_EQ(Register(QORVEL32_MODULE_PATH).status, 0);
    EXPECT_TRUE(fs::exists(registry / "machine.reg"));
    EXPECT_FALSE(fs::exists(registry / "user.reg"));
    EXPECT_EQ(Run({QVREGSVR_PATH, "-u", QORVEL32_MODULE_PATH}).status, 0);
    EXPECT_EQ(Run({QVTESTHOST_PATH, "Qorvel32.Qorvel9", "Start", "", "0"}).status, 3);
}

TEST_F(TestHost, ASettingsFolderThatCannotBeWrittenIsNotReportedAtLoad) {
    ASSERT_EQ(Register(QORVEL32_MODULE_PATH).status, 0);
    fs::remove(config / "Qorvel.ini");  // the registration loaded the module, which made it
    ::chmod(config.Path().c_str(), 0555);
    // Without a display every message box would be written to standard error; the dialog does
    // not open and the call returns at once.
    const auto result = Run({QVTESTHOST_PATH, "Qorvel32.Qorvel9", "Start2", "", "0"},
                            qvtest::FileAccess::BoundByPermissions,
                            {{"QT_QPA_PLATFORM", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
    ::chmod(config.Path().c_str(), 0755);
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.output, "Qorvel32.Qorvel9 Start2 errCode=0 aedInfo=" + kZeroBlock + "\n");
    EXPECT_EQ(result.errors.find("Error Code"), std::string::npos) << result.errors;
    EXPECT_FALSE(fs::exists(config / "Qorvel.ini"));
}

}  // namespace
