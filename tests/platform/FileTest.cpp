#include "platform/doc/File.h"
#include "tests/support/Fifo.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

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

using platform::File;

// A file a user named is reached through its symbolic links, for reading and for writing; our own
// files still are not.
TEST(File, ANamedFileIsReachedThroughItsLinks) {
    qvtest::TempDir dir;
    dir.Write("target.txt", "old");
    std::filesystem::create_symlink(dir / "target.txt", dir / "link.txt");
    File f;
    ASSERT_TRUE(f.Open(dir / "link.txt", File::ModeWrite | File::ModeCreate | File::ModeNamed)) << f.ErrorText();
    ASSERT_TRUE(f.Write(std::string_view("new")));
    EXPECT_TRUE(f.Close());
    EXPECT_EQ(dir.Read("target.txt"), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.txt"));

    ASSERT_TRUE(f.Open(dir / "link.txt", File::ModeRead | File::ModeNamed));
    std::array<std::uint8_t, 8> buf{};
    EXPECT_EQ(f.Read(buf), 3u);
    EXPECT_FALSE(f.Open(dir / "link.txt", File::ModeRead));
    EXPECT_EQ(f.LastError(), ELOOP);
}

// Only a regular file is opened, and nothing waits: a FIFO, a device or a directory is refused at
// once, whether it is named directly or through a link, and says what it is. A file a user named
// for writing may be a character device.
TEST(File, WhatIsNoFileIsRefusedAtOnce) {
    qvtest::TempDir dir;
    qvtest::Fifo fifo(dir / "fifo");
    std::filesystem::create_directory(dir / "folder");
    std::filesystem::create_symlink(dir / "fifo", dir / "to-fifo");
    const unsigned named = File::ModeNamed;
    const unsigned read = File::ModeRead, write = File::ModeWrite | File::ModeCreate;
    struct Case {
        std::filesystem::path path;
        unsigned mode;
        const char* refusal;  // null: opened
    };
    const std::string kFifo = "Is a named pipe (FIFO), not a file", kDevice = "Is a device, not a file";
    const Case cases[] = {
        {dir / "fifo", read | named, kFifo.c_str()},
        {dir / "fifo", write | named, kFifo.c_str()},
        {dir / "to-fifo", read | named, kFifo.c_str()},
        {dir / "fifo", read, kFifo.c_str()},
        {dir / "fifo", write, kFifo.c_str()},
        {dir / "folder", read | named, "Is a directory"},
        {dir / "folder", write | named, "Is a directory"},
        {"/dev/zero", read | named, kDevice.c_str()},
        {"/dev/null", read | named, kDevice.c_str()},
        {"/dev/null", File::ModeReadWrite | named, kDevice.c_str()},
        {"/dev/null", write, kDevice.c_str()},
        {"/dev/null", write | named, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string() + " mode " + std::to_string(c.mode));
        if (!std::filesystem::exists(c.path)) continue;
        const auto kind = File::RefusedKind(c.path, c.mode);
        EXPECT_EQ(kind, c.refusal ? std::optional<std::string>(c.refusal) : std::nullopt);
        File f;
        bool opened = false;
        EXPECT_TRUE(fifo.EndsWithoutAPeer([&] { opened = f.Open(c.path, c.mode); })) << "the open waited";
        EXPECT_EQ(opened, c.refusal == nullptr);
        if (c.refusal) {
            EXPECT_EQ(f.ErrorText(), c.refusal);
            EXPECT_NE(f.LastError(), 0);
        }
    }
    // What does not exist is no refusal: opening says why it failed.
    EXPECT_FALSE(File::RefusedKind(dir / "missing.txt", read | named).has_value());
    File f;
    EXPECT_FALSE(f.Open(dir / "missing.txt", read | named));
    EXPECT_EQ(f.ErrorText(), "No such file or directory");
}

// A write that does not fit (a full disk; /dev/full stands in) fails and says why.
TEST(File, AWriteThatDoesNotFitFails) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    File f;
    ASSERT_TRUE(f.Open("/dev/full", File::ModeWrite | File::ModeCreate | File::ModeNamed)) << f.ErrorText();
    EXPECT_FALSE(f.Write(std::string_view("05")));
    EXPECT_EQ(f.LastError(), ENOSPC);
    EXPECT_EQ(f.ErrorText(), "No space left on device");
    EXPECT_TRUE(f.Close());
}

TEST(File, JoinPathPutsOneSeparatorBetween) {
    EXPECT_EQ(platform::JoinPath("/srv/qorvel", "Command.tmp"), "/srv/qorvel/Command.tmp");
    EXPECT_EQ(platform::JoinPath("/srv/qorvel/", "Command.tmp"), "/srv/qorvel/Command.tmp");
    EXPECT_EQ(platform::JoinPath("", "Command.tmp"), "Command.tmp");
}

}  // namespace
