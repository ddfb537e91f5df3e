#pragma once
// The class registrations: one plain-text file per scope, edited under a lock and replaced
// whole. Keys are paths below the classes root ("CLSID\{...}\InprocServer32"), matched without
// regard to case; every value is text; the name "" is the key's default value.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::registry {

enum class Scope { User, Machine };

// $QORVEL_REGISTRY_DIR/{user,machine}.reg when set; else the user's file lies in the user's
// configuration folder and the machine's in /etc/qorvel.
std::filesystem::path RegistryFile(Scope scope);

class Hive {
public:
    // The entries of a file; an absent or unreadable file gives an empty hive.
    static Hive Load(const std::filesystem::path& file);
    // Writes the hive to its file (through a new file renamed over the old one).
    bool Save(const std::filesystem::path& file) const;

    void SetValue(std::string_view key, std::string_view name, std::string_view value);
    std::optional<std::string> GetValue(std::string_view key, std::string_view name) const;
    void CreateKey(std::string_view key);
    bool KeyExists(std::string_view key) const;
    bool HasSubKeys(std::string_view key) const;
    // Removes the key with all keys below it.
    void DeleteKey(std::string_view key);
    void DeleteValue(std::string_view key, std::string_view name);
    bool Empty() const { return keys_.empty(); }

private:
    struct Key {
        std::string path;                                               // as first written
        std::map<std::string, std::pair<std::string, std::string>> values;  // folded name -> name, value
    };
    std::map<std::string, Key> keys_;  // folded path -> key
};

// Loads the scope's hive, applies the change and saves it, holding the scope's lock throughout.
bool Edit(Scope scope, const std::function<void(Hive&)>& change);

// A value of the classes root: the user's registration wins over the machine's.
std::optional<std::string> QueryClassesRoot(std::string_view key, std::string_view name = "");

}  // namespace platform::registry
