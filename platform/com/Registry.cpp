#include "platform/com/Registry.h"

#include "platform/doc/ReplacementFile.h"
#include "platform/profile/UserConfigFolder.h"
#include "platform/time/Clock.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform::registry {
namespace {

std::string Fold(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string TrimSlashes(std::string_view key) {
    while (!key.empty() && key.front() == '\\') key.remove_prefix(1);
    while (!key.empty() && key.back() == '\\') key.remove_suffix(1);
    return std::string(key);
}

std::string Quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') { out += "\\n"; continue; }
        out += c;
    }
    return out + "\"";
}

// Reads a quoted text starting at pos (at the opening quote); advances pos past its end.
std::optional<std::string> Unquote(std::string_view line, std::size_t& pos) {
    if (pos >= line.size() || line[pos] != '"') return std::nullopt;
    std::string out;
    for (++pos; pos < line.size(); ++pos) {
        char c = line[pos];
        if (c == '"') { ++pos; return out; }
        if (c == '\\' && pos + 1 < line.size()) {
            c = line[++pos];
            out += c == 'n' ? '\n' : c;
            continue;
        }
        out += c;
    }
    return std::nullopt;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A line without the blanks (and the CR of a CR LF line end) around it.
std::string_view TrimBlanks(std::string_view line) {
    constexpr std::string_view kBlanks = " \t\r";
    const auto first = line.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return line.substr(first, line.find_last_not_of(kBlanks) - first + 1);
}

struct ValueLineParts {
    std::pair<std::string, std::string> entry;  // name, value
    std::size_t end = 0;                        // where the value's closing quote ends
};

// The name and value of a value line: "@" (the default value) or a quoted name, "=", a quoted
// value; what follows the value is a note, passed over. Nothing when the line gives no value.
std::optional<ValueLineParts> ValueLine(std::string_view line) {
    std::size_t pos = 0;
    std::string name;
    if (!line.empty() && line[0] == '@') {
        pos = 1;
    } else if (auto quoted = Unquote(line, pos)) {
        name = std::move(*quoted);
    } else {
        return std::nullopt;
    }
    if (pos >= line.size() || line[pos] != '=') return std::nullopt;
    ++pos;
    auto value = Unquote(line, pos);
    if (!value) return std::nullopt;
    return ValueLineParts{{std::move(name), std::move(*value)}, pos};
}

// A value as a save writes it, without the line's indent and note.
std::string ValueText(const std::pair<std::string, std::string>& entry) {
    return (entry.first.empty() ? std::string("@") : Quote(entry.first)) + '=' + Quote(entry.second);
}

std::string Environment(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

void Report(std::error_code* error, int code) {
    if (error) *error = std::error_code(code, std::generic_category());
}

// A descriptor closed when it goes out of scope; closing a lock's descriptor releases the lock.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

// The whole text of a file; nothing, with the reason in error, when it cannot be read. An
// absent file reads as empty.
std::optional<std::string> ReadText(const std::filesystem::path& file, int& error) {
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        if (errno == ENOENT) return std::string();
        error = errno;
        return std::nullopt;
    }
    std::string text;
    char chunk[4096];
    for (;;) {
        ssize_t n = ::read(fd.Get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno;  // EISDIR for a folder in the file's place
            return std::nullopt;
        }
        if (n == 0) return text;
        text.append(chunk, static_cast<std::size_t>(n));
    }
}

// Another edit holds the lock for a moment: it is asked for again at this interval.
constexpr auto kLockRetry = std::chrono::milliseconds(20);

// Takes the lock within the wait; false with errno set (EWOULDBLOCK: still held at the end).
bool TakeLock(int fd, std::chrono::milliseconds wait) {
    auto& clock = time::SystemClock();
    const auto deadline = clock.Now() + wait;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return false;
        const auto now = clock.Now();
        if (now >= deadline) return false;
        clock.SleepUntil(std::min(deadline, now + kLockRetry));
    }
}

class EditErrors final : public std::error_category {
public:
    const char* name() const noexcept override { return "registry edit"; }
    std::string message(int code) const override {
        switch (static_cast<EditError>(code)) {
        case EditError::LockHeld: return "another program holds its lock";
        case EditError::SymbolicLink: return "it is a symbolic link, which is not replaced";
        case EditError::NotRegistrations: return "it holds lines that are neither registrations nor comments";
        case EditError::NoHomeFolder:
            return "there is no user registrations file, since no home folder is known (neither HOME nor the "
                   "password database names one)";
        }
        return "unknown error";
    }
};

// Whether an edit may replace the file whose hive was loaded: as with the settings file, a
// symbolic link is not replaced, and a file without write permission is not written whoever we
// run as; nor is a file whose lines were not all understood.
bool MayReplace(const std::filesystem::path& file, const Hive& hive, std::error_code* error) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;  // a new file
        Report(error, errno);
        return false;
    }
    if (S_ISLNK(st.st_mode)) {
        if (error) *error = EditError::SymbolicLink;
        return false;
    }
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(file.c_str(), W_OK) != 0) {
        Report(error, EACCES);
        return false;
    }
    if (hive.UnreadLine() != 0) {
        if (error) *error = EditError::NotRegistrations;
        return false;
    }
    return true;
}

}  // namespace

const std::error_category& EditErrorCategory() {
    static const EditErrors category;
    return category;
}

std::filesystem::path LockFile(const std::filesystem::path& file) { return file.string() + ".lock"; }

std::string FailureReason(const std::filesystem::path& file, const std::error_code& error) {
    if (error == EditError::LockHeld) return "another program holds its lock " + LockFile(file).string();
    return error.message();
}

std::string FailureDescription(const std::filesystem::path& file, const std::error_code& error) {
    if (file.empty()) return ": " + FailureReason(file, error);
    return " in " + file.string() + ": " + FailureReason(file, error);
}

std::filesystem::path RegistryFile(Scope scope) {
    const char* file = scope == Scope::User ? "user.reg" : "machine.reg";
    if (auto dir = Environment("QORVEL_REGISTRY_DIR"); !dir.empty()) return std::filesystem::path(dir) / file;
    if (scope == Scope::Machine) return std::filesystem::path("/etc/qorvel") / file;
    // Without a home there is no user's file: never one in whatever folder is current.
    const auto folder = profile::UserConfigFolder();
    return folder.empty() ? std::filesystem::path() : folder / file;
}

std::optional<Hive> Hive::Load(const std::filesystem::path& file, std::error_code* error) {
    int readError = 0;
    auto text = ReadText(file, readError);
    if (!text) {
        Report(error, readError);
        return std::nullopt;
    }
    Hive hive;
    // An editor may have put a byte-order mark in front of the first line.
    if (text->starts_with(kByteOrderMark)) {
        text->erase(0, kByteOrderMark.size());
        hive.byteOrderMark_ = true;
    }
    std::istringstream in(std::move(*text));
    std::string read;
    std::string current;
    int number = 0;
    while (std::getline(in, read)) {
        ++number;
        Line& kept = hive.lines_.emplace_back();
        kept.text = read;
        const std::string_view line = TrimBlanks(kept.text);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[' && line.back() == ']') {
            current = TrimSlashes(line.substr(1, line.size() - 2));
            hive.CreateKey(current);
            kept.kind = Line::Kind::Key;
            kept.key = Fold(current);
            continue;
        }
        // A line that gives no value, or one before any key, may mean to its writer what it
        // does not mean here (after "[B] ; note" a value of B is read as one of the key before):
        // it is noted, so that no edit builds on this reading.
        auto value = ValueLine(line);
        if (!value || current.empty()) {
            if (hive.unreadLine_ == 0) hive.unreadLine_ = number;
            continue;
        }
        hive.SetValue(current, value->entry.first, value->entry.second);
        kept.kind = Line::Kind::Value;
        kept.key = Fold(current);
        kept.name = Fold(value->entry.first);
        kept.valueFrom = static_cast<std::size_t>(line.data() - kept.text.data());
        kept.valueTo = kept.valueFrom + value->end;
        kept.entry = std::move(value->entry);
    }
    return hive;
}

// The lines read stay in their order, as they were, but for the registrations the hive no longer
// holds as read:
// - a value's line goes when the value is gone, its note with it; when the value changed, the
//   line that counts (the last of the value's lines) takes the new value after its indent and
//   keeps its note;
// - a key's line goes when the key is gone, and with it one blank line right before it (a new
//   key's lines come after one);
// - a new value of a key that has a line goes after that key's last value (or its line) in the
//   last place the key opens;
// - any other key comes at the end, after a blank line: its line and values, where it has
//   values or no key below it says that it exists.
// Comments and blank lines stay, also among the lines of a key that went.
std::string Hive::Text() const {
    std::map<std::pair<std::string, std::string>, std::size_t> counting;  // folded key, name -> line
    std::map<std::string, std::size_t> newValuesAfter;                    // folded key -> line
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.kind == Line::Kind::Other || !keys_.contains(line.key)) continue;
        if (line.kind == Line::Kind::Value) counting[{line.key, line.name}] = i;
        newValuesAfter[line.key] = i;
    }
    const auto newValues = [&](const std::string& folded) {
        std::string out;
        for (const auto& [name, entry] : keys_.at(folded).values)
            if (!counting.contains({folded, name})) out += ValueText(entry) + '\n';
        return out;
    };

    std::string text = byteOrderMark_ ? std::string(kByteOrderMark) : std::string();
    if (lines_.empty()) text += "; Qorvel class registrations\n";
    std::vector<const std::string*> blanks;  // blank lines not yet written
    const auto writeBlanks = [&] {
        for (const std::string* blank : blanks) text += *blank + '\n';
        blanks.clear();
    };
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        std::optional<std::string> out;
        switch (line.kind) {
        case Line::Kind::Other:
            if (TrimBlanks(line.text).empty()) {
                blanks.push_back(&line.text);
                continue;
            }
            out = line.text;
            break;
        case Line::Kind::Key:
            if (keys_.contains(line.key)) out = line.text;
            else if (!blanks.empty()) blanks.pop_back();
            break;
        case Line::Kind::Value:
            if (auto key = keys_.find(line.key); key != keys_.end()) {
                if (auto value = key->second.values.find(line.name); value != key->second.values.end()) {
                    if (counting.at({line.key, line.name}) != i || value->second == line.entry) out = line.text;
                    else
                        out = line.text.substr(0, line.valueFrom) + ValueText(value->second) +
                              line.text.substr(line.valueTo);
                }
            }
            break;
        }
        if (out) {
            writeBlanks();
            text += *out + '\n';
        }
        if (line.kind != Line::Kind::Other) {
            if (auto at = newValuesAfter.find(line.key); at != newValuesAfter.end() && at->second == i) {
                writeBlanks();
                text += newValues(line.key);
            }
        }
    }
    writeBlanks();
    for (const auto& [folded, key] : keys_) {
        if (newValuesAfter.contains(folded) || (key.values.empty() && HasSubKeys(folded))) continue;
        text += "\n[" + key.path + "]\n" + newValues(folded);
    }
    return text;
}

bool Hive::Save(const std::filesystem::path& file, std::error_code* error) const {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::string text = Text();
    mode_t mode = 0644;
    if (struct stat st {}; ::stat(file.c_str(), &st) == 0) mode = st.st_mode & 07777;
    ReplacementFile replacement(file);
    if (!replacement.Valid() || !replacement.WriteAll(text, mode) || !replacement.CommitAs(file)) {
        Report(error, errno);
        return false;
    }
    return true;
}

void Hive::CreateKey(std::string_view key) {
    std::string path = TrimSlashes(key);
    // Every key on the way exists too.
    for (std::size_t pos = 0; pos != std::string::npos;) {
        pos = path.find('\\', pos + 1);
        std::string part = path.substr(0, pos);
        auto [it, inserted] = keys_.try_emplace(Fold(part));
        if (inserted) it->second.path = part;
    }
}

void Hive::SetValue(std::string_view key, std::string_view name, std::string_view value) {
    CreateKey(key);
    keys_[Fold(TrimSlashes(key))].values[Fold(name)] = {std::string(name), std::string(value)};
}

std::optional<std::string> Hive::GetValue(std::string_view key, std::string_view name) const {
    auto it = keys_.find(Fold(TrimSlashes(key)));
    if (it == keys_.end()) return std::nullopt;
    auto value = it->second.values.find(Fold(name));
    if (value == it->second.values.end()) return std::nullopt;
    return value->second.second;
}

bool Hive::KeyExists(std::string_view key) const { return keys_.contains(Fold(TrimSlashes(key))); }

bool Hive::HasSubKeys(std::string_view key) const {
    std::string prefix = Fold(TrimSlashes(key)) + "\\";
    auto it = keys_.lower_bound(prefix);
    return it != keys_.end() && it->first.starts_with(prefix);
}

void Hive::DeleteKey(std::string_view key) {
    std::string folded = Fold(TrimSlashes(key));
    std::string prefix = folded + "\\";
    for (auto it = keys_.begin(); it != keys_.end();) {
        if (it->first == folded || it->first.starts_with(prefix)) it = keys_.erase(it);
        else ++it;
    }
}

void Hive::DeleteValue(std::string_view key, std::string_view name) {
    auto it = keys_.find(Fold(TrimSlashes(key)));
    if (it != keys_.end()) it->second.values.erase(Fold(name));
}

bool Edit(Scope scope, const std::function<void(Hive&)>& change, std::error_code* error,
          std::chrono::milliseconds lockWait) {
    const auto file = RegistryFile(scope);
    // Nothing to write needs no lock: the file is only ever replaced whole, so this unlocked
    // read sees one writer's complete result.
    auto before = Hive::Load(file, error);
    if (!before) return false;
    Hive after = *before;
    change(after);
    if (after == *before) return true;
    if (file.empty()) {
        if (error) *error = EditError::NoHomeFolder;
        return false;
    }
    if (!MayReplace(file, *before, error)) return false;

    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const auto lockPath = LockFile(file);
    Descriptor lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (lock.Get() < 0) {
        Report(error, errno);
        return false;
    }
    // Without the lock another writer's edit could be lost: then the edit fails. A holder that
    // does not let go must not hold this program for ever.
    if (!TakeLock(lock.Get(), lockWait)) {
        if (errno == EWOULDBLOCK) {
            if (error) *error = EditError::LockHeld;
        } else {
            Report(error, errno);
        }
        return false;
    }
    auto hive = Hive::Load(file, error);
    if (!hive || !MayReplace(file, *hive, error)) return false;
    change(*hive);
    return hive->Save(file, error);
}

std::optional<std::string> QueryClassesRoot(std::string_view key, std::string_view name, std::error_code* error) {
    for (Scope scope : {Scope::User, Scope::Machine}) {
        auto hive = Hive::Load(RegistryFile(scope), error);
        if (!hive) return std::nullopt;
        if (auto value = hive->GetValue(key, name)) return value;
    }
    return std::nullopt;
}

}  // namespace platform::registry
