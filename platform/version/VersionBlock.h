#pragma once
// Version blocks: every binary of the system carries one in its section ".qv_version" (made by
// the build), read back from the binary's file at run time.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::version {

// The file of the binary (program or library) that contains the given code or data address.
std::filesystem::path ModuleFileName(const void* addressInModule);

class VersionBlock {
public:
    // Reads the block from a binary's file; nullopt when the file has none or cannot be read.
    static std::optional<VersionBlock> ReadFrom(const std::filesystem::path& binary);
    // Parses the block's text form ("QVVB1" line, then "<path>=<value>" lines).
    static std::optional<VersionBlock> Parse(std::string_view text);

    std::size_t Size() const { return size_; }

    // The value stored under a path such as "\StringFileInfo\040904B0\ProductVersion" (text
    // without a terminator) or "\VarFileInfo\Translation" (pairs of 16-bit language id and
    // code page, little-endian); paths match without regard to case.
    std::optional<std::span<const std::uint8_t>> Query(std::string_view subBlock) const;

private:
    std::map<std::string, std::vector<std::uint8_t>> values_;
    std::size_t size_ = 0;
};

// The user's language for version look-ups without a translation table.
std::uint16_t UserDefaultLangId();

}  // namespace platform::version
