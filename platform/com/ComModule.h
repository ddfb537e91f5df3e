#pragma once
// A server module's counts: live objects and server locks (the framework's unload test), and
// the lock count that the module raises while one of its calls is in progress.
#include <atomic>

namespace platform::com {

class ComModule {
public:
    long Lock() { return ++locks_; }
    long Unlock() { return --locks_; }
    long GetLockCount() const { return locks_.load(); }

    void ObjectCreated() { ++objects_; }
    void ObjectDestroyed() { --objects_; }
    long ObjectCount() const { return objects_.load(); }

    // True when neither an object nor a lock of any kind keeps the module in use.
    bool CanUnload() const { return objects_.load() == 0 && locks_.load() == 0; }

private:
    std::atomic<long> locks_{0};
    std::atomic<long> objects_{0};
};

}  // namespace platform::com
