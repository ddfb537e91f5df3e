// The real qorvel program against test modules registered in a temporary registry, and
// against the real module; no display, so every message goes to standard error.
#include "Qorvel10/IQorvel10x.h"
#include "platform/com/Registry.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

class Launcher : public ::testing::Test {
protected:
    void Register(const std::string& modulePath) {
        auto file = platform::registry::Hive::Load(dir_ / "user.reg");
        file.SetValue("CLSID\\" + platform::com::ToString(qorvel10::CLSID_Qorvel10x) + "\\InprocServer32", "",
                      modulePath);
        ASSERT_TRUE(file.Save(dir_ / "user.reg"));
    }

    qvtest::ProcessResult Run(const std::string& launcher, std::vector<std::string> args = {}) {
        args.insert(args.begin(), launcher);
        return qvtest::RunProcess(args, {{"QORVEL_REGISTRY_DIR", dir_.Path().string()},
                                         {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}},
                                  work_.Path().string());
    }

    qvtest::TempDir dir_;
    qvtest::TempDir work_;
};

TEST_F(Launcher, ExitStatusForEachRoad) {
    struct Case {
        const char* module;  // nullptr: not registered
        std::vector<std::string> args;
        int status;
        const char* message;  // expected on standard error, or nullptr
    };
    const Case cases[] = {
        {nullptr, {"result", "0"}, 11, "錯誤代碼 1003\n\n無法載入 Qorvel10.dll。"},
        {FAKE_MODULE_OLD, {"result", "0"}, 12, "錯誤代碼 1006。Dll 與 Exe 版本不相符。請重新安裝 Qorvel。"},
        {FAKE_MODULE_UNVERSIONED, {"result", "0"}, 12, "fake: version empty"},
        {FAKE_MODULE_CURRENT, {"fail"}, 13, "錯誤代碼 1004\n\n無法執行 Qorvel10.dll。"},
        {FAKE_MODULE_CURRENT, {"result", "0"}, 0, nullptr},
        {FAKE_MODULE_CURRENT, {"result", "1"}, 1, nullptr},
        {FAKE_MODULE_CURRENT, {"result", "3"}, 3, nullptr},
        {FAKE_MODULE_CURRENT, {"result", "0x7F00"}, 4, nullptr},
        {FAKE_MODULE_CURRENT, {"result", "42"}, 9, nullptr},
        {FAKE_MODULE_CURRENT, {"result", "-1"}, 9, nullptr},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(dir_ / "user.reg");
        if (c.module) Register(c.module);
        auto result = Run(QORVEL_LAUNCHER_PATH, c.args);
        std::string what = std::string(c.module ? c.module : "unregistered") + " " + c.args[0];
        EXPECT_EQ(result.status, c.status) << what << "\n" << result.errors;
        if (c.message) EXPECT_NE(result.errors.find(c.message), std::string::npos) << what << "\n" << result.errors;
        else EXPECT_EQ(result.errors, "") << what;
    }
}

TEST_F(Launcher, TheModuleReceivesAtMost499CharactersOfTheArguments) {
    Register(FAKE_MODULE_CURRENT);
    const std::string out = (work_ / "line.txt").string();
    for (std::size_t length : {499u, 520u}) {
        std::string prefix = "echo " + out + " ";
        std::string line = prefix + std::string(length - prefix.size() - 4, 'x') + " a b";
        ASSERT_EQ(line.size(), length);
        // The arguments arrive as separate words and are joined by blanks again.
        auto result = Run(QORVEL_LAUNCHER_PATH, {"echo", out, line.substr(prefix.size(), length - prefix.size() - 4),
                                                 "a", "b"});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(work_.Read("line.txt"), line.substr(0, 499)) << length;
    }
}

TEST_F(Launcher, VersionTextsThatDifferOnlyInBlanksAreReportedAndTheRunStillHappens) {
    Register(FAKE_MODULE_CURRENT);
    auto result = Run(QORVEL_MISMATCH_LAUNCHER_PATH, {"result", "3"});
    EXPECT_EQ(result.status, 3);
    EXPECT_NE(result.errors.find("Qorvel/qorvel.cpp  70: VS_VERSION_INFO: FileVersion (10,5,0,0) and "
                                 "ProductVersion (10, 5, 0, 0) do not match"),
              std::string::npos)
        << result.errors;
}

TEST_F(Launcher, TheRealModuleRunsWithoutADisplayAndTheAutomationClassIsRegistered) {
    auto reg = qvtest::RunProcess({QVREGSVR_PATH, "-s", QORVEL10_MODULE_PATH},
                                  {{"QORVEL_REGISTRY_DIR", dir_.Path().string()}});
    ASSERT_EQ(reg.status, 0) << reg.errors;

    auto dialogRoad = Run(QORVEL_LAUNCHER_PATH);
    EXPECT_EQ(dialogRoad.status, 0) << dialogRoad.errors;
    EXPECT_NE(dialogRoad.errors.find("no display"), std::string::npos) << dialogRoad.errors;

    // A line that names no command falls back to the dialog with run result 1.
    auto noCommand = Run(QORVEL_LAUNCHER_PATH, {"99", "x", "1"});
    EXPECT_EQ(noCommand.status, 1) << noCommand.errors;

    auto hive = platform::registry::Hive::Load(dir_ / "user.reg");
    EXPECT_TRUE(hive.GetValue("Qorvel.Application\\CLSID", "").has_value());
}

}  // namespace
