/*
 * Helpers that move record fields into dialog controls and read them back, each a small function
 * of a control's state and a field value. The text helpers come in pairs: VfVtText and SvtText
 * with SvtValueOf and IsRateWord, HexWordText with HexWordOf, FieldTextOf with WriteRightAligned,
 * and ShowComboChoice with SelectedComboText. Rate words are matched with or without case, as
 * RateTexts says.
 */
#include "common/maindialog/RecordControls.h"

#include "common/parameters/DecimalText.h"
#include "platform/text/SameText.h"

#include <algorithm>
#include <cstdio>

namespace qorvel::maindialog {
namespace {

bool SameText(std::string_view a, std::string_view b, bool ignoreCase) {
    return ignoreCase ? platform::SameTextIgnoringCase(a, b) : a == b;
}

}  // namespace

void ShowYesNo(platform::ui::Dialog& dialog, int id, std::uint32_t field, std::uint32_t yes) {
    dialog.CheckDlgButton(id, field == yes);
}

// Any checked state gives 255, so a field that held some other value, such as 7, comes back as 255
// or 0.
std::uint16_t YesNoOf(const platform::ui::Dialog& dialog, int id) { return dialog.IsDlgButtonChecked(id) ? kYes : kNo; }

// Example: the first radio (family 2, any second shock) stands for family 2 with a second shock of
// 300 as well, while the family 1 and family 0 radios need an exact second shock.
bool StandsFor(const EnergyRadio& radio, std::uint16_t family, std::uint16_t secondShock) {
    return radio.family == family && (radio.anySecondShock || radio.secondShock == secondShock);
}

void ShowEnergy(platform::ui::Dialog& dialog, std::span<const EnergyRadio> radios, std::uint16_t family,
                std::uint16_t secondShock) {
    // Only the first radio that stands for the pair is checked.
    auto match = std::ranges::find_if(radios, [&](const EnergyRadio& r) { return StandsFor(r, family, secondShock); });
    // None checked rather than the radio of the record shown before.
    for (const EnergyRadio& r : radios) dialog.CheckDlgButton(r.id, match != radios.end() && r.id == match->id);
}

bool ReadEnergy(const platform::ui::Dialog& dialog, std::span<const EnergyRadio> radios, std::uint16_t& family,
                std::uint16_t& secondShock) {
    for (const EnergyRadio& r : radios) {
        if (dialog.IsDlgButtonChecked(r.id)) {
            // Keeping the pair when the checked radio already stands for it preserves family 2's
            // own second shock: 2/300 read back under the family-2 radio stays 300 instead of
            // becoming 200.
            if (!StandsFor(r, family, secondShock)) {
                family = r.family;
                secondShock = r.secondShock;
            }
            return true;
        }
    }
    return false;
}

// VF/VT has only the not-available word; 330 shows here as a plain number.
std::string VfVtText(int rate, const RateTexts& texts) {
    return rate == 0 ? texts.notAvailable : std::to_string(rate);
}

std::string SvtText(int rate, const RateTexts& texts) {
    if (rate == 330) return texts.noTherapy;
    if (rate == 0) return texts.notAvailable;
    return std::to_string(rate);
}

int SvtValueOf(std::string_view text, const RateTexts& texts) {
    if (SameText(text, texts.noTherapy, texts.ignoreCase)) return 330;
    if (SameText(text, texts.notAvailable, texts.ignoreCase)) return 0;
    // Any other text reads as its leading digits, e.g. "185x" gives 185.
    return DecimalOf(text, text.size());
}

bool IsRateWord(std::string_view text, const RateTexts& texts) {
    return SameText(text, texts.noTherapy, texts.ignoreCase) || SameText(text, texts.notAvailable, texts.ignoreCase);
}

int DecimalOf(std::string_view text, std::size_t maxCharacters) {
    // A limit longer than the text is cut to the text's length.
    return parameters::DecimalValue(text.substr(0, std::min(maxCharacters, text.size())));
}

std::optional<int> ExactDecimalOf(std::string_view text, std::size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits) return std::nullopt;
    if (!std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    // This runs after the all-digits check, so it rejects "07" and still allows "0".
    if (text.size() > 1 && text.front() == '0') return std::nullopt;
    return parameters::DecimalValue(text);
}

std::string HexWordText(std::uint16_t value) {
    char text[8];
    // A 16-bit value needs at most four hex digits plus the terminator, so the buffer always holds
    // it; e.g. 0x00AB prints "AB".
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(value));
    return text;
}

std::uint16_t HexWordOf(std::string_view text) {
    // Only the first four characters are read and reading stops at the first non-hex character, so
    // "1G2" gives 1 and "12345" gives 0x1234; four digits always fit 16 bits.
    text = text.substr(0, std::min<std::size_t>(4, text.size()));
    unsigned value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else break;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return static_cast<std::uint16_t>(value);
}

std::string FieldTextOf(std::span<const std::uint8_t> field) { return std::string(parameters::FieldText(field)); }

void WriteRightAligned(std::span<std::uint8_t> field, std::string_view text) {
    // The fill comes first, so an empty or too long text leaves the field all '0' characters
    // rather than unchanged; e.g. "42" in a 5-byte field gives "00042".
    std::ranges::fill(field, static_cast<std::uint8_t>('0'));
    if (text.empty() || text.size() > field.size()) return;
    std::ranges::copy(text, field.end() - static_cast<std::ptrdiff_t>(text.size()));
}

bool SelectComboItemByText(platform::ui::Dialog& dialog, int id, std::string_view text) {
    // Comparison is exact, case included; with duplicate entries the lowest index wins.
    for (int i = 0, n = dialog.GetCount(id); i < n; ++i) {
        if (dialog.GetLBText(id, i) == text) {
            dialog.SetCurSel(id, i);
            return true;
        }
    }
    return false;
}

void ShowComboChoice(platform::ui::Dialog& dialog, int id, std::string_view text) {
    // The -1 selection is what SelectedComboText reads back as an empty text.
    if (text.empty() || !SelectComboItemByText(dialog, id, text)) dialog.SetCurSel(id, -1);
}

std::string SelectedComboText(const platform::ui::Dialog& dialog, int id) {
    int selected = dialog.GetCurSel(id);
    return selected < 0 ? std::string() : dialog.GetLBText(id, selected);
}

}  // namespace qorvel::maindialog
