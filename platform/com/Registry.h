#pragma once
// The class registrations: one plain-text file per scope, edited under a lock and replaced
// whole. Keys are paths below the classes root ("CLSID\{...}\InprocServer32"), matched without
// regard to case; every value is text; the name "" is the key's default value.
// A file that exists but cannot be read is an error, never an empty set of registrations: an
// edit of it would otherwise save the empty set over every registration it holds. An edit keeps
// the lines it does not change as they stood (comments, blank lines, a note after a value); for
// the same reason it leaves alone a file with lines it cannot read, which it could not place,
// and, as the settings file is, one that is a symbolic link or has no write permission.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace platform::registry {

enum class Scope { User, Machine };

// $QORVEL_REGISTRY_DIR/{user,machine}.reg when set; else the user's file lies in the user's
// configuration folder (profile::UserConfigFolder; no file when there is none) and the
// machine's in /etc/qorvel.
std::filesystem::path RegistryFile(Scope scope);

class Hive {
public:
    // The entries of a file; an absent file gives an empty hive. A file that cannot be read
    // gives nothing, and error (when given) tells why. Blanks around a line and a byte-order
    // mark in front of the first are ignored, and so is text after a value (a note). Lines that give no
    // key or value and are neither blank nor a comment, and values before any key, are passed
    // over (UnreadLine names the first).
    static std::optional<Hive> Load(const std::filesystem::path& file, std::error_code* error = nullptr);
    // Writes the hive to its file through a new file of its own renamed over the old one, which
    // keeps the old file's permissions; false, with error (when given) telling why, when that
    // failed. The lines of the file the hive was loaded from stay where they stood, as they
    // were: only the lines of values and keys that changed are rewritten, removed or added (see
    // Text).
    bool Save(const std::filesystem::path& file, std::error_code* error = nullptr) const;
    // The number of the first line Load passed over, 0 when it read every line.
    int UnreadLine() const { return unreadLine_; }

    void SetValue(std::string_view key, std::string_view name, std::string_view value);
    std::optional<std::string> GetValue(std::string_view key, std::string_view name) const;
    void CreateKey(std::string_view key);
    bool KeyExists(std::string_view key) const;
    bool HasSubKeys(std::string_view key) const;
    // Removes the key with all keys below it.
    void DeleteKey(std::string_view key);
    void DeleteValue(std::string_view key, std::string_view name);
    bool Empty() const { return keys_.empty(); }

    // The same registrations. How a key's path is written is not compared: keys match without
    // regard to case, and a save keeps a key's line as it was written.
    bool operator==(const Hive& other) const { return keys_ == other.keys_; }

private:
    struct Key {
        std::string path;                                               // as first written
        std::map<std::string, std::pair<std::string, std::string>> values;  // folded name -> name, value
        bool operator==(const Key& other) const { return values == other.values; }
    };
    // A line of the file the hive was loaded from.
    struct Line {
        enum class Kind { Other, Key, Value } kind = Kind::Other;  // Other: blank, a comment, or unread
        std::string text;                           // as read, without its line end
        std::string key;                            // folded: the key a Key line opens, a Value line's key
        std::string name;                           // a Value line's folded name
        std::pair<std::string, std::string> entry;  // a Value line's name and value as read
        std::size_t valueFrom = 0, valueTo = 0;     // where its name=value stands in text
    };
    // The text a save writes.
    std::string Text() const;

    std::map<std::string, Key> keys_;  // folded path -> key
    std::vector<Line> lines_;
    bool byteOrderMark_ = false;
    int unreadLine_ = 0;
};

// How long an edit waits for the lock that another program's edit holds: an edit holds it for
// one read and one write of the file, so a lock held longer belongs to a program that hangs.
inline constexpr std::chrono::milliseconds kEditLockWait{5000};

// Why an edit failed when the system's error does not say it.
enum class EditError {
    LockHeld = 1,      // another program held the lock for the whole wait
    SymbolicLink,      // the file is a symbolic link, which replacing it would turn into a file
    NotRegistrations,  // the file holds lines that are neither registrations nor comments (see Load)
    NoHomeFolder,      // the user has no file: no home folder is known to hold it
};
const std::error_category& EditErrorCategory();
inline std::error_code make_error_code(EditError e) { return {static_cast<int>(e), EditErrorCategory()}; }

// The lock file beside a scope's file.
std::filesystem::path LockFile(const std::filesystem::path& file);
// The reason of a failed edit of file as a user reads it; for a held lock it names the lock file.
std::string FailureReason(const std::filesystem::path& file, const std::error_code& error);
// The end of a message that a program could not edit a scope's file (RegistryFile): " in
// <file>: <reason>", or where the scope has no file, ": " and the reason (what is missing).
std::string FailureDescription(const std::filesystem::path& file, const std::error_code& error);

// Loads the scope's hive, applies the change and saves it, holding the scope's lock throughout.
// A change that leaves the hive as it is writes nothing and needs no lock (so removing what a
// read-only scope does not hold succeeds); for that test change is also applied to a copy read
// beforehand: it must only edit the hive it is given. False, with error (when given) telling
// why, when there is no file (the user's, without a home folder), the file cannot be read, may
// not be replaced (a symbolic link, no write permission for anyone or for this user, lines that
// are neither registrations nor comments), the lock cannot be taken within lockWait or the file cannot be
// replaced; the file is then as it was.
bool Edit(Scope scope, const std::function<void(Hive&)>& change, std::error_code* error = nullptr,
          std::chrono::milliseconds lockWait = kEditLockWait);

// A value of the classes root: the user's registration wins over the machine's. Nothing, with
// error (when given) telling why, when a scope's file that is asked cannot be read.
std::optional<std::string> QueryClassesRoot(std::string_view key, std::string_view name = "",
                                            std::error_code* error = nullptr);

}  // namespace platform::registry

template <>
struct std::is_error_code_enum<platform::registry::EditError> : std::true_type {};
