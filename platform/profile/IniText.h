#pragma once
// The text of a settings (INI) file: look-ups and edits that leave every other line as it was.
// Sections and keys match without regard to ASCII case; values are read without the blanks
// around them. The first section and the first key of a name win. A line ends with CR LF, LF or
// a lone CR, in any mix.
#include <optional>
#include <string>
#include <string_view>

namespace platform::profile {

class IniText {
public:
    IniText() = default;
    explicit IniText(std::string text) : text_(std::move(text)) {}

    // The value of key in section, or nothing when the section or the key is missing.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;

    // Sets key in section to value: replaces the key's line, or adds the key after the section's
    // last entry, or adds the section at the end of the text. New lines end like the text's
    // first line (a line feed when it has none).
    void Set(std::string_view section, std::string_view key, std::string_view value);

    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// Leading digits of text as an integer with its sign (blanks before it skipped); 0 when there
// is no digit; values beyond the range of int are held at its limits.
int ParseProfileInt(std::string_view text);

}  // namespace platform::profile
