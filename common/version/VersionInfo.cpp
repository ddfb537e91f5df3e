/*
 * Reads strings from this binary's own version resource and turns the product version into numbers
 * or a short "major.minor" text. The parsers trim white space and split on commas. A malformed
 * version is reported through the binary's own message texts, and the missing parts then read as
 * zero.
 */
#include "common/version/VersionInfo.h"

#include "platform/ui/MessageBox.h"
#include "platform/version/VersionBlock.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace qorvel {
namespace {

constexpr const char* kWhiteSpace = " \t\r\n\v\f";

std::string TrimLeft(std::string text) {
    // Everything before the first non-space character goes; an all-space text becomes empty.
    text.erase(0, text.find_first_not_of(kWhiteSpace) == std::string::npos ? text.size()
                                                                            : text.find_first_not_of(kWhiteSpace));
    return text;
}
std::string TrimRight(std::string text) {
    auto last = text.find_last_not_of(kWhiteSpace);
    text.erase(last == std::string::npos ? 0 : last + 1);
    return text;
}

// Decimal value of leading digits after leading white space; 0 when there are none. A number
// beyond the range of int reads as its largest value: it must never wrap round to a small
// number (4294967301 to 5) or a negative one, which could then pass for a valid version.
int LeadingNumber(const std::string& text) {
    std::string t = TrimLeft(text);
    long long value = 0;
    for (char c : t) {
        if (c < '0' || c > '9') break;
        // Clamping at every digit also keeps value within long long: "99999999999" gives INT_MAX,
        // and "12abc" gives 12.
        value = std::min<long long>(value * 10 + (c - '0'), INT_MAX);
    }
    return static_cast<int>(value);
}

// Shown as the framework shows it: directly, whatever mode the module is in.
void ShowVersionMessage(const std::string& text) {
    platform::ui::MessageBox(text, ThisBinaryVersionMessages().caption, platform::ui::MB_OK);
}

}  // namespace

std::string GetVersionInfoString(const std::string& name) {
    // The address of this function identifies the binary that contains it, so the module and the
    // launcher each read their own version block.
    auto file = platform::version::ModuleFileName(reinterpret_cast<const void*>(&GetVersionInfoString));
    if (file.empty()) return {};
    auto block = platform::version::VersionBlock::ReadFrom(file);
    if (!block || block->Size() == 0) return {};
    char query[300];
    auto translation = block->Query("\\VarFileInfo\\Translation");
    if (translation && translation->size() == 4) {
        const auto& t = *translation;
        // The translation holds two little-endian words, language then code page, which are
        // printed as eight hex digits: 0x0409 and 0x04B0 give 040904B0.
        unsigned lang = t[0] | (t[1] << 8);
        unsigned codePage = t[2] | (t[3] << 8);
        std::snprintf(query, sizeof query, "\\StringFileInfo\\%02X%02X%02X%02X\\%s", (lang >> 8) & 0xFF,
                      lang & 0xFF, (codePage >> 8) & 0xFF, codePage & 0xFF, name.c_str());
    } else {
        // Without a usable translation, the user's default language is assumed together with code
        // page 04B0.
        std::snprintf(query, sizeof query, "\\StringFileInfo\\%04X04B0\\%s",
                      platform::version::UserDefaultLangId(), name.c_str());
    }
    auto value = block->Query(query);
    if (!value) return {};
    return std::string(value->begin(), value->end());
}

void ProductVersionNumbersOf(std::string text, int* major, int* minor) {
    text = TrimRight(TrimLeft(std::move(text)));
    // A number the text does not hold reads as 0.
    std::string majorText = "0", minorText = "0";
    const auto& messages = ThisBinaryVersionMessages();
    if (text.empty()) {
        ShowVersionMessage(messages.empty);
    } else if (auto comma = text.find(','); comma == std::string::npos) {
        ShowVersionMessage(messages.majorBroken);
    } else {
        majorText = text.substr(0, comma);
        std::string rest = TrimLeft(text.substr(comma + 1));
        // Only the text before a second comma is the minor number: "1, 2, 3, 4" gives 1 and 2,
        // while "1, 2" shows the minor message and gives 1 and 0.
        if (auto second = rest.find(','); second != std::string::npos) {
            minorText = rest.substr(0, second);
        } else {
            ShowVersionMessage(messages.minorBroken);
        }
    }
    *major = LeadingNumber(majorText);
    *minor = LeadingNumber(minorText);
}

void GetProductVersionNumbers(int* major, int* minor) {
    ProductVersionNumbersOf(GetVersionInfoString("ProductVersion"), major, minor);
}

std::string FormatVersionShort(std::string version) {
    if (version.empty()) return {};
    version = TrimRight(std::move(version));
    // A text without any comma yields an empty result, as an empty text does.
    if (version.find(',') == std::string::npos) return {};
    version = TrimLeft(std::move(version));
    auto comma = version.find(',');
    std::string result = version.substr(0, comma) + ".";
    std::string rest = TrimLeft(version.substr(comma + 1));
    auto next = rest.find(',');
    // Without a second comma the rest is taken whole: "3, 14" gives "3.14".
    result += next == std::string::npos ? rest : rest.substr(0, next);
    return result;
}

void GetVersionStrings(std::string& shortProductVersion, std::string& specialBuild) {
    shortProductVersion = FormatVersionShort(GetVersionInfoString("ProductVersion"));
    specialBuild = GetVersionInfoString("SpecialBuild");
}

}  // namespace qorvel
