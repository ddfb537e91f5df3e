/*
 * Parses a registration script into a tree of KeyNode entries and applies it to the registrations
 * of one scope. The parser reads one token at a time, with one token of push-back, and substitutes
 * %NAME% placeholders in every word and quoted text. Body builds the nested keys recursively.
 * Register and Unregister then walk the tree depth-first, turning each node's mode into creations
 * or deletions. The whole script is parsed before any edit starts, so a syntax error leaves the
 * registrations untouched.
 */
#include "platform/com/Registrar.h"

#include <cctype>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace platform::com {
namespace {

struct Value {
    std::string name;
    std::string text;
};

struct KeyNode {
    // defaultValue is the text after "Name =", and values collects the val lines inside the key's
    // braces.
    enum class Mode { Normal, NoRemove, ForceRemove, Delete } mode = Mode::Normal;
    std::string name;
    std::optional<std::string> defaultValue;
    std::vector<Value> values;
    std::vector<KeyNode> keys;
};

class Parser {
public:
    Parser(std::string_view text, const std::map<std::string, std::string>& replacements)
        : text_(text), replacements_(replacements) {}

    // The keys below the classes root; nullopt on a syntax error.
    std::optional<std::vector<KeyNode>> Parse() {
        std::vector<KeyNode> all;
        while (true) {
            auto root = Next();
            // Running out of tokens ends the script, but error_ separates an unterminated quote or
            // GUID from a clean end. An empty script yields an empty list.
            if (!root) return error_ ? std::nullopt : std::optional(all);
            // Several root blocks may follow one another, and their keys are concatenated in
            // order.
            if (!IsWord(*root, "HKCR") && !IsWord(*root, "HKEY_CLASSES_ROOT")) return std::nullopt;
            if (!Expect("{")) return std::nullopt;
            auto keys = Body(nullptr);
            if (!keys) return std::nullopt;
            all.insert(all.end(), keys->begin(), keys->end());
        }
    }

private:
    struct Token {
        std::string text;
        bool quoted = false;
    };

    static bool IsWord(const Token& t, std::string_view word) {
        // A quoted token never matches a keyword, so a quoted 'NoRemove' is an ordinary key name.
        if (t.quoted || t.text.size() != word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(t.text[i])) !=
                std::tolower(static_cast<unsigned char>(word[i])))
                return false;
        return true;
    }

    std::optional<Token> Next() {
        if (pushedBack_) return std::exchange(pushedBack_, std::nullopt);
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
        if (pos_ >= text_.size()) return std::nullopt;
        char c = text_[pos_];
        // A braced GUID is one word; a brace followed by white space opens or closes a body.
        if (c == '{' && pos_ + 1 < text_.size() && !std::isspace(static_cast<unsigned char>(text_[pos_ + 1])) &&
            text_[pos_ + 1] != '}') {
            auto close = text_.find('}', pos_);
            if (close == std::string_view::npos) { error_ = true; return std::nullopt; }
            std::size_t start = pos_;
            pos_ = close + 1;
            return Token{Replace(std::string(text_.substr(start, pos_ - start)))};
        }
        if (c == '{' || c == '}' || c == '=') {
            ++pos_;
            return Token{std::string(1, c)};
        }
        if (c == '\'') {
            std::string out;
            for (++pos_; pos_ < text_.size(); ++pos_) {
                if (text_[pos_] == '\'') {
                    // A doubled quote inside quoted text stands for one quote: 'it''s' gives it's.
                    if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') { out += '\''; ++pos_; continue; }
                    ++pos_;
                    return Token{Replace(out), true};
                }
                out += text_[pos_];
            }
            // Without this flag, an unterminated quote would look like a clean end of the script.
            error_ = true;
            return std::nullopt;
        }
        std::size_t start = pos_;
        // A bare word stops at any of = ' { } as well as white space, so a=b gives three tokens.
        while (pos_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[pos_])) &&
               text_[pos_] != '=' && text_[pos_] != '\'' && text_[pos_] != '{' && text_[pos_] != '}')
            ++pos_;
        return Token{Replace(std::string(text_.substr(start, pos_ - start)))};
    }

    bool Expect(std::string_view punct) {
        auto t = Next();
        return t && !t->quoted && t->text == punct;
    }

    // With CLSID mapped to {X}, "a%CLSID%b" becomes "a{X}b" and "%%" becomes "%". An unknown name
    // such as "%FOO%" stays as written, and a '%' with no closing '%' is copied as is.
    std::string Replace(const std::string& in) const {
        std::string out;
        for (std::size_t i = 0; i < in.size(); ++i) {
            if (in[i] != '%') { out += in[i]; continue; }
            auto end = in.find('%', i + 1);
            if (end == std::string::npos) { out += in.substr(i); break; }
            std::string name = in.substr(i + 1, end - i - 1);
            if (name.empty()) out += '%';
            else if (auto it = replacements_.find(name); it != replacements_.end()) out += it->second;
            else out += in.substr(i, end - i + 1);
            // This skips to the closing '%'; the loop's ++i then moves past it.
            i = end;
        }
        return out;
    }

    // "= s 'text'" after a name; the type letter is s (text) or d (number, kept as its text).
    std::optional<std::string> Assignment() {
        auto type = Next();
        // The value token is kept as written, quoted or not, so a d value keeps its digits as
        // text.
        if (!type || !(IsWord(*type, "s") || IsWord(*type, "d"))) return std::nullopt;
        auto value = Next();
        if (!value) return std::nullopt;
        return value->text;
    }

    // Entries up to the closing brace. parent is null at the root (no values allowed there).
    std::optional<std::vector<KeyNode>> Body(KeyNode* parent) {
        std::vector<KeyNode> keys;
        while (true) {
            auto t = Next();
            if (!t) return std::nullopt;
            if (!t->quoted && t->text == "}") return keys;
            if (IsWord(*t, "val")) {
                auto name = Next();
                // The root level has no key to hold a value, so a val line there fails the parse.
                if (!parent || !name || !Expect("=")) return std::nullopt;
                auto value = Assignment();
                if (!value) return std::nullopt;
                parent->values.push_back({name->text, *value});
                continue;
            }
            KeyNode key;
            // A modifier word takes one more token as the key's name; a key without a modifier
            // uses t itself.
            if (IsWord(*t, "NoRemove")) key.mode = KeyNode::Mode::NoRemove;
            else if (IsWord(*t, "ForceRemove")) key.mode = KeyNode::Mode::ForceRemove;
            else if (IsWord(*t, "Delete")) key.mode = KeyNode::Mode::Delete;
            if (key.mode != KeyNode::Mode::Normal) {
                t = Next();
                if (!t) return std::nullopt;
            }
            key.name = t->text;
            // After the name comes an optional "= s 'text'" and then an optional body.
            auto after = Next();
            if (after && !after->quoted && after->text == "=") {
                key.defaultValue = Assignment();
                if (!key.defaultValue) return std::nullopt;
                after = Next();
            }
            if (after && !after->quoted && after->text == "{") {
                auto children = Body(&key);
                if (!children) return std::nullopt;
                key.keys = std::move(*children);
            } else {
                // Any other token is the start of the next entry or the closing brace, so it is
                // handed back. At end of input this is empty, and the next read makes Body fail.
                pushedBack_ = after;
            }
            keys.push_back(std::move(key));
        }
    }

    std::string_view text_;
    const std::map<std::string, std::string>& replacements_;
    std::size_t pos_ = 0;
    std::optional<Token> pushedBack_;
    bool error_ = false;
};

// A Delete key only removes itself and its subtree, and its children are not visited. ForceRemove
// drops the old subtree first, so stale values and subkeys go before the key is made again. The
// default value is stored under the empty name.
void Register(registry::Hive& hive, const KeyNode& key, const std::string& parent) {
    std::string path = parent.empty() ? key.name : parent + "\\" + key.name;
    if (key.mode == KeyNode::Mode::Delete) {
        hive.DeleteKey(path);
        return;
    }
    if (key.mode == KeyNode::Mode::ForceRemove) hive.DeleteKey(path);
    hive.CreateKey(path);
    if (key.defaultValue) hive.SetValue(path, "", *key.defaultValue);
    for (const auto& value : key.values) hive.SetValue(path, value.name, value.text);
    for (const auto& child : key.keys) Register(hive, child, path);
}

// Delete entries are skipped on removal. Normal and ForceRemove keys are removed with their whole
// subtree. A NoRemove key stays along with its default value; only its listed values go, and its
// children are visited. For example, "NoRemove CLSID { ForceRemove {G} }" removes CLSID\{G} but
// keeps CLSID.
void Unregister(registry::Hive& hive, const KeyNode& key, const std::string& parent) {
    std::string path = parent.empty() ? key.name : parent + "\\" + key.name;
    if (key.mode == KeyNode::Mode::Delete) return;
    if (key.mode != KeyNode::Mode::NoRemove) {
        hive.DeleteKey(path);
        return;
    }
    for (const auto& value : key.values) hive.DeleteValue(path, value.name);
    for (const auto& child : key.keys) Unregister(hive, child, path);
}

}  // namespace

HRESULT ApplyRegistrationScript(std::string_view script,
                                const std::map<std::string, std::string>& replacements,
                                bool registering, registry::Scope scope, std::error_code* error) {
    auto keys = Parser(script, replacements).Parse();
    if (!keys) return E_INVALIDARG;
    // Edit may run this lambda twice: once on a copy to learn whether anything changes, then again
    // on the file reloaded under the lock. It only reads keys, so it can be repeated.
    bool saved = registry::Edit(scope, [&](registry::Hive& hive) {
        for (const auto& key : *keys) {
            if (registering) Register(hive, key, "");
            else Unregister(hive, key, "");
        }
    }, error);
    // Every failure of Edit, including a held lock or a missing home folder, maps to
    // E_ACCESSDENIED, and error carries the reason.
    return saved ? S_OK : E_ACCESSDENIED;
}

}  // namespace platform::com
