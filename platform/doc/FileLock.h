#pragma once
// An advisory lock on a file (flock), held from a successful TryLock or Lock until the object
// goes: other programs that ask for the lock (our own runs, `flock(1)`) are refused while it is
// held; programs that do not ask are not stopped. Taking it neither truncates nor changes the file.
// A process holds a file's lock once: the files locked here are kept in one record for the
// process, and a second FileLock on one of them is refused at once instead of waiting for its
// own process (which, on the same thread, could not let go meanwhile).
#include <chrono>
#include <filesystem>

namespace platform {

class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Creates the file when missing (never through a symbolic link, and only a regular file:
    // a FIFO or device in its place is refused at once) and takes its exclusive lock without
    // waiting; false when the file cannot be opened or someone else holds the lock (LastError()
    // then holds errno: EWOULDBLOCK for a lock another process holds, EDEADLK for one this
    // process holds already).
    bool TryLock(const std::filesystem::path& path);
    // The same, waiting at most `wait` for another process to let go (the thread sleeps between
    // tries); EWOULDBLOCK when the holder kept it that long. A lock this process holds is not
    // waited for: EDEADLK at once.
    bool Lock(const std::filesystem::path& path, std::chrono::milliseconds wait);
    bool IsHeld() const { return fd_ >= 0; }
    void Release();

    int LastError() const { return error_; }

private:
    int fd_ = -1;
    int error_ = 0;
};

}  // namespace platform
