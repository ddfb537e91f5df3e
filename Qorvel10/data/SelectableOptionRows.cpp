/*
 * Turns a parameter record into the rows of the "Selectable Options" list, each row holding a
 * string id, that id's loaded text and a value text. BuildSelectableOptions adds rows in a fixed
 * order. Each row except the factory ones appears only when the source's capability callback
 * accepts that row's code. The helpers above it turn raw record fields into display words from the
 * module's string table. Model and serial rows come first, and only in factory mode.
 */
#include "Qorvel10/data/ModuleTables.h"

#include "Qorvel10/ModuleStrings.h"

#include <cstdint>
#include <string_view>

namespace qorvel10 {

using qorvel::parameters::OpParms;
using qorvel::parameters::SelectableOption;
using qorvel::parameters::SelectableOptionsSource;

namespace {

// Each call loads the text afresh from the module string table; nothing is cached here.
std::string Text(unsigned id) { return ModuleStrings().Load(id); }

std::string EnabledText(bool on) { return Text(on ? 5129 : 5128); }

// Only prompt values 0 to 2 have a text; any other value gives an empty string.
std::string StartupPromptText(std::uint16_t prompt) {
    switch (prompt) {
    case 0: return Text(5145);
    case 1: return Text(5146);
    case 2: return Text(5147);
    default: return {};
    }
}

// Set 0 knows prompts 0 to 4, with 30-second wording for prompts 1 and 2 when asked. Set 1 knows
// only 0, 3 and 4 and appends the set's name, so prompt 3 under set 1 gives text 5224, then " (",
// text 5142 and ") ". Unknown prompts fall back to 5123 and unknown sets to 5121.
std::string CprPromptText(const OpParms& r, bool thirtySecond) {
    const std::uint16_t p = r.CprPrompt();
    switch (r.CprPromptSet()) {
    case 0:
        switch (p) {
        case 0: return Text(5221);
        case 1: return Text(thirtySecond ? 5231 : 5223);
        case 2: return Text(thirtySecond ? 5232 : 5222);
        case 3: return Text(5224);
        case 4: return Text(5225);
        default: return Text(5123);
        }
    case 1: {
        std::string base;
        switch (p) {
        case 0: base = Text(5221); break;
        case 3: base = Text(5224); break;
        case 4: base = Text(5225); break;
        default: base = Text(5123); break;
        }
        return base + " (" + Text(5142) + ") ";
    }
    default:
        return Text(5121);
    }
}

std::string ShockProtocolText(const OpParms& r, const std::function<int()>& aedType) {
    const std::uint16_t family = r.EnergyProtocol();
    const std::uint16_t energy = r.SecondShockEnergy();
    if (family == 2) return Text(5219);
    if (family == 1 && energy == 200) return Text(5215);
    if (family == 1 && energy == 300) return Text(5216);
    // Family 0 with 200 or 300 picks the 360 wording only when the type callback returns 2 or 3;
    // with no callback the type counts as 0.
    if (family == 0 && (energy == 200 || energy == 300)) {
        const int type = aedType ? aedType() : 0;
        const bool to360 = type == 2 || type == 3;
        if (energy == 200) return Text(to360 ? 5227 : 5218);
        return Text(to360 ? 5228 : 5217);
    }
    return Text(5226);
}

std::string Decimal(long long value) { return std::to_string(value); }

// At most 8 characters, right-aligned in 8 columns.
std::string EightColumns(std::string_view text) {
    // Example: "1234" becomes four spaces then "1234"; a ten-character text keeps its first eight
    // and gets no padding.
    text = text.substr(0, 8);
    return std::string(8 - text.size(), ' ') + std::string(text);
}

}  // namespace

std::vector<SelectableOption> BuildSelectableOptions(const SelectableOptionsSource& s) {
    const OpParms& r = s.record;
    // With no capability callback every gated row is skipped, so only the factory rows can appear.
    auto has = [&](int code) { return s.isSupported && s.isSupported(code); };
    std::vector<SelectableOption> rows;
    auto add = [&](unsigned nameId, std::string value) {
        rows.push_back({nameId, Text(nameId), std::move(value)});
    };

    if (s.factoryMode) {
        add(5119, EightColumns(r.SerialText()));
        add(5120, EightColumns(r.ModelText()));
    }
    if (has(150)) add(5148, StartupPromptText(r.StartupPrompt()));
    if (has(100)) add(5155, Text(r.CprPromptSet() == 1 ? 5142 : 5141));
    if (has(50)) add(5121, CprPromptText(r, s.thirtySecondCprPrompts));
    if (has(314)) add(5125, Decimal(r.CprTime()) + " " + Text(5150));
    if (has(306)) add(5117, EnabledText(r.DaylightSaving() != 0));
    if (has(303)) add(5130, EnabledText(r.EcgMonitoringDuringCpr() != 0));
    if (has(301)) add(5134, EnabledText(r.CheckBreathingPrompt() != 0));
    if (has(302)) add(5154, Text(r.PromptSoundLevel() == 3 ? 5153 : 5152));
    if (has(307)) add(5118, EnabledText(r.ElectrodeTest() != 0));
    if (has(200)) add(5226, ShockProtocolText(r, s.aedType));
    if (has(312)) add(5113, Decimal(r.MaxShocks()));
    if (has(308)) add(5116, EnabledText(r.SameEnergyAfterConversion() != 0));
    if (has(310)) add(5112, Decimal(r.VfVtRate()));
    if (has(311)) {
        const std::uint16_t svt = r.SvtRate();
        // 330 and 0 are shown as words from the table; any other rate is shown as its number.
        add(5131, svt == 330 ? Text(5132) : svt == 0 ? Text(5233) : Decimal(svt));
    }
    if (has(305)) add(5135, EnabledText(r.WhiteScreen() != 0));
    // Shown as a signed 32-bit number followed by a percent sign.
    if (has(313)) add(5137, Decimal(static_cast<std::int32_t>(r.LcdContrast())) + "%");
    if (has(304)) add(5138, EnabledText(r.ManualButtonWord() != 0));
    // Only the value 2 reads as enabled. The value 1, which the set packing writes where the
    // device has no manual button, reads as disabled.
    if (has(300)) add(5139, EnabledText(r.RemainInManualMode() == 2));
    // These follow the capability codes only, not whether the document has the bits.
    if (has(317)) {
        add(6745, EnabledText(r.CprConfigBit(OpParms::kCompressionsOnlyCpr)));
        add(6746, EnabledText(r.CprConfigBit(OpParms::kCprFirst)));
        // The third row needs capability 318 and factory mode on top of 317.
        if (has(318) && s.factoryMode) add(6747, EnabledText(r.CprConfigBit(OpParms::kUkCpr)));
    }
    return rows;
}

}  // namespace qorvel10
