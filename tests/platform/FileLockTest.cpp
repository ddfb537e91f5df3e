// The advisory lock on a file: one holder at a time (another program, or this process once),
// taking it never changes the file, and it is never taken through a symbolic link.
#include "platform/doc/FileLock.h"
#include "tests/support/Fifo.h"
#include "tests/support/HeldLock.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

namespace {

TEST(FileLock, OneHolderAtATimeAndTheFileAsItWas) {
    qvtest::TempDir dir;
    dir.Write("log.txt", "what the holder wrote");
    platform::FileLock lock;
    {
        qvtest::HeldLock other(dir / "log.txt");
        ASSERT_TRUE(other.Held());
        EXPECT_FALSE(lock.TryLock(dir / "log.txt"));
        EXPECT_EQ(lock.LastError(), EWOULDBLOCK);
        EXPECT_FALSE(lock.IsHeld());
        EXPECT_EQ(dir.Read("log.txt"), "what the holder wrote");
    }
    EXPECT_TRUE(lock.TryLock(dir / "log.txt"));
    EXPECT_EQ(dir.Read("log.txt"), "what the holder wrote");
}

// A process holds a file's lock once: a second lock of this process on the file, under any of
// its names, is refused at once, however long it would wait, since the holder on the same
// thread could not let go meanwhile. Once let go, the lock is free for this process again.
TEST(FileLock, ALockThisProcessHoldsIsNotWaitedFor) {
    using namespace std::chrono_literals;
    qvtest::TempDir dir;
    platform::FileLock first, second;
    ASSERT_TRUE(first.TryLock(dir / "log.txt"));
    for (const auto& name : {dir / "log.txt", dir.Path() / "." / "log.txt"}) {
        SCOPED_TRACE(name.string());
        EXPECT_FALSE(second.Lock(name, 10s));
        EXPECT_EQ(second.LastError(), EDEADLK);
        EXPECT_FALSE(second.IsHeld());
    }
    EXPECT_TRUE(first.IsHeld());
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

// Lock waits for another program that lets go within the wait, and gives up on one that does
// not.
TEST(FileLock, LockWaitsForTheHolderBoundedly) {
    using namespace std::chrono_literals;
    qvtest::TempDir dir;
    const auto path = dir / "log.txt";
    auto holder = std::make_unique<qvtest::HeldLock>(path);
    ASSERT_TRUE(holder->Held());
    platform::FileLock waiter;
    EXPECT_FALSE(waiter.Lock(path, 100ms));
    EXPECT_EQ(waiter.LastError(), EWOULDBLOCK);
    EXPECT_FALSE(waiter.IsHeld());

    std::thread lettingGo([&holder] {
        std::this_thread::sleep_for(200ms);
        holder.reset();
    });
    EXPECT_TRUE(waiter.Lock(path, 60s)) << "the holder let go long before the wait was over";
    lettingGo.join();
    EXPECT_TRUE(waiter.IsHeld());
}

// A FIFO where the file should be is refused at once rather than waited on.
TEST(FileLock, AFifoInPlaceOfTheFileIsRefusedAtOnce) {
    qvtest::TempDir dir;
    qvtest::Fifo fifo(dir / "log.txt");
    platform::FileLock lock;
    bool locked = true;
    EXPECT_TRUE(fifo.EndsWithoutAPeer([&] { locked = lock.TryLock(fifo.Path()); })) << "the lock waited";
    EXPECT_FALSE(locked);
    EXPECT_FALSE(lock.IsHeld());
}

}  // namespace
