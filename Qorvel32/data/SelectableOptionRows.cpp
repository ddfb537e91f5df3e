// The rows of this module's "Selectable Options" list. Unlike the current module's they follow
// the device type, factory mode and the 30-second CPR option, not capability codes.
#include "Qorvel32/data/ModuleTables.h"

#include "Qorvel32/ModuleStrings.h"
#include "Qorvel32/data/DeviceType.h"
#include "Qorvel32/data/OpParmsDoc.h"
#include "common/parameters/DecimalText.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qorvel32 {

using qorvel::parameters::OpParms;
using qorvel::parameters::SelectableOption;
using qorvel::parameters::SelectableOptionsSource;
using F = OpParmsDoc;

namespace {

// This list words its yes/no values itself rather than through the string table.
constexpr std::string_view kEnabled = "Enabled";
constexpr std::string_view kDisabled = "Disabled";

// These two rows also use their own name as the value when the record's words match none of the
// cases below.
constexpr unsigned kRowContinueCprPrompt = 5121;
constexpr unsigned kRowEnergyProtocol = 5226;
// Only exactly 255 selects 5126 ("ECG, Event Data, and Voice Recording"). Every other value,
// including other nonzero ones, selects 5127.
constexpr std::uint16_t kVoiceRecordingOn = 255;
// An SVT rate of 330 is shown as text 5132 instead of a number.
constexpr std::uint16_t kNoSvtTherapy = 330;
// Level 3 shows 5153. Every other level, including the default of 6, shows 5152.
constexpr std::uint16_t kLowVolume = 3;
// The row reads Enabled only at exactly 2. The type defaults write 1, or 2 for type 10.
constexpr std::uint16_t kRemainInManualModeYes = 2;

std::string Text(unsigned id) { return ModuleStrings().Load(id); }

std::string EnabledText(bool on) { return std::string(on ? kEnabled : kDisabled); }

std::string Decimal(long long value) { return std::to_string(value); }

// At most 8 characters, right-aligned in 8 columns.
std::string EightColumns(std::string_view text) {
    // substr caps the text at 8 characters, so 8 - size cannot underflow. For example, "12345"
    // becomes three blanks followed by "12345".
    text = text.substr(0, 8);
    return std::string(8 - text.size(), ' ') + std::string(text);
}

// Reads the fixed-size text field starting at offset; offset plus kTextFieldSize must lie within
// the record's bytes.
std::string TextField(const OpParms& r, std::size_t offset) {
    return std::string(qorvel::parameters::FieldText(r.Bytes().subspan(offset, OpParms::kTextFieldSize)));
}

bool IsType11Or12(int type) { return type == 11 || type == 12; }

// The continue-CPR prompt by the prompt set; any other set shows the row's name.
std::string ContinueCprText(const OpParms& r, int type, bool thirtySecond) {
    // Under prompt set 0 with 30-second prompts on, values 1 and 2 take 5231 and 5232 instead of
    // 5223 and 5222.
    const std::uint16_t p = r.U16(F::kContinueCprPrompt);
    switch (r.U16(F::kCprPromptSet)) {
    case 0:
        switch (p) {
        case 0: return Text(5221);
        case 1: return Text(thirtySecond ? 5231 : 5223);
        case 2: return Text(thirtySecond ? 5232 : 5222);
        default: return Text(5123);
        }
    // Set 1 knows only prompt 0. Any other value shows 5123 ("Disabled"), and types 11 and 12
    // append " (Enhanced) " with a trailing blank.
    case 1: {
        std::string text = Text(p == 0 ? 5221 : 5123);
        if (IsType11Or12(type)) text += " (" + Text(5142) + ") ";
        return text;
    }
    default: return Text(kRowContinueCprPrompt);
    }
}

// The shock sequence by family and second-shock energy; a pair outside the table shows the
// row's name.
std::string EnergyProtocolText(const OpParms& r, int type) {
    const std::uint16_t family = r.U16(F::kEnergyProtocol);
    const std::uint16_t energy = r.U16(F::kSecondShockEnergy);
    // Types 2 and 3 take the 360 sequences for family 0. For example, family 0 with energy 300 on
    // type 4 gives 5217, "200VE  300VE  300VE".
    const bool to360 = type == 2 || type == 3;
    // Family 2 shows "200VE  200VE  200VE" whatever the second-shock energy.
    if (family == 2) return Text(5219);
    if (family == 1 && energy == 200) return Text(5215);
    if (family == 1 && energy == 300) return Text(5216);
    if (family == 0 && energy == 200) return Text(to360 ? 5227 : 5218);
    if (family == 0 && energy == 300) return Text(to360 ? 5228 : 5217);
    return Text(kRowEnergyProtocol);
}

// 1 gives "Call 911", 2 gives "Call Emergency Services", and any other value gives "None".
std::string InitialPromptText(std::uint16_t prompt) {
    switch (prompt) {
    case 1: return Text(5146);
    case 2: return Text(5147);
    default: return Text(5145);
    }
}

}  // namespace

std::vector<SelectableOption> BuildSelectableOptions(const SelectableOptionsSource& s) {
    const OpParms& r = s.record;
    // Without an aedType callback, the type is kDeviceTypeNotSupported.
    const int type = s.aedType ? s.aedType() : kDeviceTypeNotSupported;
    // Any type outside 1 to kLastEarlyDeviceType, unsupported included, counts as not early and
    // gets the later types' rows.
    const bool early = type >= 1 && type <= kLastEarlyDeviceType;
    const bool type10 = type == kTypeWithDisplayOptions;
    std::vector<SelectableOption> rows;
    // The list's order is the order of the add calls below, so moving a call moves its row.
    auto add = [&](unsigned nameId, std::string value) {
        rows.push_back({nameId, Text(nameId), std::move(value)});
    };
    // Any nonzero word reads as enabled, not only kYes.
    auto yesNo = [&](std::size_t offset) { return EnabledText(r.U16(offset) != 0); };

    // The serial and model rows come first, and only in factory mode.
    if (s.factoryMode) {
        add(5119, EightColumns(TextField(r, F::kSerialNumber)));
        add(5120, EightColumns(TextField(r, F::kModelNumber)));
    }
    if (early) add(5124, yesNo(F::kAsystolePrompt));
    add(kRowContinueCprPrompt, ContinueCprText(r, type, s.thirtySecondCprPrompts));
    // For example, a CPR time of 60 shows as "60 " followed by text 5150 ("seconds").
    add(5125, Decimal(r.U16(F::kCprTime)) + " " + Text(5150));
    add(5117, yesNo(F::kDaylightSaving));
    if (!early) {
        add(5130, yesNo(F::kEcgMonitoringDuringCpr));
        add(5134, yesNo(F::kCheckBreathingPrompt));
    }
    // The sound-level row exists only with 30-second CPR prompts.
    if (s.thirtySecondCprPrompts)
        add(5154, Text(r.U16(F::kPromptSoundLevel) == kLowVolume ? 5153 : 5152));
    add(5118, yesNo(F::kElectrodeTest));
    add(kRowEnergyProtocol, EnergyProtocolText(r, type));
    add(5113, Decimal(r.U16(F::kMaxShocks)));
    if (early || type == 6 || type == 7)
        add(5151, Text(r.U16(F::kVoiceRecording) == kVoiceRecordingOn ? 5126 : 5127));
    add(5116, yesNo(F::kSameEnergyAfterConversion));
    if (!early) {
        add(5112, Decimal(r.U16(F::kVfVtRate)));
        const std::uint16_t svt = r.U16(F::kSvtRate);
        add(5131, svt == kNoSvtTherapy ? Text(5132) : Decimal(svt));
    }
    if (type10) {
        // White screen and LCD contrast are read as 32-bit fields, unlike the 16-bit words
        // elsewhere.
        add(5135, EnabledText(r.U32(F::kWhiteScreen) != 0));
        // Shown as a signed 32-bit number followed by a percent sign.
        add(5137, Decimal(static_cast<std::int32_t>(r.U32(F::kLcdContrast))) + "%");
        add(5138, yesNo(F::kManualButton));
        // The row appears only once the record's parameter version reaches
        // kFirstVersionWithManualMode.
        if (r.U16(F::kParameterVersion) >= kFirstVersionWithManualMode)
            add(5139, EnabledText(r.U16(F::kRemainInManualMode) == kRemainInManualModeYes));
    }
    if (IsType11Or12(type)) add(5148, InitialPromptText(r.U16(F::kInitialPrompt)));
    return rows;
}

}  // namespace qorvel32
