// The advisory lock on a file: one holder at a time, taking it never changes the file, and it is
// never taken through a symbolic link.
#include "platform/doc/FileLock.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace {

TEST(FileLock, OneHolderAtATimeAndTheFileAsItWas) {
    qvtest::TempDir dir;
    dir.Write("log.txt", "what the holder wrote");
    platform::FileLock first, second;
    ASSERT_TRUE(first.TryLock(dir / "log.txt"));
    EXPECT_FALSE(second.TryLock(dir / "log.txt"));
    EXPECT_EQ(second.LastError(), EWOULDBLOCK);
    EXPECT_FALSE(second.IsHeld());
    EXPECT_EQ(dir.Read("log.txt"), "what the holder wrote");
    first.Release();
    EXPECT_TRUE(second.TryLock(dir / "log.txt"));
}

TEST(FileLock, AMissingFileIsCreatedAndALinkIsNotFollowed) {
    qvtest::TempDir dir;
    platform::FileLock lock;
    ASSERT_TRUE(lock.TryLock(dir / "new.txt"));
    EXPECT_TRUE(std::filesystem::exists(dir / "new.txt"));
    lock.Release();

    std::filesystem::create_symlink(dir / "elsewhere.txt", dir / "link.txt");
    EXPECT_FALSE(lock.TryLock(dir / "link.txt"));
    EXPECT_EQ(lock.LastError(), ELOOP);
    EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere.txt"));
}

}  // namespace
