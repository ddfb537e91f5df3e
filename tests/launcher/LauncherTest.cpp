// The real qorvel program against test modules registered in a temporary registry, and
// against the real module; no display, so every message goes to standard error.
#include "Qorvel10/IQorvel10x.h"
#include "platform/com/Registry.h"
#include "tests/support/HeldLock.h"
#include "tests/support/ProgramCopies.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class Launcher : public ::testing::Test {
protected:
    void Register(const std::string& modulePath) {
        auto file = platform::registry::Hive::Load(dir_ / "user.reg").value();
        file.SetValue("CLSID\\" + platform::com::ToString(qorvel10::CLSID_Qorvel10x) + "\\InprocServer32", "",
                      modulePath);
        ASSERT_TRUE(file.Save(dir_ / "user.reg"));
    }

    qvtest::ProcessResult Run(const std::string& launcher, std::vector<std::string> args = {},
                              qvtest::FileAccess access = qvtest::FileAccess::AsStarted) {
        args.insert(args.begin(), launcher);
        return qvtest::RunProcess(args, {{"QORVEL_REGISTRY_DIR", dir_.Path().string()},
                                         {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}},
                                  work_.Path().string(), access);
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
        {FAKE_MODULE_CURRENT, {"result", "2"}, 9, nullptr},
        {FAKE_MODULE_CURRENT, {"result", "3"}, 3, nullptr},
        {FAKE_MODULE_CURRENT, {"result", "4"}, 9, nullptr},
        {FAKE_MODULE_CURRENT, {"result", "9"}, 9, nullptr},
        {FAKE_MODULE_CURRENT, {"result", "0x7F00"}, 4, nullptr},
        {FAKE_MODULE_CURRENT, {"result", "0x7F01"}, 9, nullptr},
        {FAKE_MODULE_CURRENT, {"result", "42"}, 9, nullptr},
        {FAKE_MODULE_CURRENT, {"result", "256"}, 9, nullptr},  // its low 8 bits are 0
        {FAKE_MODULE_CURRENT, {"result", "-1"}, 9, nullptr},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(dir_ / "user.reg");
        if (c.module) Register(c.module);
        auto result = Run(QORVEL_LAUNCHER_PATH, c.args);
        std::string what = std::string(c.module ? c.module : "unregistered") + " " + c.args[0] + " " +
                           (c.args.size() > 1 ? c.args[1] : "");
        EXPECT_EQ(result.status, c.status) << what << "\n" << result.errors;
        if (c.message) EXPECT_NE(result.errors.find(c.message), std::string::npos) << what << "\n" << result.errors;
        else EXPECT_EQ(result.errors, "") << what;
    }
}

// The launcher rewrites the user's registrations at every start: a file it cannot read must
// stay as it is (an empty set saved over it would lose every registration), and the launcher
// names it and the reason. A registration the user's file might hold cannot be looked up either.
TEST_F(Launcher, ARegistrationsFileThatCannotBeReadSurvivesAStartAndIsNamed) {
    const auto file = dir_ / "user.reg";
    std::string text;
    {
        Register(FAKE_MODULE_CURRENT);
        text = dir_.Read("user.reg");
    }
    struct Case {
        const char* name;
        std::function<void()> make;  // puts the unreadable file in place
        std::function<void()> check;  // it is still there as it was
        const char* reason;
    };
    const Case cases[] = {
        // Root reads any file: the launcher then runs bound by the permission bits.
        {"mode 000",
         [&] {
             dir_.Write("user.reg", text);
             std::filesystem::permissions(file, std::filesystem::perms::none);
         },
         [&] {
             EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms::none);
             std::filesystem::permissions(file, std::filesystem::perms::owner_read);
             EXPECT_EQ(dir_.Read("user.reg"), text);
         },
         "Permission denied"},
        {"a folder",
         [&] {
             std::filesystem::create_directory(file);
             dir_.Write("user.reg/inside", text);
         },
         [&] {
             EXPECT_TRUE(std::filesystem::is_directory(file));
             EXPECT_EQ(dir_.Read("user.reg/inside"), text);
         },
         "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(file);
        c.make();
        auto result = Run(QORVEL_LAUNCHER_PATH, {"result", "0"}, qvtest::FileAccess::BoundByPermissions);
        c.check();
        EXPECT_NE(result.errors.find("qorvel: cannot register Qorvel.Application in " + file.string() + ": " +
                                     c.reason),
                  std::string::npos)
            << result.errors;
        EXPECT_EQ(result.status, 11) << result.errors;
        EXPECT_NE(result.errors.find("錯誤代碼 1003"), std::string::npos) << result.errors;
        // Nothing else was left in the folder: no lock, no replacement file.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, std::vector<std::string>{"user.reg"});
    }
}

// A registrations file that an edit may not replace stays as it is: a symbolic link (replaced,
// it would become a file and its target keep the old registrations), a file without write
// permission, which root could replace all the same, and one with a line that is neither a
// registration nor a comment (its writer may have meant it otherwise than it is read). The
// launcher names it and the reason and
// finds the module through what the file holds; the registration command fails with the same
// words and registers nothing anywhere.
TEST_F(Launcher, ARegistrationsFileThatMayNotBeReplacedIsNamedAndKept) {
    namespace fs = std::filesystem;
    const auto file = dir_ / "user.reg";
    Register(FAKE_MODULE_CURRENT);
    const std::string text = dir_.Read("user.reg");
    qvtest::TempDir elsewhere;
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* reason;
    };
    const Case cases[] = {
        {"a symbolic link",
         [&] {
             fs::remove(file);
             elsewhere.Write("mine.reg", text);
             fs::create_symlink(elsewhere / "mine.reg", file);
         },
         "it is a symbolic link, which is not replaced"},
        {"read-only",
         [&] {
             fs::remove(file);
             dir_.Write("user.reg", text);
             fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         "Permission denied"},
        {"a line that is neither a registration nor a comment",
         [&] {
             fs::remove(file);
             dir_.Write("user.reg", "; kept by its owner\n" + text + "InprocServer32 /opt/q.so\n");
         },
         "it holds lines that are neither registrations nor comments"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        const auto kind = fs::symlink_status(file);
        const std::string before = dir_.Read("user.reg");
        const auto launcher = Run(QORVEL_LAUNCHER_PATH, {"result", "0"});
        EXPECT_EQ(launcher.status, 0) << launcher.errors;
        EXPECT_NE(launcher.errors.find("qorvel: cannot register Qorvel.Application in " + file.string() + ": " +
                                       c.reason),
                  std::string::npos)
            << launcher.errors;

        const auto reg = qvtest::RunProcess({QVREGSVR_PATH, "-s", QORVEL10_MODULE_PATH},
                                            {{"QORVEL_REGISTRY_DIR", dir_.Path().string()}});
        EXPECT_EQ(reg.status, 1) << reg.errors;
        EXPECT_NE(reg.errors.find(file.string() + ": " + c.reason), std::string::npos) << reg.errors;
        EXPECT_NE(reg.errors.find("DllRegisterServer"), std::string::npos) << reg.errors;

        EXPECT_EQ(fs::symlink_status(file).type(), kind.type());
        EXPECT_EQ(fs::symlink_status(file).permissions(), kind.permissions());
        EXPECT_EQ(dir_.Read("user.reg"), before);
        EXPECT_FALSE(fs::exists(dir_ / "machine.reg"));
    }
}

// The registration command edits the user's file as its owner left it: the comment and the
// note after another program's value stay where they stood; the note after the module's old
// path stays after the new one, and goes with it when the module is removed.
TEST_F(Launcher, TheRegistrationCommandKeepsTheOwnersLines) {
    const std::string server = "CLSID\\" + platform::com::ToString(qorvel10::CLSID_Qorvel10x) + "\\InprocServer32";
    const std::string owners =
        "; kept by its owner\n"
        "[Other.Thing\\CLSID]\n"
        "@=\"{11111111-2222-3333-4444-555555555555}\" ; set by hand\n";
    dir_.Write("user.reg", owners + "[" + server + "]\n@=\"/old/libQorvel10.so\" ; moved by hand\n");
    const std::map<std::string, std::string> env{{"QORVEL_REGISTRY_DIR", dir_.Path().string()}};

    const auto reg = qvtest::RunProcess({QVREGSVR_PATH, "-s", QORVEL10_MODULE_PATH}, env);
    EXPECT_EQ(reg.status, 0) << reg.errors;
    EXPECT_EQ(reg.errors, "");
    const std::string registered = dir_.Read("user.reg");
    EXPECT_TRUE(registered.starts_with(owners + "[" + server + "]\n@=\"" + QORVEL10_MODULE_PATH +
                                       "\" ; moved by hand\n"))
        << registered;
    EXPECT_EQ(platform::registry::Hive::Load(dir_ / "user.reg")->GetValue(server, ""), QORVEL10_MODULE_PATH);

    const auto unreg = qvtest::RunProcess({QVREGSVR_PATH, "-u", "-s", QORVEL10_MODULE_PATH}, env);
    EXPECT_EQ(unreg.status, 0) << unreg.errors;
    EXPECT_EQ(unreg.errors, "");
    const std::string removed = dir_.Read("user.reg");
    EXPECT_TRUE(removed.starts_with(owners)) << removed;
    EXPECT_EQ(removed.find("moved by hand"), std::string::npos) << removed;
    const auto after = platform::registry::Hive::Load(dir_ / "user.reg").value();
    EXPECT_FALSE(after.KeyExists(server));
    EXPECT_EQ(after.GetValue("Other.Thing\\CLSID", ""), "{11111111-2222-3333-4444-555555555555}");
}

// Without HOME the user's registrations are those of the home the password database names,
// never ones in a folder below whatever folder is current. Run as the user "nobody", whose
// home does not exist, so that the test writes into no real home: only root can run it. The
// programs run from copies that user may reach, wherever the build lies.
TEST_F(Launcher, WithoutHomeTheRegistrationsAreThoseOfTheUsersHome) {
    namespace fs = std::filesystem;
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the programs as another user";
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody || fs::exists(nobody->pw_dir)) GTEST_SKIP() << "needs a user \"nobody\" without a home";
    const fs::path expected = fs::path(nobody->pw_dir) / ".config" / "qorvel" / "user.reg";
    fs::permissions(work_.Path(), fs::perms::all);  // the programs could write there
    const qvtest::ProgramCopies programs{QVREGSVR_PATH, QORVEL10_MODULE_PATH, QORVEL_LAUNCHER_PATH};
    const std::map<std::string, std::string> env{{"QORVEL_REGISTRY_DIR", ""}, {"HOME", ""},
                                                 {"XDG_CONFIG_HOME", ""}, {"DISPLAY", ""},
                                                 {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}};

    const auto reg = qvtest::RunProcess({programs[QVREGSVR_PATH], "-s", programs[QORVEL10_MODULE_PATH]}, env,
                                        work_.Path().string(), qvtest::FileAccess::AsNobody);
    EXPECT_EQ(reg.status, 1) << reg.errors;
    EXPECT_NE(reg.errors.find("in " + expected.string() + ": "), std::string::npos) << reg.errors;

    const auto launcher = qvtest::RunProcess({programs[QORVEL_LAUNCHER_PATH], "result", "0"}, env,
                                             work_.Path().string(), qvtest::FileAccess::AsNobody);
    EXPECT_EQ(launcher.status, 11) << launcher.errors;
    EXPECT_NE(launcher.errors.find("qorvel: cannot register Qorvel.Application in " + expected.string() + ": "),
              std::string::npos)
        << launcher.errors;
    EXPECT_FALSE(fs::exists(work_ / ".config"));
}

// With no home folder at all (no HOME, and a user the password database does not list) there
// is no user registrations file: the registration command and the launcher say so, naming what
// is missing rather than an empty file name, and nothing lands in the current folder. Only root
// can run the programs as such a user; they run from copies that user may reach.
TEST_F(Launcher, WithoutAnyHomeTheMessagesSayThatNoHomeFolderIsKnown) {
    namespace fs = std::filesystem;
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the programs as another user";
    const std::string missing =
        ": there is no user registrations file, since no home folder is known (neither HOME nor the password "
        "database names one)";
    fs::permissions(work_.Path(), fs::perms::all);  // the programs could write there
    const qvtest::ProgramCopies programs{QVREGSVR_PATH, QORVEL10_MODULE_PATH, QORVEL_LAUNCHER_PATH};
    const std::map<std::string, std::string> env{{"QORVEL_REGISTRY_DIR", ""}, {"QORVEL_CONFIG_DIR", ""},
                                                 {"HOME", ""}, {"XDG_CONFIG_HOME", ""}, {"DISPLAY", ""},
                                                 {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}};

    const auto reg = qvtest::RunProcess({programs[QVREGSVR_PATH], "-s", programs[QORVEL10_MODULE_PATH]}, env,
                                        work_.Path().string(), qvtest::FileAccess::AsUnlistedUser);
    EXPECT_EQ(reg.status, 1) << reg.errors;
    EXPECT_NE(reg.errors.find(": cannot change the class registrations" + missing + "\n"), std::string::npos)
        << reg.errors;

    const auto launcher = qvtest::RunProcess({programs[QORVEL_LAUNCHER_PATH], "result", "0"}, env,
                                             work_.Path().string(), qvtest::FileAccess::AsUnlistedUser);
    EXPECT_NE(launcher.errors.find("qorvel: cannot register Qorvel.Application" + missing + "\n"), std::string::npos)
        << launcher.errors;
    EXPECT_EQ(launcher.errors.find(" in :"), std::string::npos) << launcher.errors;
    EXPECT_FALSE(fs::exists(work_ / ".config"));
}

// The module takes 499 bytes of the line. A longer line is refused whole: cut to fit, its rest
// would be another command, naming another file or port.
TEST_F(Launcher, ALineTheModuleCannotTakeIsRefusedAndNothingRuns) {
    Register(FAKE_MODULE_CURRENT);
    const std::string out = (work_ / "line.txt").string();
    for (std::size_t length : {499u, 500u, 520u}) {
        SCOPED_TRACE(length);
        std::filesystem::remove(work_ / "line.txt");
        std::string prefix = "echo " + out + " ";
        std::string line = prefix + std::string(length - prefix.size() - 4, 'x') + " a b";
        ASSERT_EQ(line.size(), length);
        // The arguments arrive as separate words and are joined by blanks again.
        auto result = Run(QORVEL_LAUNCHER_PATH, {"echo", out, line.substr(prefix.size(), length - prefix.size() - 4),
                                                 "a", "b"});
        if (length <= 499) {
            EXPECT_EQ(result.status, 0) << result.errors;
            EXPECT_EQ(work_.Read("line.txt"), line);
            EXPECT_EQ(result.errors, "");
        } else {
            EXPECT_EQ(result.status, 14);
            EXPECT_FALSE(std::filesystem::exists(work_ / "line.txt")) << "the module ran";
            EXPECT_NE(result.errors.find("錯誤代碼 1007"), std::string::npos) << result.errors;
            EXPECT_NE(result.errors.find("499"), std::string::npos) << result.errors;
        }
    }
}

// Another program holds the user's registrations lock (a launcher or the registration command
// that hangs): the launcher waits for it a few seconds, names the file and the reason, and
// runs the module it finds; the registration command fails with the same words.
TEST_F(Launcher, AHeldRegistrationsLockIsWaitedForAndNamed) {
    Register(FAKE_MODULE_CURRENT);
    const auto file = dir_ / "user.reg";
    const std::string before = dir_.Read("user.reg");
    qvtest::HeldLock other(dir_ / "user.reg.lock");
    ASSERT_TRUE(other.Held());
    const std::string reason = ": another program holds its lock " + (dir_ / "user.reg.lock").string();
    // Killed when it does not end: far beyond the wait.
    constexpr auto kLimit = std::chrono::seconds(30);
    // The wait is about 5 seconds; each program ends well within this, however loaded the
    // machine, unless its wait ignores the bound.
    constexpr auto kBound = std::chrono::seconds(15);
    using Steady = std::chrono::steady_clock;

    auto started = Steady::now();
    auto launcher = qvtest::RunProcess({QORVEL_LAUNCHER_PATH, "result", "0"},
                                       {{"QORVEL_REGISTRY_DIR", dir_.Path().string()}, {"DISPLAY", ""},
                                        {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}},
                                       work_.Path().string(), qvtest::FileAccess::AsStarted, kLimit);
    EXPECT_LT(Steady::now() - started, kBound);
    EXPECT_EQ(launcher.status, 0) << launcher.errors;
    EXPECT_NE(launcher.errors.find("qorvel: cannot register Qorvel.Application in " + file.string() + reason),
              std::string::npos)
        << launcher.errors;

    started = Steady::now();
    auto reg = qvtest::RunProcess({QVREGSVR_PATH, "-s", QORVEL10_MODULE_PATH},
                                  {{"QORVEL_REGISTRY_DIR", dir_.Path().string()}}, {}, qvtest::FileAccess::AsStarted,
                                  kLimit);
    EXPECT_LT(Steady::now() - started, kBound);
    EXPECT_EQ(reg.status, 1) << reg.errors;
    EXPECT_NE(reg.errors.find(file.string() + reason), std::string::npos) << reg.errors;
    EXPECT_NE(reg.errors.find("DllRegisterServer"), std::string::npos) << reg.errors;
    EXPECT_EQ(dir_.Read("user.reg"), before);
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

    auto hive = platform::registry::Hive::Load(dir_ / "user.reg").value();
    EXPECT_TRUE(hive.GetValue("Qorvel.Application\\CLSID", "").has_value());
}

}  // namespace
