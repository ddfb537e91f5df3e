/*
 * Works on one string in place. SplitLines cuts the string into lines with their line ends, and
 * ParseLine sorts each line into a section header, an entry or anything else. Find and Set then
 * walk those lines in order. Set replaces one line's content or inserts at one offset, so every
 * other byte of the text stays as it was.
 */
#include "platform/profile/IniText.h"

#include <climits>
#include <cstddef>
#include <vector>

namespace platform::profile {

namespace {

constexpr std::string_view kBlanks = " \t\r\n\f\v";

std::string_view Trim(std::string_view s) {
    auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    auto last = s.find_last_not_of(kBlanks);
    return s.substr(first, last - first + 1);
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only ASCII letters fold; every other byte must match exactly.
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// One line of the text: where its content starts and ends and where its line end ends. A line
// ends with "\r\n", "\n" or a lone "\r" (files written with old Mac line ends, or cut off
// after a carriage return): a key added after a lone "\r" would otherwise join that line.
struct Line {
    std::size_t begin;
    std::size_t contentEnd;  // before the line end
    std::size_t end;         // after the line end
};

// For example, "a\r\nb\rc" gives three lines, the last without a line end. An empty text gives no
// lines, and a final line end does not start an empty one.
std::vector<Line> SplitLines(const std::string& text) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t contentEnd = text.find_first_of("\r\n", pos);
        std::size_t end;
        if (contentEnd == std::string::npos) {
            contentEnd = end = text.size();
        } else if (text[contentEnd] == '\r' && contentEnd + 1 < text.size() && text[contentEnd + 1] == '\n') {
            end = contentEnd + 2;
        } else {
            end = contentEnd + 1;
        }
        lines.push_back({pos, contentEnd, end});
        pos = end;
    }
    return lines;
}

enum class Kind { Other, Section, Entry };

struct Parsed {
    Kind kind = Kind::Other;
    std::string_view name;   // section name or key
    std::string_view value;  // entry value
};

Parsed ParseLine(std::string_view content) {
    std::string_view s = Trim(content);
    // A blank line, or one whose first non-blank is ";" or "#", is neither a header nor an entry.
    if (s.empty() || s.front() == ';' || s.front() == '#') return {};
    if (s.front() == '[') {
        auto close = s.find(']');
        if (close == std::string_view::npos) return {};
        // Text after the first "]" is ignored, so "[ Main ] x" is section "Main".
        return {Kind::Section, Trim(s.substr(1, close - 1)), {}};
    }
    auto eq = s.find('=');
    if (eq == std::string_view::npos) return {};
    // The key ends at the first "=", so "a=b=c" is key "a" with value "b=c". A line without "=" is
    // ignored.
    return {Kind::Entry, Trim(s.substr(0, eq)), Trim(s.substr(eq + 1))};
}

}  // namespace

std::optional<std::string> IniText::Find(std::string_view section, std::string_view key) const {
    bool inSection = false;
    for (const Line& line : SplitLines(text_)) {
        Parsed p = ParseLine(std::string_view(text_).substr(line.begin, line.contentEnd - line.begin));
        if (p.kind == Kind::Section) {
            // Only the first section of a name counts.
            if (inSection) return std::nullopt;
            inSection = EqualNoCase(p.name, section);
        } else if (inSection && p.kind == Kind::Entry && EqualNoCase(p.name, key)) {
            // The first matching key in the section wins.
            return std::string(p.value);
        }
    }
    return std::nullopt;
}

void IniText::Set(std::string_view section, std::string_view key, std::string_view value) {
    const std::vector<Line> lines = SplitLines(text_);
    std::string eol = "\n";
    // Only the first line's end sets the style; a text whose first line has no line end gets a
    // line feed.
    if (!lines.empty() && lines.front().end > lines.front().contentEnd)
        eol = text_.substr(lines.front().contentEnd, lines.front().end - lines.front().contentEnd);
    const std::string entry = std::string(key) + "=" + std::string(value);

    // lines.size() marks "not found" for both indexes. lastEntry starts at the header, so a
    // section without entries gets the key right after its header.
    std::size_t header = lines.size();  // the section's header line
    std::size_t lastEntry = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Parsed p = ParseLine(std::string_view(text_).substr(lines[i].begin,
                                                            lines[i].contentEnd - lines[i].begin));
        if (header == lines.size()) {
            if (p.kind == Kind::Section && EqualNoCase(p.name, section)) {
                header = i;
                lastEntry = i;
            }
            continue;
        }
        // Lines after the next header belong to another section, so the search ends there and a
        // later section of the same name is never touched.
        if (p.kind == Kind::Section) break;
        if (p.kind != Kind::Entry) continue;
        if (EqualNoCase(p.name, key)) {
            // Only the content is replaced: the line end stays, while any blanks before the old
            // key are dropped.
            text_.replace(lines[i].begin, lines[i].contentEnd - lines[i].begin, entry);
            return;
        }
        lastEntry = i;
    }

    if (header == lines.size()) {
        // A text without a final line end gets one first, so the header starts a line of its own.
        // An empty text becomes "[s]", eol, "k=v", eol.
        if (!lines.empty() && lines.back().end == lines.back().contentEnd) text_ += eol;
        text_ += '[';
        text_ += section;
        text_ += ']';
        text_ += eol;
        text_ += entry;
        text_ += eol;
        return;
    }
    const Line& after = lines[lastEntry];
    // For example, "[s]\na=1" with b=2 becomes "[s]\na=1\nb=2". The line end goes before the
    // entry, and the text still ends without one.
    if (after.end == after.contentEnd) {  // the last line of a text without a final line end
        text_.insert(after.end, eol + entry);
    } else {
        // Comments or blank lines after the section's last entry stay after the new one.
        text_.insert(after.end, entry + eol);
    }
}

int ParseProfileInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    // A negative value may reach -INT_MIN in magnitude so that negating it gives INT_MIN. Clamping
    // after each digit keeps value at most limit, so value * 10 + 9 stays far inside long long.
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > limit) value = limit;
    }
    // For example, "  -12abc" gives -12, "+" gives 0 and "99999999999" gives INT_MAX.
    return static_cast<int>(negative ? -value : value);
}

}  // namespace platform::profile
