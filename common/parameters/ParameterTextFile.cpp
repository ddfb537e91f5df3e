#include "common/parameters/ParameterDocument.h"
#include "common/parameters/ParameterHost.h"
#include "common/parameters/ParameterTables.h"
#include "common/parameters/TextFileLine.h"
#include "common/parameters/DecimalText.h"
#include "common/parameters/ParameterFileCheck.h"
#include "platform/doc/Archive.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace qorvel::parameters {

namespace {

using Kind = TextLineKind;

// Longest line we keep; the rest of a longer line is skipped (and the line reported).
constexpr std::size_t kMaxLineChars = 4096;
// The code-version text holds at most this many characters.
constexpr std::size_t kCodeVersionChars = kIdentityTextSize - 1;

// Leading blanks, a sign, then digits, as an unsigned 32-bit number: a negative value wraps
// and a value too large for 32 bits reads as the largest.
std::uint32_t UnsignedValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint32_t>::max();
    std::uint64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
        if (value > kMax) return static_cast<std::uint32_t>(kMax);
    }
    const auto v = static_cast<std::uint32_t>(value);
    return negative ? static_cast<std::uint32_t>(0u - v) : v;
}

// A plain decimal number (blanks before it allowed, no sign) no larger than max.
bool IsPlainNumber(std::string_view text, std::uint64_t max) {
    std::size_t i = text.find_first_not_of(" \t");
    if (i == std::string_view::npos) return false;
    std::uint64_t value = 0;
    for (std::size_t j = i; j < text.size(); ++j) {
        if (text[j] < '0' || text[j] > '9') return false;
        value = value * 10 + static_cast<std::uint64_t>(text[j] - '0');
        if (value > max) return false;
    }
    return true;
}

bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t\r\f\v") == std::string_view::npos; }

// Any other line has the writer's shape: a value, one tab and a key beginning with "#", and the value
// that reading takes from it is one the writer could have written for the line.
bool IsWellFormed(const TextFileLine& entry, std::string_view line, std::string_view value) {
    // Lines that loading ignores may hold anything.
    if (entry.kind == Kind::Zero16 || entry.kind == Kind::Zero32 || entry.kind == Kind::Empty) return true;
    // The optional last line, left blank: its empty value reads as 0 (as does one that holds the
    // key alone, below).
    if (entry.kind == Kind::CprBits && IsBlank(line)) return true;
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos || tab + 1 >= line.size() || line[tab + 1] != '#') return false;
    // A NUL or CR inside a text would end or change it on its way into the record and back.
    const std::string_view raw = line.substr(0, tab);
    const bool controlInText = raw.find('\0') != raw.npos || raw.find('\r') != raw.npos;
    switch (entry.kind) {
    case Kind::U16: return IsPlainNumber(value, 0xFFFF);
    case Kind::CprBits: return value.empty() || IsPlainNumber(value, 0xFFFF);
    case Kind::U32: return IsPlainNumber(value, 0xFFFFFFFF);
    case Kind::U8: return IsPlainNumber(value, 0xFF);
    case Kind::CodeVersion:
        return !controlInText && value.size() <= kCodeVersionChars && value.find('\t') == value.npos;
    case Kind::Model:
    case Kind::Serial:
    case Kind::Text8: return !controlInText && value.size() <= OpParms::kTextFieldSize && value.find('\t') == value.npos;
    case Kind::Zero16:
    case Kind::Zero32:
    case Kind::Empty: return true;
    }
    return false;
}

// The 8-character text field at offset, as the file shows it.
std::string_view TextField(const OpParms& record, std::size_t offset) {
    return FieldText(record.Bytes().subspan(offset, OpParms::kTextFieldSize));
}

// At most the field's 8 characters, followed by one zero byte when shorter; the bytes behind
// that zero keep what they held.
void WriteTextField(OpParms& record, std::size_t offset, std::string_view text) {
    const auto field = record.MutableBytes().subspan(offset, OpParms::kTextFieldSize);
    const std::size_t n = std::min(text.size(), field.size());
    std::copy_n(text.begin(), n, field.begin());
    if (n < field.size()) field[n] = 0;
}

// Whether a text reads back from the file as the device holds it: nothing in it ends the line or
// the value (CR, LF, a tab), it does not end in white space (which reading takes off a value),
// and nothing follows a zero byte, where the writer stops.
bool FileCarries(std::span<const std::uint8_t> text) {
    const auto end = std::ranges::find(text, std::uint8_t{0});
    const auto endsLineOrValue = [](std::uint8_t c) { return c == '\r' || c == '\n' || c == '\t'; };
    const auto trimmed = [](std::uint8_t c) { return c == ' ' || c == '\f' || c == '\v'; };
    return std::none_of(text.begin(), end, endsLineOrValue) && (end == text.begin() || !trimmed(*(end - 1))) &&
           std::all_of(end, text.end(), [](std::uint8_t c) { return c == 0; });
}

// The lines of a file being loaded. Blank lines with nothing but blank lines after them (as an
// editor leaves them) are marked as the end of the file: a file that ends after its last line
// reads the same with them or without. A blank line that more text follows is a line.
class FileLines {
public:
    struct Line {
        std::string text;
        bool truncated = false;
        bool endsFile = false;  // a blank line with nothing but blank lines after it
    };

    explicit FileLines(platform::Archive& ar) : ar_(ar) {}

    std::optional<Line> Next() {
        if (blanksAhead_ > 0) {
            --blanksAhead_;
            return BlankLine(!textAhead_);
        }
        if (textAhead_) return std::exchange(textAhead_, std::nullopt);
        std::optional<Line> line = Read();
        if (!line || !IsBlank(line->text)) return line;
        // A blank line: the end of the file, unless text follows the blank lines.
        for (;;) {
            std::optional<Line> after = Read();
            if (!after) return BlankLine(true);
            if (!IsBlank(after->text)) {
                textAhead_ = std::move(after);
                return Line{};
            }
            ++blanksAhead_;
        }
    }

private:
    static Line BlankLine(bool endsFile) {
        Line line;
        line.endsFile = endsFile;
        return line;
    }
    std::optional<Line> Read() {
        std::optional<std::string> text = ar_.ReadString(kMaxLineChars);
        if (!text) return std::nullopt;
        return Line{std::move(*text), ar_.LastLineTruncated(), false};
    }

    platform::Archive& ar_;
    int blanksAhead_ = 0;             // blank lines read ahead, each still to be given
    std::optional<Line> textAhead_;   // the line of text read ahead after them
};

std::string_view KeyOf(std::string_view line) {
    const std::size_t tab = line.find('\t');
    return tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
}

}  // namespace

std::string ParameterDocument::GetKeyLineValue(std::string_view line, char key) {
    const std::size_t mark = line.rfind(key);
    // The writer puts a tab before the key: the character before the mark is dropped.
    if (mark == std::string_view::npos || mark < 2) return {};
    std::string_view value = line.substr(0, mark - 1);
    const std::size_t last = value.find_last_not_of(" \t\r\n\f\v");
    return std::string(last == std::string_view::npos ? std::string_view() : value.substr(0, last + 1));
}

std::optional<std::string_view> ParameterDocument::TextTheFileCannotCarry() const {
    for (const TextFileLine& entry : host_.Tables().textFileLines) {
        std::span<const std::uint8_t> text;
        switch (entry.kind) {
        case Kind::CodeVersion:
            text = std::span(reinterpret_cast<const std::uint8_t*>(m_codeVersionText.data()), m_codeVersionText.size());
            break;
        case Kind::Model: text = m_opParms.ModelField(); break;
        case Kind::Serial: text = m_opParms.SerialField(); break;
        case Kind::Text8: text = m_opParms.Bytes().subspan(entry.offset, OpParms::kTextFieldSize); break;
        default: continue;
        }
        if (!FileCarries(text)) return entry.key;
    }
    return std::nullopt;
}

void ParameterDocument::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        for (const TextFileLine& entry : host_.Tables().textFileLines) {
            std::string value;
            switch (entry.kind) {
            case Kind::U16:
            case Kind::CprBits: value = std::to_string(m_opParms.U16(entry.offset)); break;
            case Kind::U32: value = std::to_string(m_opParms.U32(entry.offset)); break;
            case Kind::U8: value = std::to_string(m_opParms.U8(entry.offset)); break;
            case Kind::Text8: value = TextField(m_opParms, entry.offset); break;
            case Kind::CodeVersion:
                value = std::string_view(m_codeVersionText).substr(0, m_codeVersionText.find('\0'));
                value.resize(std::min(value.size(), kCodeVersionChars));
                break;
            case Kind::Model: value = m_opParms.ModelText(); break;
            case Kind::Serial: value = m_opParms.SerialText(); break;
            case Kind::Zero16:
            case Kind::Zero32: value = "0"; break;
            case Kind::Empty: break;
            }
            ar.WriteString(value + "\t" + std::string(entry.key) + "\r\n");
        }
        return;
    }

    m_lastLoad = {};
    ForgetEmptiedModel();  // the file's model line decides
    auto bad = [this](int lineNumber) {
        if (m_lastLoad.firstBadLine == 0) m_lastLoad.firstBadLine = lineNumber;
    };
    const std::span<const TextFileLine> lines = host_.Tables().textFileLines;
    FileLines file(ar);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TextFileLine& entry = lines[i];
        const int lineNumber = static_cast<int>(i) + 1;
        const std::optional<FileLines::Line> next = file.Next();
        // Blank lines that end the file are no lines of it, except in the place of the optional
        // last line: a file whose 30 lines are followed by one more line end has a blank 31st
        // line, whose empty value is 0; only a file that ends before it takes the usual bits.
        const bool read = next && (!next->endsFile || entry.kind == Kind::CprBits);
        const std::string line = read ? next->text : std::string();
        const std::string value = GetKeyLineValue(line, '#');
        if (read) {
            ++m_lastLoad.linesRead;
            if (next->truncated || !IsWellFormed(entry, line, value)) bad(lineNumber);
            if (KeyOf(line) != entry.key && m_lastLoad.firstOtherKey == 0)
                m_lastLoad.firstOtherKey = lineNumber;
        } else if (entry.kind != Kind::CprBits) {
            bad(lineNumber);
        }

        switch (entry.kind) {
        case Kind::U16:
            m_opParms.SetU16(entry.offset, static_cast<std::uint16_t>(DecimalValue(value)));
            break;
        case Kind::U32: m_opParms.SetU32(entry.offset, UnsignedValue(value)); break;
        case Kind::U8:
            m_opParms.SetU8(entry.offset, static_cast<std::uint8_t>(DecimalValue(value)));
            break;
        case Kind::Text8: WriteTextField(m_opParms, entry.offset, value); break;
        case Kind::CodeVersion: m_codeVersionText = value.substr(0, kCodeVersionChars); break;
        case Kind::Model:
            m_opParms.WriteModelText(std::string_view(value).substr(0, OpParms::kTextFieldSize));
            break;
        case Kind::Serial: {
            auto field = m_opParms.MutableSerialField();
            for (std::size_t k = 0; k < field.size(); ++k)
                field[k] = k < value.size() ? static_cast<std::uint8_t>(value[k]) : 0;
            break;
        }
        case Kind::Zero16:
        case Kind::Zero32:
        case Kind::Empty: break;
        case Kind::CprBits:
            if (read) {
                m_opParms.SetU16(entry.offset, static_cast<std::uint16_t>(DecimalValue(value)));
            } else {
                // A file from before the CPR configuration bits: the device's usual setting.
                SetCompressionsOnlyCpr(false);
                SetCprFirst(false);
                SetUkCpr(true);
            }
            break;
        }
    }
    // What follows the module's last line is not read: the other module's further line, or
    // anything else behind it.
}

}  // namespace qorvel::parameters
