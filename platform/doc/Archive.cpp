/*
 * Writes texts and reads lines through a 4096-byte buffer that Fill refills; begin_ and end_ mark
 * the unread bytes.
 */
#include "platform/doc/Archive.h"

namespace platform {

bool Archive::WriteString(std::string_view text) {
    if (!IsStoring() || !file_.Write(text)) {
        failed_ = true;
        return false;
    }
    return true;
}

bool Archive::Fill() {
    if (eof_ || failed_) return false;
    std::size_t n = file_.Read(buffer_);
    if (n == 0) {
        eof_ = true;
        // A read of no bytes is the end of the file unless the file reports an error.
        if (file_.LastError() != 0) failed_ = true;
        return false;
    }
    begin_ = 0;
    end_ = n;
    return true;
}

std::optional<std::string> Archive::ReadString(std::size_t maxChars) {
    truncated_ = false;
    if (!IsLoading()) {
        failed_ = true;
        return std::nullopt;
    }
    std::string line;
    bool any = false;
    for (;;) {
        if (begin_ == end_ && !Fill()) break;
        any = true;
        const char c = static_cast<char>(buffer_[begin_++]);
        if (c == '\n') break;
        // With maxChars 3 and "abc\r\n", "abc\r" is kept, the \r is dropped below, and the line is
        // not truncated.
        if (line.size() < maxChars + 1) line.push_back(c);  // one more for a "\r" before "\n"
        else truncated_ = true;
    }
    // Nothing is returned only when no byte was read; an empty line gives an empty string.
    if (!any) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > maxChars) {
        line.resize(maxChars);
        truncated_ = true;
    }
    return line;
}

}  // namespace platform
