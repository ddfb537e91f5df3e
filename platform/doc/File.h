#pragma once
// A file opened for one exchange: RAII over a descriptor. Only a regular file is opened, and
// never in a way that blocks: a directory, FIFO, socket or device is refused. The module's own
// files are opened without following a symbolic link in the last path component, so that
// nobody can redirect what we write; a file a user named is reached through its links.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

class File {
public:
    enum Mode : unsigned {
        ModeRead = 0x1,
        ModeWrite = 0x2,
        ModeReadWrite = ModeRead | ModeWrite,
        ModeCreate = 0x4,  // create when missing, truncate when present ("wb")
        // A file a user named: a symbolic link is followed to what it names, and a file opened
        // only for writing may also be a character device, as for any program that writes
        // where it is told (/dev/null; /dev/full stands in for a full disk).
        ModeNamed = 0x8,
    };

    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Opens the file; on failure returns false and LastError() holds errno (EISDIR for a
    // directory, ENODEV for another kind of file the mode refuses).
    bool Open(const std::filesystem::path& path, unsigned mode);
    bool IsOpen() const { return fd_ >= 0; }
    // Closes the file; false (LastError() set) when the system reported an error of the writes
    // at the close. Closing a file that is not open is no failure.
    bool Close();

    // Reads up to bytes.size() bytes; returns the count read (0 at the end or on error).
    std::size_t Read(std::span<std::uint8_t> bytes);
    // Writes all bytes; false when the write failed or was short.
    bool Write(std::span<const std::uint8_t> bytes);
    bool Write(std::string_view text);
    // Hands what was written to the storage; false (LastError() set) when that failed.
    bool Flush();
    std::int64_t Length() const;
    bool SeekToBegin();

    int LastError() const { return error_; }
    // Why the last operation failed, for a message: the system's text of the error, or what the
    // path named when Open refused it for its kind.
    std::string ErrorText() const;

    // When the path names something Open with the mode refuses for its kind (a directory,
    // FIFO, socket or device), what it is, as ErrorText() would say it; nothing when it is a
    // file the mode opens or does not exist. Looks without opening anything.
    static std::optional<std::string> RefusedKind(const std::filesystem::path& path, unsigned mode);

private:
    int fd_ = -1;
    int error_ = 0;
    unsigned refusedType_ = 0;  // the file type bits of a kind Open refused, else 0
};

// dir joined with name by one separator (an empty dir gives name alone).
std::filesystem::path JoinPath(const std::filesystem::path& dir, std::string_view name);

}  // namespace platform
