/*
 * Implements the profile calls over IniText. A read opens the file, reads it whole and looks the
 * key up. A write reads the current text, edits it with IniText::Set and puts the result in place
 * through a ReplacementFile. One mutex orders all of these within the process.
 */
#include "platform/profile/Profile.h"

#include "platform/doc/File.h"
#include "platform/doc/ReplacementFile.h"
#include "platform/profile/IniText.h"
#include "platform/profile/SettingsDirectory.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::profile {

namespace {

// Reads and rewrites of one process do not interleave (a read-modify-write must not lose
// another thread's key).
std::mutex& ProfileMutex() {
    // A single mutex covers every file; it does not order calls from other processes.
    static std::mutex mutex;
    return mutex;
}

// The whole file, or nothing when it cannot be opened; errno tells why.
std::optional<std::string> ReadWhole(File& file) {
    std::string text;
    std::array<std::uint8_t, 4096> chunk{};
    for (;;) {
        // Reads 4096-byte chunks until a read gives nothing; LastError then tells an error apart
        // from the end of the file.
        std::size_t n = file.Read(chunk);
        if (n == 0) break;
        text.append(reinterpret_cast<const char*>(chunk.data()), n);
    }
    if (file.LastError() != 0) {
        errno = file.LastError();
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> Find(std::string_view section, std::string_view key,
                                std::string_view file) {
    std::lock_guard lock(ProfileMutex());
    File f;
    // A file that cannot be opened reads as missing, so the caller's fallback is used.
    if (!f.Open(ProfilePath(file), File::ModeRead)) return std::nullopt;
    std::optional<std::string> text = ReadWhole(f);
    if (!text) return std::nullopt;
    return IniText(std::move(*text)).Find(section, key);
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

std::filesystem::path ProfilePath(std::string_view file) {
    std::filesystem::path name(file);
    // "a.ini" lies in the settings directory, while "cfg/a.ini" or "/etc/a.ini" is used as given.
    if (name.has_parent_path()) return name;
    return JoinPath(SettingsDirectory(), file);
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view fallback, std::string_view file) {
    std::optional<std::string> value = Find(section, key, file);
    return value ? *value : std::string(fallback);
}

int GetPrivateProfileInt(std::string_view section, std::string_view key, int fallback,
                         std::string_view file) {
    std::optional<std::string> value = Find(section, key, file);
    return value ? ParseProfileInt(*value) : fallback;
}

bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, std::string_view file) {
    // A line break would let the value add lines of its own to the file.
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) || key.empty()) {
        // An empty key is refused too, since it would write a line starting with "=".
        errno = EINVAL;
        return false;
    }
    // The lock is held from the read to the rename, so writes from two threads to one file both
    // survive.
    std::lock_guard lock(ProfileMutex());
    const std::filesystem::path path = ProfilePath(file);
    if (path.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) {
            errno = ec.value();
            return false;
        }
    }

    // The text stays empty when the file does not exist yet, so Set adds the section.
    std::string text;
    // A new file gets read and write for its owner only.
    mode_t mode = S_IRUSR | S_IWUSR;
    File current;
    if (current.Open(path, File::ModeRead)) {
        struct stat st{};
        // lstat inspects the name itself, not the target of a link.
        if (::lstat(path.c_str(), &st) != 0) return false;
        // A file without any write permission is read-only for us too, whoever we run as.
        if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0) {
            errno = EACCES;
            return false;
        }
        // The replacement keeps the old file's permission bits, set-id and sticky bits included.
        mode = st.st_mode & 07777;
        std::optional<std::string> old = ReadWhole(current);
        if (!old) return false;
        text = std::move(*old);
        current.Close();
    } else if (current.LastError() != ENOENT) {
        errno = current.LastError();  // ELOOP for a symbolic link
        return false;
    }

    IniText ini(std::move(text));
    ini.Set(section, key, value);

    ReplacementFile replacement(path);
    // Each failure returns before the rename with errno set, so the old file stays as it was.
    if (!replacement.Valid()) return false;
    if (!replacement.WriteAll(ini.Text(), mode)) return false;
    return replacement.CommitAs(path);
}

}  // namespace platform::profile
