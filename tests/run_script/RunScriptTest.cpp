// scripts/run.sh as a user runs it without a display, on the programs of this build: it ends with
// qorvel's own status, says when COM1 is its simulated AED, which keeps what a set stored for the
// next run, and leaves the user's registrations as they were.
#include "tests/support/AedsimProcess.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kExitSuccess = 0;
constexpr int kExitMessagesLogged = 3;

// What the script says when COM1 is its simulated AED.
constexpr const char* kSimulatedAed = "COM1 is a simulated AED";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Every file below folder with its bytes, by its path inside folder; nothing for a folder that
// is not there.
std::map<std::string, std::string> FilesBelow(const fs::path& folder) {
    std::map<std::string, std::string> files;
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string bytes;
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        files[fs::relative(entry.path(), folder).string()] = bytes;
    }
    return files;
}

class RunScript : public ::testing::Test {
protected:
    // The script with the arguments, in the work folder, for a user whose home is home_ (the
    // user's registrations in home_/.config/qorvel); com1 is QORVEL_COM1 (empty: the script
    // starts its simulated AED); more adds to the environment or overrides it (an empty value
    // removes a variable).
    qvtest::ProcessResult Run(const std::vector<std::string>& args, const std::string& com1,
                              const std::map<std::string, std::string>& more = {}) {
        std::vector<std::string> argv{RUN_SCRIPT_PATH};
        argv.insert(argv.end(), args.begin(), args.end());
        std::map<std::string, std::string> env{{"QORVEL_BUILD_DIR", QORVEL_BUILD_DIR},
                                               {"HOME", home_.Path().string()},
                                               {"XDG_CONFIG_HOME", ""},
                                               {"QORVEL_REGISTRY_DIR", ""},
                                               {"QORVEL_CONFIG_DIR", config_.Path().string()},
                                               {"XDG_STATE_HOME", state_.Path().string()},
                                               {"QORVEL_COM1", com1},
                                               // Unpaced: the runs need not take the line's time.
                                               {"QORVEL_AEDSIM_OPTIONS", "--baud 0"},
                                               {"DISPLAY", ""},
                                               {"WAYLAND_DISPLAY", ""},
                                               {"QT_QPA_PLATFORM", ""}};
        for (const auto& [name, value] : more) env[name] = value;
        return qvtest::RunProcess(argv, env, work_.Path().string());
    }
    // The parameter file with the value of its maximum shocks set to value.
    void WriteWithMaxShocks(const std::string& from, const std::string& to, const std::string& value) const {
        std::string text = work_.Read(from);
        const std::string key = "\t#max shocks\r\n";
        const std::size_t at = text.find(key);
        ASSERT_NE(at, std::string::npos) << text;
        const std::size_t start = text.rfind('\n', at) + 1;  // npos + 1: the first line
        text.replace(start, at - start, value);
        work_.Write(to, text);
    }
    // The simulator's terminal is nothing the user needs to see.
    static void ExpectNoTerminalPath(const qvtest::ProcessResult& run) {
        EXPECT_EQ(run.output.find("/dev/pts/"), std::string::npos) << run.output;
        EXPECT_EQ(run.errors.find("/dev/pts/"), std::string::npos) << run.errors;
    }
    // One line of standard error says that COM1 is the simulated AED and how a real one is
    // used instead; it is the first line, written before qorvel started.
    static void ExpectSaysSimulated(const qvtest::ProcessResult& run) {
        const auto lines = Lines(run.errors);
        ASSERT_FALSE(lines.empty()) << run.errors;
        EXPECT_NE(lines.front().find(kSimulatedAed), std::string::npos) << run.errors;
        EXPECT_NE(lines.front().find("QORVEL_COM1=/dev/ttyUSB0 "), std::string::npos) << run.errors;
        EXPECT_EQ(run.errors.find(kSimulatedAed, lines.front().size()), std::string::npos) << run.errors;
    }

    qvtest::TempDir home_;
    qvtest::TempDir config_;
    qvtest::TempDir state_;
    qvtest::TempDir work_;
};

// With an AED on COM1 the script's status is qorvel's: 0 after a clean get, 3 after a set that
// the AED did not take.
TEST_F(RunScript, EndsWithQorvelsStatusOnARealAed) {
    const std::string link = (work_ / "aed").string();
    qvtest::AedsimProcess aed(AEDSIM_PATH, link, {"--baud", "0", "--current-generation", "--ignore-sets"});
    ASSERT_TRUE(aed.Ready());

    const auto get = Run({"1 aed.txt 1"}, link);
    EXPECT_EQ(get.status, kExitSuccess) << get.output << get.errors;
    EXPECT_EQ(work_.Read("CmdErrLog.txt"), "");
    ExpectNoTerminalPath(get);
    EXPECT_EQ(get.errors.find(kSimulatedAed), std::string::npos) << get.errors;

    WriteWithMaxShocks("aed.txt", "edited.txt", "5");
    const auto set = Run({"2 edited.txt 1"}, link);
    EXPECT_EQ(set.status, kExitMessagesLogged) << set.output << set.errors;
    EXPECT_NE(work_.Read("CmdErrLog.txt").find("Wrong parameters returned from AED."), std::string::npos)
        << work_.Read("CmdErrLog.txt");
    // The script started no simulated AED of its own.
    EXPECT_FALSE(std::filesystem::exists(state_ / "qorvel/simulated-aed.bin"));
}

// The script's simulated AED: a set, then a get in a later run shows what the set stored; once
// its record file is gone, the next run starts from the AED's own record again.
TEST_F(RunScript, TheSimulatedAedKeepsWhatASetStored) {
    const auto get = Run({"1 aed.txt 1"}, "");
    ASSERT_EQ(get.status, kExitSuccess) << get.output << get.errors;
    ExpectNoTerminalPath(get);
    ExpectSaysSimulated(get);

    WriteWithMaxShocks("aed.txt", "edited.txt", "5");
    const auto set = Run({"2 edited.txt 1"}, "");
    ASSERT_EQ(set.status, kExitSuccess) << set.output << set.errors << work_.Read("CmdErrLog.txt");
    const auto record = state_ / "qorvel/simulated-aed.bin";
    ASSERT_TRUE(std::filesystem::exists(record));
    EXPECT_EQ(std::filesystem::file_size(record), 128u);

    const auto again = Run({"1 again.txt 1"}, "");
    ASSERT_EQ(again.status, kExitSuccess) << again.output << again.errors;
    EXPECT_EQ(work_.Read("again.txt"), work_.Read("edited.txt"));

    std::filesystem::remove(record);
    const auto afresh = Run({"1 afresh.txt 1"}, "");
    ASSERT_EQ(afresh.status, kExitSuccess) << afresh.output << afresh.errors;
    EXPECT_EQ(work_.Read("afresh.txt"), work_.Read("aed.txt"));
}

// Without a command line qorvel says that it has no display to show its window on: the line
// about the simulated AED comes before that.
TEST_F(RunScript, SaysItIsTheSimulatedAedBeforeQorvelStarts) {
    const auto run = Run({}, "");
    EXPECT_EQ(run.status, kExitSuccess) << run.output << run.errors;
    ExpectSaysSimulated(run);
    EXPECT_NE(run.errors.find("no display"), std::string::npos) << run.errors;
}

// A run on a build of its own registers that build's module for the run only: the user's
// registrations, wherever they lie and whatever they hold, stay byte for byte as they were, with
// nothing added beside them, and the run still finds its module.
TEST_F(RunScript, LeavesTheUsersRegistrationsAsTheyWere) {
    // Another build's registration, as qvregsvr wrote it there.
    std::string otherBuild;
    {
        qvtest::TempDir scratch;
        const std::string build = QORVEL_BUILD_DIR;
        const auto made = qvtest::RunProcess({build + "/qvregsvr", "-s", build + "/libQorvel10.so"},
                                             {{"QORVEL_REGISTRY_DIR", scratch.Path().string()}});
        ASSERT_EQ(made.status, 0) << made.errors;
        otherBuild = scratch.Read("user.reg");
        const std::size_t at = otherBuild.find(build + "/libQorvel10.so");
        ASSERT_NE(at, std::string::npos) << otherBuild;
        otherBuild.replace(at, build.size(), "/home/someone/other-clone/build");
    }
    struct Case {
        const char* name;
        bool inRegistryDir;  // QORVEL_REGISTRY_DIR names their folder; else ~/.config/qorvel
        bool withFile;       // user.reg is there, holding the other build's registration
    };
    for (const Case& c : {Case{"another build's in ~/.config/qorvel", false, true},
                          Case{"none at all", false, false},
                          Case{"another build's in QORVEL_REGISTRY_DIR", true, true}}) {
        SCOPED_TRACE(c.name);
        qvtest::TempDir registryDir;
        const fs::path folder = c.inRegistryDir ? registryDir.Path() : home_ / ".config/qorvel";
        fs::remove_all(home_ / ".config");
        if (c.withFile) {
            fs::create_directories(folder);
            std::ofstream(folder / "user.reg", std::ios::binary) << otherBuild;
        }
        const auto configBefore = FilesBelow(home_ / ".config");
        const auto registryDirBefore = FilesBelow(registryDir.Path());
        std::map<std::string, std::string> more;
        if (c.inRegistryDir) more["QORVEL_REGISTRY_DIR"] = registryDir.Path().string();

        const auto run = Run({"1 aed.txt 1"}, "", more);
        EXPECT_EQ(run.status, kExitSuccess) << run.output << run.errors;
        EXPECT_EQ(FilesBelow(home_ / ".config"), configBefore);
        EXPECT_EQ(FilesBelow(registryDir.Path()), registryDirBefore);
    }
}

}  // namespace
