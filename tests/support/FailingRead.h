#pragma once
// A file whose reads fail partway, as a failing disk's or a dropped network share's would: its
// first bytes read as they are, then every read fails with EIO. It works in a test program
// linked with -Wl,--wrap=read, so that only the code linked into the program (ours) meets the
// failure; the system's and Qt's libraries read as ever.
#include <cstddef>
#include <filesystem>

namespace qvtest {

class FailingRead {
public:
    // Reads of the file at path (whatever name opens it) deliver its first `readable` bytes and
    // then fail, until the object goes.
    FailingRead(const std::filesystem::path& path, std::size_t readable);
    ~FailingRead();
    FailingRead(const FailingRead&) = delete;
    FailingRead& operator=(const FailingRead&) = delete;
};

}  // namespace qvtest
