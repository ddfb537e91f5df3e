#pragma once
// Showing record fields in a main dialog's controls and reading them back: yes/no boxes, the
// energy radios, the rate texts, hexadecimal words, number edits, fixed-width text fields and
// combo boxes selected by their text.
#include "platform/ui/Dialog.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qorvel::maindialog {

inline constexpr std::uint16_t kYes = 255;
inline constexpr std::uint16_t kNo = 0;

// A box checked exactly when the field holds the yes value; read back as 255 or 0.
void ShowYesNo(platform::ui::Dialog& dialog, int id, std::uint32_t field, std::uint32_t yes = kYes);
std::uint16_t YesNoOf(const platform::ui::Dialog& dialog, int id);

// One radio of the shock energy protocol: the energy family and second-shock energy it writes.
// A radio of any second shock stands for its family whatever the second shock is.
struct EnergyRadio {
    int id;
    std::uint16_t family;
    std::uint16_t secondShock;
    bool anySecondShock = false;
};
bool StandsFor(const EnergyRadio& radio, std::uint16_t family, std::uint16_t secondShock);
// Checks the radio that stands for the pair and unchecks the others; a pair no radio stands for
// unchecks them all, so that reading them back keeps the record's own pair.
void ShowEnergy(platform::ui::Dialog& dialog, std::span<const EnergyRadio> radios, std::uint16_t family,
                std::uint16_t secondShock);
// The first checked radio in the given order replaces the pair given, unless it stands for that
// pair already (a family of any second shock keeps its own). False when none is checked.
bool ReadEnergy(const platform::ui::Dialog& dialog, std::span<const EnergyRadio> radios, std::uint16_t& family,
                std::uint16_t& secondShock);

// The words shown instead of a rate.
struct RateTexts {
    std::string noTherapy;     // SVT 330
    std::string notAvailable;  // 0
    bool ignoreCase = false;   // how a shown text is recognised
};
std::string VfVtText(int rate, const RateTexts& texts);
std::string SvtText(int rate, const RateTexts& texts);
// The SVT rate a shown text stands for: 330 and 0 for the two words, else its decimal value.
int SvtValueOf(std::string_view text, const RateTexts& texts);
// True when a shown text is one of the two words rather than a number.
bool IsRateWord(std::string_view text, const RateTexts& texts);

// Decimal value of the first characters of a text (reading stops at the first non-digit).
int DecimalOf(std::string_view text, std::size_t maxCharacters);
// The number a text is exactly: at most maxDigits decimal digits without a leading zero (or
// "0"), nothing before or after them; empty for anything else ("07", "7 ", "-5", "abc", "").
std::optional<int> ExactDecimalOf(std::string_view text, std::size_t maxDigits);
// Upper-case hexadecimal without leading zeros, and the value of up to four hexadecimal digits.
std::string HexWordText(std::uint16_t value);
std::uint16_t HexWordOf(std::string_view text);

// A fixed-width text field as an edit shows it, and an edit's text written back into it:
// the field is filled with "0" and the text (1 to its width characters) right-aligned in it.
std::string FieldTextOf(std::span<const std::uint8_t> field);
void WriteRightAligned(std::span<std::uint8_t> field, std::string_view text);

// Selects the first entry whose text equals the given one exactly; false (selection left as
// it was) when there is none.
bool SelectComboItemByText(platform::ui::Dialog& dialog, int id, std::string_view text);
// Selects the entry with the text, or nothing when there is none (empty text: nothing): a
// record value the list cannot show is not shown as another.
void ShowComboChoice(platform::ui::Dialog& dialog, int id, std::string_view text);
// The selected entry's text; empty when nothing is selected.
std::string SelectedComboText(const platform::ui::Dialog& dialog, int id);

}  // namespace qorvel::maindialog
