#pragma once
// An exclusive flock on a file, held by a child process as another program would hold it,
// until it is released or destroyed.
#include <filesystem>
#include <sys/types.h>

namespace qvtest {

class HeldLock {
public:
    // Returns once the child holds the lock (Held() says whether it could).
    explicit HeldLock(const std::filesystem::path& file);
    ~HeldLock();
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

    bool Held() const { return held_; }
    // The child lets go and ends.
    void Release();

private:
    pid_t pid_ = -1;
    int release_ = -1;  // closing it tells the child to end
    bool held_ = false;
};

}  // namespace qvtest
