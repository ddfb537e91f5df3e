#pragma once
// Text serialisation over an open file: a storing archive writes texts as they are, a loading
// archive reads lines. The archive remembers a failed read or write for its owner to check.
#include "platform/doc/File.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Archive {
public:
    enum Mode { Load, Store };

    Archive(File& file, Mode mode) : file_(file), mode_(mode) {}
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool IsStoring() const { return mode_ == Store; }
    bool IsLoading() const { return mode_ == Load; }

    // Writes the text unchanged; false (and Failed) when the write failed.
    bool WriteString(std::string_view text);

    // The next line without its line end ("\n" or "\r\n"), or nothing at the end of the file.
    // A line longer than maxChars keeps its first maxChars characters; the rest is skipped and
    // LastLineTruncated tells so.
    std::optional<std::string> ReadString(std::size_t maxChars);
    bool LastLineTruncated() const { return truncated_; }

    // A read or a write failed (the end of the file is no failure).
    bool Failed() const { return failed_; }

private:
    bool Fill();

    File& file_;
    Mode mode_;
    std::array<std::uint8_t, 4096> buffer_{};
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    bool failed_ = false;
    bool truncated_ = false;
};

}  // namespace platform
