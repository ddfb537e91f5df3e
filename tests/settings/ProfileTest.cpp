/*
 * Tests IniText, which holds INI text in memory, and the profile functions that read and write INI
 * files in the settings directory. Find matches section and key names without regard to case, uses
 * the first section of a given name and trims the value. Set changes one line, or adds a key or
 * section, and keeps every other byte and the text's line ends. The file tests run in a temporary
 * folder named by QORVEL_CONFIG_DIR. They cover defaults, integer parsing, keeping the file mode,
 * refusing symbolic links and values with line breaks, and the order in which SettingsDirectory
 * reads environment variables.
 */
#include "platform/profile/IniText.h"
#include "platform/profile/Profile.h"
#include "platform/profile/SettingsDirectory.h"
#include "tests/settings/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace {

using platform::profile::IniText;
namespace fs = std::filesystem;

// The sample holds a comment line, a padded key with a value that has an inner space, a blank
// line, and two sections whose names differ only in case and hold different Port values.
const std::string kSample =
    "; kept as it is\r\n"
    "[Qorvel]\r\n"
    "  Program-Path =  /srv/qorvel data  \r\n"
    "UartType=3\r\n"
    "\r\n"
    "[CommPort]\r\n"
    "Port=4\r\n"
    "[commport]\r\n"
    "Port=7\r\n";

// An expected value of std::nullopt means Find reports the key as absent.
struct FindCase {
    const char* section;
    const char* key;
    std::optional<std::string> expected;
};

// The second "[commport]" section, with Port=7, is never reached. A comment line is not a key,
// even when asked for by its full text.
TEST(IniText, FindMatchesWithoutCaseAndTrimsTheValue) {
    const FindCase cases[] = {
        {"Qorvel", "Program-Path", "/srv/qorvel data"},
        {"QORVEL", "program-path", "/srv/qorvel data"},
        {"qorvel", "UARTTYPE", "3"},
        {"CommPort", "Port", "4"},           // the first section of a name wins
        {"Qorvel", "Port", std::nullopt},    // keys belong to their section
        {"Qorvel", "DataLocation", std::nullopt},
        {"Missing", "Port", std::nullopt},
        {"Qorvel", "; kept as it is", std::nullopt},
    };
    IniText ini(kSample);
    for (const auto& c : cases) {
        EXPECT_EQ(ini.Find(c.section, c.key), c.expected) << c.section << "/" << c.key;
    }
}

// An empty value returns an empty string, not nullopt, so a caller can tell a blank entry from a
// missing one.
TEST(IniText, EmptyValueIsPresentNotMissing) {
    IniText ini("[Qorvel]\nProgram-Path=\n");
    EXPECT_EQ(ini.Find("Qorvel", "Program-Path"), std::string());
}

struct SetCase {
    const char* name;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

// A replaced line is rewritten as "Key=value" with the caller's spelling of the key, while the
// section header keeps its spelling. A new key goes after the section's last entry and before any
// blank line. A new section goes at the end of the text. When the text has no final line end, a
// new key gets a line end before it and none after, while a new section ends with one. Empty text
// uses "\n".
TEST(IniText, SetKeepsEveryOtherLine) {
    const SetCase cases[] = {
        {"empty text", "", "CommPort", "Port", "3", "[CommPort]\nPort=3\n"},
        {"replace in place, other lines byte for byte",
         "; note\r\n[qorvel]\r\nuarttype = 1 \r\nDataLocation=2\r\n",
         "Qorvel", "UartType", "4",
         "; note\r\n[qorvel]\r\nUartType=4\r\nDataLocation=2\r\n"},
        {"new key after the section's last entry, not after the blank line",
         "[Qorvel]\nA=1\n\n[CommPort]\nPort=2\n", "Qorvel", "B", "x",
         "[Qorvel]\nA=1\nB=x\n\n[CommPort]\nPort=2\n"},
        {"new key in an empty section", "[Qorvel]\r\n[CommPort]\r\n", "Qorvel", "B", "",
         "[Qorvel]\r\nB=\r\n[CommPort]\r\n"},
        {"new section at the end, line end of the file",
         "[Qorvel]\r\nA=1\r\n", "CommPort", "Port", "9",
         "[Qorvel]\r\nA=1\r\n[CommPort]\r\nPort=9\r\n"},
        {"text without a final line end, new section",
         "[Qorvel]\nA=1", "CommPort", "Port", "9", "[Qorvel]\nA=1\n[CommPort]\nPort=9\n"},
        {"text without a final line end, new key",
         "[Qorvel]\nA=1", "Qorvel", "B", "2", "[Qorvel]\nA=1\nB=2"},
        {"first of two sections of a name", "[A]\nk=1\n[a]\nk=2\n", "a", "K", "5",
         "[A]\nK=5\n[a]\nk=2\n"},
    };
    for (const auto& c : cases) {
        IniText ini(c.before);
        ini.Set(c.section, c.key, c.value);
        EXPECT_EQ(ini.Text(), c.after) << c.name;
    }
}

// Whatever ends the lines, the set key reads back, every other key keeps its value and every
// other line its bytes.
TEST(IniText, SetWorksWithEveryKindOfLineEnd) {
    // In every case here, an added line ends like the first line of the text. A line that already
    // ends in a lone CR keeps it. For example, in "mixed", B=2 follows "C=3\r" and takes the
    // "\r\n" of the first line.
    const SetCase cases[] = {
        {"LF", "[Qorvel]\nA=1\n[CommPort]\nPort=4\n", "Qorvel", "B", "2",
         "[Qorvel]\nA=1\nB=2\n[CommPort]\nPort=4\n"},
        {"CR LF", "[Qorvel]\r\nA=1\r\n[CommPort]\r\nPort=4\r\n", "Qorvel", "B", "2",
         "[Qorvel]\r\nA=1\r\nB=2\r\n[CommPort]\r\nPort=4\r\n"},
        {"CR", "[Qorvel]\rA=1\r[CommPort]\rPort=4\r", "Qorvel", "B", "2",
         "[Qorvel]\rA=1\rB=2\r[CommPort]\rPort=4\r"},
        {"CR, key replaced", "[Qorvel]\rA=1\rB=0\r", "Qorvel", "B", "2", "[Qorvel]\rA=1\rB=2\r"},
        {"CR, new section", "[Qorvel]\rA=1\r", "CommPort", "Port", "3", "[Qorvel]\rA=1\r[CommPort]\rPort=3\r"},
        {"CR, no final line end, new key", "[Qorvel]\rA=1", "Qorvel", "B", "2", "[Qorvel]\rA=1\rB=2"},
        {"CR, no final line end, new section", "[Qorvel]\rA=1", "CommPort", "Port", "3",
         "[Qorvel]\rA=1\r[CommPort]\rPort=3\r"},
        {"LF text ending in a lone CR", "[Qorvel]\nA=1\r", "Qorvel", "B", "2", "[Qorvel]\nA=1\rB=2\n"},
        {"CR LF text ending in a lone CR", "[Qorvel]\r\nA=1\r", "Qorvel", "B", "2",
         "[Qorvel]\r\nA=1\rB=2\r\n"},
        {"CR LF text ending in a lone CR, new section", "[Qorvel]\r\nA=1\r", "CommPort", "Port", "3",
         "[Qorvel]\r\nA=1\r[CommPort]\r\nPort=3\r\n"},
        {"mixed", "[Qorvel]\r\nA=1\nC=3\r[CommPort]\nPort=4", "Qorvel", "B", "2",
         "[Qorvel]\r\nA=1\nC=3\rB=2\r\n[CommPort]\nPort=4"},
        {"mixed, new key at the end", "[Qorvel]\r\nA=1\nC=3\r[CommPort]\nPort=4", "CommPort", "Speed", "9",
         "[Qorvel]\r\nA=1\nC=3\r[CommPort]\nPort=4\r\nSpeed=9"},
        {"CR before CR LF", "[Qorvel]\r\nA=1\r\r\n[CommPort]\r\n", "Qorvel", "B", "2",
         "[Qorvel]\r\nA=1\rB=2\r\n\r\n[CommPort]\r\n"},
    };
    // These keys cover both sections and every key the cases touch, so the checks below catch
    // changes to keys that were not set.
    const std::pair<const char*, const char*> keys[] = {
        {"Qorvel", "A"}, {"Qorvel", "B"}, {"Qorvel", "C"}, {"CommPort", "Port"}, {"CommPort", "Speed"}};
    for (const auto& c : cases) {
        // A separate copy parsed from the same text gives each key's value before Set.
        IniText before(c.before);
        IniText ini(c.before);
        ini.Set(c.section, c.key, c.value);
        EXPECT_EQ(ini.Text(), c.after) << c.name;
        for (auto [section, key] : keys) {
            // Only the key that was set must read back the new value; every other key must read as
            // it did before.
            const bool isSet = std::string_view(section) == c.section && std::string_view(key) == c.key;
            EXPECT_EQ(ini.Find(section, key), isSet ? std::optional<std::string>(c.value) : before.Find(section, key))
                << c.name << ": [" << section << "] " << key;
        }
    }
}

// The parser skips leading blanks, takes an optional sign, and reads digits until the first
// non-digit. So "0x10" gives 0, "42abc" gives 42, and text with no digits gives 0. Values beyond
// the int range are clamped to 2147483647 or -2147483648.
TEST(IniText, ParseProfileIntTakesLeadingDigitsWithTheSign) {
    const std::pair<const char*, int> cases[] = {
        {"9", 9},       {"-3", -3},     {"+7", 7},         {"  12", 12},  {"42abc", 42},
        {"abc", 0},     {"", 0},        {"-", 0},          {"0x10", 0},   {"257", 257},
        {"99999999999", 2147483647},    {"-99999999999", -2147483647 - 1},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(platform::profile::ParseProfileInt(text), expected) << text;
    }
}

// Members are built in declaration order, so dir exists before config reads its path.
class ProfileFile : public ::testing::Test {
protected:
    qvtest::TempDir dir;
    qvtest::ScopedEnv config{"QORVEL_CONFIG_DIR", dir.Path().string()};
};

TEST_F(ProfileFile, ReadsDefaultsWithoutAFile) {
    EXPECT_EQ(platform::profile::GetPrivateProfileString("Qorvel", "Program-Path", "NA", "Qorvel.ini"),
              "NA");
    EXPECT_EQ(platform::profile::GetPrivateProfileInt("CommPort", "Port", 99, "Qorvel.ini"), 99);
}

// A key that exists but holds no digits reads as 0 through the integer parser, not as the default
// 99.
TEST_F(ProfileFile, NonNumericValueReadsZeroNotTheDefault) {
    dir.Write("Qorvel.ini", "[CommPort]\nPort=COM3\n");
    EXPECT_EQ(platform::profile::GetPrivateProfileInt("CommPort", "Port", 99, "Qorvel.ini"), 0);
}

// The nested folder does not exist yet, so the write must create both levels. The two sections are
// appended in write order with "\n" line ends, and the read back ignores case.
TEST_F(ProfileFile, WriteCreatesFolderFileAndSectionThenReadsBack) {
    qvtest::ScopedEnv nested{"QORVEL_CONFIG_DIR", (dir.Path() / "a" / "b").string()};
    ASSERT_TRUE(platform::profile::WritePrivateProfileString("CommPort", "Port", "3", "Qorvel.ini"));
    ASSERT_TRUE(platform::profile::WritePrivateProfileString("Qorvel", "UartType", "2", "Qorvel.ini"));
    EXPECT_EQ(dir.Read("a/b/Qorvel.ini"), "[CommPort]\nPort=3\n[Qorvel]\nUartType=2\n");
    EXPECT_EQ(platform::profile::GetPrivateProfileInt("commport", "PORT", 99, "Qorvel.ini"), 3);
    // No replacement file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path() / "a" / "b"), fs::directory_iterator()), 1);
}

// The rewrite keeps the comment line, the other section and the CR LF line ends. It also keeps the
// owner read and write and group read mode.
TEST_F(ProfileFile, WriteKeepsOtherLinesAndTheFileMode) {
    dir.Write("Qorvel.ini", "# by hand\r\n[Qorvel]\r\nProgram-Path=/x\r\n[CommPort]\r\nPort=1\r\n");
    fs::permissions(dir / "Qorvel.ini", fs::perms::owner_read | fs::perms::owner_write |
                                            fs::perms::group_read);
    ASSERT_TRUE(platform::profile::WritePrivateProfileString("CommPort", "Port", "5", "Qorvel.ini"));
    EXPECT_EQ(dir.Read("Qorvel.ini"), "# by hand\r\n[Qorvel]\r\nProgram-Path=/x\r\n[CommPort]\r\nPort=5\r\n");
    EXPECT_EQ(fs::status(dir / "Qorvel.ini").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// The write fails with errno EACCES, and the file keeps its bytes.
TEST_F(ProfileFile, WriteFailsOnAReadOnlyFileAndLeavesIt) {
    dir.Write("Qorvel.ini", "[CommPort]\nPort=1\n");
    fs::permissions(dir / "Qorvel.ini", fs::perms::owner_read | fs::perms::group_read);
    EXPECT_FALSE(platform::profile::WritePrivateProfileString("CommPort", "Port", "5", "Qorvel.ini"));
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(dir.Read("Qorvel.ini"), "[CommPort]\nPort=1\n");
}

// Through a link, a read gives the default as if no file were there. A write fails with ELOOP,
// leaves the target's text unchanged and leaves the link in place.
TEST_F(ProfileFile, NeitherReadNorWriteFollowsASymbolicLink) {
    dir.Write("elsewhere.ini", "[CommPort]\nPort=6\n");
    fs::create_symlink(dir / "elsewhere.ini", dir / "Qorvel.ini");
    EXPECT_EQ(platform::profile::GetPrivateProfileInt("CommPort", "Port", 99, "Qorvel.ini"), 99);
    EXPECT_FALSE(platform::profile::WritePrivateProfileString("CommPort", "Port", "2", "Qorvel.ini"));
    EXPECT_EQ(errno, ELOOP);
    EXPECT_EQ(dir.Read("elsewhere.ini"), "[CommPort]\nPort=6\n");
    EXPECT_TRUE(fs::is_symlink(dir / "Qorvel.ini"));
}

// This value would add a CommPort section if written, so it is refused before any file is created.
TEST_F(ProfileFile, ValueWithALineBreakIsRefused) {
    EXPECT_FALSE(platform::profile::WritePrivateProfileString(
        "Qorvel", "Program-Path", "/tmp/x\n[CommPort]\nPort=8", "Qorvel.ini"));
    EXPECT_FALSE(fs::exists(dir / "Qorvel.ini"));
}

// A name with a folder goes to that path, and nothing is written in the settings folder.
TEST_F(ProfileFile, NameWithAFolderIsUsedAsGiven) {
    qvtest::TempDir other;
    const std::string path = (other / "Other.ini").string();
    ASSERT_TRUE(platform::profile::WritePrivateProfileString("S", "K", "v", path));
    EXPECT_EQ(other.Read("Other.ini"), "[S]\nK=v\n");
    EXPECT_FALSE(fs::exists(dir / "Other.ini"));
}

// QORVEL_CONFIG_DIR wins when it is non-empty. Next comes XDG_CONFIG_HOME plus "qorvel", used only
// when that path is absolute. Otherwise the folder is HOME plus ".config/qorvel". An empty
// QORVEL_CONFIG_DIR counts as unset.
TEST(SettingsDirectory, FollowsTheEnvironmentInOrder) {
    qvtest::ScopedEnv home{"HOME", "/home/tech"};
    {
        qvtest::ScopedEnv cfg{"QORVEL_CONFIG_DIR", "/etc/qv"};
        qvtest::ScopedEnv xdg{"XDG_CONFIG_HOME", "/xdg"};
        EXPECT_EQ(platform::profile::SettingsDirectory(), fs::path("/etc/qv"));
    }
    {
        qvtest::ScopedEnv cfg{"QORVEL_CONFIG_DIR", std::nullopt};
        qvtest::ScopedEnv xdg{"XDG_CONFIG_HOME", "/xdg"};
        EXPECT_EQ(platform::profile::SettingsDirectory(), fs::path("/xdg/qorvel"));
    }
    {
        qvtest::ScopedEnv cfg{"QORVEL_CONFIG_DIR", ""};
        qvtest::ScopedEnv xdg{"XDG_CONFIG_HOME", "relative"};
        EXPECT_EQ(platform::profile::SettingsDirectory(), fs::path("/home/tech/.config/qorvel"));
    }
}

}  // namespace
