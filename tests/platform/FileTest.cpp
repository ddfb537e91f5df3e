#include "platform/doc/File.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <filesystem>

namespace {

TEST(File, CreateTruncatesAndReadsBack) {
    qvtest::TempDir dir;
    dir.Write("a.tmp", "old content that is longer");
    platform::File f;
    ASSERT_TRUE(f.Open(dir / "a.tmp", platform::File::ModeWrite | platform::File::ModeCreate));
    ASSERT_TRUE(f.Write(std::string_view("new")));
    f.Close();
    EXPECT_EQ(dir.Read("a.tmp"), "new");

    ASSERT_TRUE(f.Open(dir / "a.tmp", platform::File::ModeRead));
    std::array<std::uint8_t, 8> buf{};
    EXPECT_EQ(f.Read(buf), 3u);
    EXPECT_EQ(f.Length(), 3);
}

TEST(File, DoesNotFollowASymbolicLinkWhenCreating) {
    qvtest::TempDir dir;
    dir.Write("target", "keep me");
    std::filesystem::create_symlink(dir / "target", dir / "link.tmp");
    platform::File f;
    EXPECT_FALSE(f.Open(dir / "link.tmp", platform::File::ModeWrite | platform::File::ModeCreate));
    EXPECT_EQ(f.LastError(), ELOOP);
    EXPECT_EQ(dir.Read("target"), "keep me");
}

TEST(File, JoinPathPutsOneSeparatorBetween) {
    EXPECT_EQ(platform::JoinPath("/srv/qorvel", "Command.tmp"), "/srv/qorvel/Command.tmp");
    EXPECT_EQ(platform::JoinPath("/srv/qorvel/", "Command.tmp"), "/srv/qorvel/Command.tmp");
    EXPECT_EQ(platform::JoinPath("", "Command.tmp"), "Command.tmp");
}

}  // namespace
