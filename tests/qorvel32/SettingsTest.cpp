// This module's settings in "Qorvel.ini": read when the library is loaded, with its own keys and
// rules, and written one setting at a time.
#include "Qorvel32/CFileClass.h"
#include "Qorvel32/CQorvel32App.h"
#include "platform/profile/Profile.h"
#include "tests/settings/ScopedEnv.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

using qorvel32::theApp;
using qorvel32::theDoc;
namespace fs = std::filesystem;

// The settings file lives in a temporary folder chosen through QORVEL_CONFIG_DIR.
class Qorvel32Settings : public ::testing::Test {
protected:
    void SetUp() override {
        // Leftovers of an earlier read must not decide anything.
        theDoc.m_port = 7;
        theDoc.m_dataLocation = 3;
        theDoc.m_cardSocket = 2;
        theDoc.m_uartType = 4;
        theDoc.m_moreComPorts = 9;
        theDoc.m_programPath = "stale";
        // Silent mode off, so any box a read raises would reach the recorder.
        theApp.SetSilentMode(0);
    }
    // The unwritable-folder test raises m_nResult to 3; resetting it keeps later tests from
    // starting with that count.
    void TearDown() override { theApp.m_nResult = 0; }

    // Returns nullopt when the file is absent, which a test can tell apart from an empty file.
    std::optional<std::string> Ini() const {
        if (!fs::exists(config / "Qorvel.ini")) return std::nullopt;
        return config.Read("Qorvel.ini");
    }

    qvtest::TempDir config;
    // Declared after config, so config already exists when its path is read here.
    qvtest::ScopedEnv env{"QORVEL_CONFIG_DIR", config.Path().string()};
    qvtest::TempDir cwd{true};
    qvtest::MessageRecorder recorder;
};

struct ReadCase {
    const char* name;
    const char* ini;  // nullptr: no file
    int port, location, socket, uart;
    std::uint32_t more;
    const char* after;  // nullptr: the file is left as it was
};

// Port 8 is kept and 9 is replaced by 1; 99 is rewritten to 1 except for Port; other out-of-range
// values fall back to the start values and leave the file as it was.
TEST_F(Qorvel32Settings, KeysRangesAndWhatIsWrittenBack) {
    const ReadCase cases[] = {
        {"no file: created without a port", nullptr, 1, 1, 1, 1, 0,
         "[Qorvel]\nProgram-Path=\nDataLocation=1\nCardSocket=1\nUartType=1\n"},
        {"every key in range",
         "[Qorvel]\nProgram-Path=/p\nDataLocation=2\nCardSocket=2\nUartType=0\nMoreComPorts=1\n[CommPort]\nPort=8\n",
         8, 2, 2, 0, 1, nullptr},
        {"port 9 stays in the file, the port is 1",
         "[Qorvel]\nProgram-Path=/p\nDataLocation=1\nCardSocket=1\nUartType=1\n[CommPort]\nPort=9\n", 1, 1, 1, 1, 0,
         nullptr},
        {"port 0 and a missing key are no reason to detect",
         "[Qorvel]\nProgram-Path=/p\nDataLocation=1\nCardSocket=1\nUartType=1\n[CommPort]\nPort=0\n", 1, 1, 1, 1, 0,
         nullptr},
        {"out of range but not 99: start values, nothing written",
         "[Qorvel]\nProgram-Path=/p\nDataLocation=0\nCardSocket=3\nUartType=5\n[CommPort]\nPort=-1\n", 1, 1, 1, 1, 0,
         nullptr},
        {"99 counts as missing",
         "[Qorvel]\nProgram-Path=/p\nDataLocation=99\nCardSocket=99\nUartType=99\n[CommPort]\nPort=99\n", 1, 1, 1, 1,
         0, "[Qorvel]\nProgram-Path=/p\nDataLocation=1\nCardSocket=1\nUartType=1\n[CommPort]\nPort=99\n"},
        {"the whole MoreComPorts value is kept",
         "[Qorvel]\nProgram-Path=/p\nDataLocation=1\nCardSocket=1\nUartType=1\nMoreComPorts=-1\n", 1, 1, 1, 1,
         0xFFFFFFFFu, nullptr},
        {"257 stays 257", "[Qorvel]\nProgram-Path=/p\nDataLocation=1\nCardSocket=1\nUartType=1\nMoreComPorts=257\n",
         1, 1, 1, 1, 257, nullptr},
    };
    // SetUp runs again for each case because TEST_F calls it only once, and every read must start
    // from the stale values.
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(config / "Qorvel.ini");
        if (c.ini) config.Write("Qorvel.ini", c.ini);
        SetUp();
        theApp.ReadSettings();
        EXPECT_EQ(theDoc.m_port, c.port);
        EXPECT_EQ(theDoc.m_dataLocation, c.location);
        EXPECT_EQ(theDoc.m_cardSocket, c.socket);
        EXPECT_EQ(theDoc.m_uartType, c.uart);
        EXPECT_EQ(theDoc.m_moreComPorts, c.more);
        // With no after text, the file must be byte for byte the one written before the read.
        EXPECT_EQ(Ini(), std::string(c.after ? c.after : c.ini));
        EXPECT_TRUE(recorder.Boxes().empty());
    }
}

// The first read writes an empty Program-Path; the second read takes the current folder and writes
// it back, which the "NA" fallback would reveal if it were missing.
TEST_F(Qorvel32Settings, TheProgramPathIsEmptyAtFirstAndTheFolderOfTheSecondLoad) {
    theApp.ReadSettings();
    EXPECT_EQ(theDoc.m_programPath, "");
    theApp.ReadSettings();
    EXPECT_EQ(theDoc.m_programPath, fs::current_path().string());
    EXPECT_EQ(platform::profile::GetPrivateProfileString("Qorvel", "Program-Path", "NA", "Qorvel.ini"),
              fs::current_path().string());
}

TEST_F(Qorvel32Settings, EachCodeWritesItsKey) {
    theDoc.m_port = 6;
    theDoc.m_dataLocation = 3;
    theDoc.m_cardSocket = 2;
    theDoc.m_uartType = 0;
    theDoc.m_programPath = "/opt/aed";
    theDoc.m_moreComPorts = 0xFFFFFFFFu;
    // Codes 3, 4, 7, 9, 11 and 0 write DataLocation, CardSocket, UartType, Program-Path,
    // MoreComPorts and Port, and the keys appear in the order written.
    for (int code : {3, 4, 7, 9, 11, 0}) theApp.WriteSetting(code);
    // 0xFFFFFFFF is written as the signed value -1.
    EXPECT_EQ(Ini(), "[Qorvel]\nDataLocation=3\nCardSocket=2\nUartType=0\nProgram-Path=/opt/aed\nMoreComPorts=-1\n"
                     "[CommPort]\nPort=6\n");
    theDoc.m_port = 2;
    theApp.WriteSetting(42);  // any other code writes the port
    EXPECT_EQ(platform::profile::GetPrivateProfileInt("CommPort", "Port", 0, "Qorvel.ini"), 2);
}

TEST_F(Qorvel32Settings, AtLoadInAFolderThatCannotBeWrittenNobodyIsTold) {
    // A folder below a plain file can be neither made nor written, whoever runs the test.
    config.Write("file", "");
    qvtest::ScopedEnv unwritable("QORVEL_CONFIG_DIR", (config / "file" / "qorvel").string());
    theApp.SetSilentMode(1);  // as from the library's load until the first call
    theApp.m_pErrLog = nullptr;
    theApp.m_nResult = 0;
    // Load runs in silent mode, so the failed save shows no box and the port still takes its start
    // value of 1.
    ASSERT_TRUE(theApp.InitInstance());
    EXPECT_TRUE(recorder.Boxes().empty());
    EXPECT_EQ(theDoc.m_port, 1);
    EXPECT_EQ(theApp.m_nResult, 3) << "each unsaved key raised the result, which the first call resets";

    // Once a call runs with the dialog, the same failure is shown.
    theApp.SetSilentMode(0);
    // The same folder still cannot be written, so this single write now shows Error Code 14.
    theApp.WriteSetting(3);
    EXPECT_EQ(recorder.Texts(),
              std::vector<std::string>{"Error Code 14\n\nUnable to save one or all of\nthe settings in the ini file."});
}

}  // namespace
