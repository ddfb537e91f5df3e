#pragma once
// A file opened for one exchange: RAII over a descriptor, opened without following a
// symbolic link in the last path component, so that nobody can redirect what we write.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace platform {

class File {
public:
    enum Mode : unsigned {
        ModeRead = 0x1,
        ModeWrite = 0x2,
        ModeReadWrite = ModeRead | ModeWrite,
        ModeCreate = 0x4,  // create when missing, truncate when present ("wb")
    };

    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Opens the file; on failure returns false and LastError() holds errno.
    bool Open(const std::filesystem::path& path, unsigned mode);
    bool IsOpen() const { return fd_ >= 0; }
    void Close();

    // Reads up to bytes.size() bytes; returns the count read (0 at the end or on error).
    std::size_t Read(std::span<std::uint8_t> bytes);
    // Writes all bytes; false when the write failed or was short.
    bool Write(std::span<const std::uint8_t> bytes);
    bool Write(std::string_view text);
    bool Flush();
    std::int64_t Length() const;
    bool SeekToBegin();

    int LastError() const { return error_; }

private:
    int fd_ = -1;
    int error_ = 0;
};

// dir joined with name by one separator (an empty dir gives name alone).
std::filesystem::path JoinPath(const std::filesystem::path& dir, std::string_view name);

}  // namespace platform
