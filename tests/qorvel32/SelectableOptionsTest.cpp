// This module's "Selectable Options" rows: chosen by device type, factory mode and the
// 30-second CPR option, read from its own record (OpParmsDoc), worded with its own texts.
#include "Qorvel32/data/ModuleTables.h"
#include "Qorvel32/data/OpParmsDoc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using qorvel32::BuildSelectableOptions;
using qorvel::parameters::OpParms;
using qorvel::parameters::SelectableOption;
using F = qorvel32::OpParmsDoc;

// Copies the bytes of text as given, without a terminator; callers that need an end mark pass the
// zero byte inside the view.
void WriteText(OpParms& r, std::size_t offset, std::string_view text) {
    std::copy(text.begin(), text.end(), r.MutableBytes().begin() + static_cast<std::ptrdiff_t>(offset));
}

// Baseline type-9 record; 255 is the "Enabled" value for several flags, and SVT rate 330 is shown
// as "No therapy for SVT" while 0 and 200 show as numbers.
OpParms Fixture() {
    OpParms r;
    // Eight digits with no zero byte, so the model is shown exactly as written.
    WriteText(r, F::kModelNumber, "00034350");
    // The explicit length of 6 writes the zero byte too, so the serial reads as "12345".
    WriteText(r, F::kSerialNumber, std::string_view("12345\0", 6));
    r.SetU16(F::kSecondShockEnergy, 300);
    r.SetU16(F::kMaxShocks, 99);
    r.SetU16(F::kSameEnergyAfterConversion, 255);
    r.SetU16(F::kDaylightSaving, 0);
    r.SetU16(F::kElectrodeTest, 255);
    r.SetU16(F::kVoiceRecording, 255);
    r.SetU16(F::kContinueCprPrompt, 1);
    r.SetU16(F::kAsystolePrompt, 255);
    r.SetU16(F::kCprTime, 60);
    r.SetU32(F::kLcdContrast, 40);
    r.SetU32(F::kWhiteScreen, 0);
    r.SetU16(F::kManualButton, 255);
    r.SetU16(F::kEcgMonitoringDuringCpr, 0);
    r.SetU16(F::kEnergyProtocol, 0);
    r.SetU16(F::kVfVtRate, 180);
    r.SetU16(F::kSvtRate, 330);
    r.SetU16(F::kCheckBreathingPrompt, 255);
    r.SetU16(F::kCprPromptSet, 0);
    r.SetU16(F::kInitialPrompt, 1);
    r.SetU16(F::kRemainInManualMode, 2);
    r.SetU16(F::kPromptSoundLevel, 3);
    r.SetU16(F::kParameterVersion, 2);
    return r;
}

// Inputs to BuildSelectableOptions; every field starts as type 9 outside factory mode with the
// 30-second option off.
struct Options {
    OpParms record = Fixture();
    int type = 9;
    bool factory = false;
    bool thirty = false;
    // Set if the builder ever calls isSupported; that callback always answers false.
    bool capabilityAsked = false;

    // Builds the rows afresh on each call, reading type, factory mode and the 30-second option as
    // they are now; the lambdas capture this, so the Options object must outlive the call.
    std::vector<SelectableOption> Rows() {
        return BuildSelectableOptions({
            .record = record,
            .isSupported = [this](int) { capabilityAsked = true; return false; },
            .factoryMode = factory,
            .thirtySecondCprPrompts = thirty,
            .aedType = [this] { return type; },
        });
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& row : Rows()) names.push_back(row.name);
        return names;
    }
    // The value column of the row named by id; "<absent>" when the row is not shown.
    std::string Value(unsigned id) {
        // Matches by nameId rather than name and returns the first matching row.
        for (const auto& row : Rows())
            if (row.nameId == id) return row.value;
        return "<absent>";
    }
};

// Every addition at once: type 10, version 3, factory mode and the 30-second option give 18 rows.
TEST(Qorvel32SelectableOptions, EveryRowOfTypeTenInOrderWithItsTexts) {
    Options o;
    o.type = 10;
    o.factory = true;
    o.thirty = true;
    o.record.SetU16(F::kParameterVersion, 3);
    // Prompt value 1 with the 30-second option reads "every 30 seconds", and sound level 3 reads
    // "Low Volume".
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Serial Number", "   12345"},
        {"Model Number", "00034350"},
        {"Continue CPR Prompt", "Continue CPR prompt every 30 seconds"},
        {"CPR Time", "60 seconds"},
        {"Daylight Savings Time", "Disabled"},
        {"ECG Monitoring During CPR", "Disabled"},
        {"Check Breathing Prompt", "Enabled"},
        {"Prompt Sound Level", "Low Volume"},
        {"Electrode Test", "Enabled"},
        {"Energy Protocol", "200VE  300VE  300VE"},
        {"Maximum Shocks per Rescue", "99"},
        {"Same Energy After Conversion", "Enabled"},
        {"VF/VT Rate", "180"},
        {"SVT Rate", "No therapy for SVT"},
        {"White Screen", "Disabled"},
        {"LCD Contrast", "40%"},
        {"Manual Button", "Enabled"},
        {"Remain in Manual Mode", "Enabled"},
    };
    std::vector<std::pair<std::string, std::string>> actual;
    for (const auto& row : o.Rows()) actual.emplace_back(row.name, row.value);
    EXPECT_EQ(actual, expected);
    EXPECT_FALSE(o.capabilityAsked) << "this module's rows ask no capability code";
}

TEST(Qorvel32SelectableOptions, RowsByDeviceTypeFactoryModeAndThirtySecondOption) {
    // Base rows of the later device types; types 1 and 3 use the early list, which has an Asystole
    // Prompt and a Rescue Data Card Format row.
    const std::vector<std::string> later = {
        "Continue CPR Prompt", "CPR Time", "Daylight Savings Time", "ECG Monitoring During CPR",
        "Check Breathing Prompt", "Electrode Test", "Energy Protocol", "Maximum Shocks per Rescue",
        "Same Energy After Conversion", "VF/VT Rate", "SVT Rate"};
    const std::vector<std::string> early = {
        "Asystole Prompt", "Continue CPR Prompt", "CPR Time", "Daylight Savings Time", "Electrode Test",
        "Energy Protocol", "Maximum Shocks per Rescue", "Rescue Data Card Format",
        "Same Energy After Conversion"};
    // Returns a copy of rows with added inserted right after the row named after, or at the front
    // when after is empty.
    auto with = [](std::vector<std::string> rows, const std::string& after, std::vector<std::string> added) {
        const auto at = after.empty() ? rows.begin() : std::find(rows.begin(), rows.end(), after) + 1;
        rows.insert(at, added.begin(), added.end());
        return rows;
    };
    struct Case {
        const char* name;
        int type;
        bool factory;
        bool thirty;
        std::uint16_t parameterVersion;
        std::vector<std::string> rows;
    };
    // Types 6 and 7 add the card row after the shock count, the 30-second option adds Prompt Sound
    // Level on type 9, types 10 to 12 add rows after SVT Rate, and factory mode puts Serial and
    // Model first on both lists.
    const Case cases[] = {
        {"type 1", 1, false, false, 2, early},
        {"type 3", 3, false, false, 2, early},
        {"type 6", 6, false, false, 2, with(later, "Maximum Shocks per Rescue", {"Rescue Data Card Format"})},
        {"type 7", 7, false, false, 2, with(later, "Maximum Shocks per Rescue", {"Rescue Data Card Format"})},
        {"type 9", 9, false, false, 2, later},
        {"type 9 with the 30-second option", 9, false, true, 2,
         with(later, "Check Breathing Prompt", {"Prompt Sound Level"})},
        {"type 10, parameter version 2", 10, false, false, 2,
         with(later, "SVT Rate", {"White Screen", "LCD Contrast", "Manual Button"})},
        {"type 10, parameter version 3", 10, false, false, 3,
         with(later, "SVT Rate", {"White Screen", "LCD Contrast", "Manual Button", "Remain in Manual Mode"})},
        {"type 11", 11, false, false, 2, with(later, "SVT Rate", {"Initial Prompt"})},
        {"type 12", 12, false, false, 2, with(later, "SVT Rate", {"Initial Prompt"})},
        {"type 9 in factory mode", 9, true, false, 2, with(later, "", {"Serial Number", "Model Number"})},
        {"type 1 in factory mode", 1, true, false, 2, with(early, "", {"Serial Number", "Model Number"})},
    };
    for (const Case& c : cases) {
        // A fresh Options per case, so no setting carries over from the case before.
        Options o;
        o.type = c.type;
        o.factory = c.factory;
        o.thirty = c.thirty;
        o.record.SetU16(F::kParameterVersion, c.parameterVersion);
        EXPECT_EQ(o.Names(), c.rows) << c.name;
    }
}

// Continue CPR Prompt text by prompt set, prompt value, 30-second option and type.
TEST(Qorvel32SelectableOptions, ContinueCprPromptByPromptSetOptionAndType) {
    struct Case {
        std::uint16_t set;
        std::uint16_t prompt;
        bool thirty;
        int type;
        std::string value;
    };
    // Prompt set 1 adds " (Enhanced) ", with its trailing space, only on types 11 and 12; set 2
    // falls back to the row name itself.
    const Case cases[] = {
        {0, 0, false, 9, "No Sound"},
        {0, 1, false, 9, "Continue CPR prompt every 15 seconds"},
        {0, 1, true, 9, "Continue CPR prompt every 30 seconds"},
        {0, 2, false, 9, "Beep every 15 seconds"},
        {0, 2, true, 9, "Beep every 30 seconds"},
        {0, 3, false, 9, "Disabled"},
        {1, 0, false, 9, "No Sound"},
        {1, 3, false, 9, "Disabled"},
        {1, 0, false, 11, "No Sound (Enhanced) "},
        {1, 2, true, 12, "Disabled (Enhanced) "},
        {0, 0, false, 11, "No Sound"},
        {2, 0, false, 9, "Continue CPR Prompt"},
    };
    for (const Case& c : cases) {
        Options o;
        o.type = c.type;
        o.thirty = c.thirty;
        o.record.SetU16(F::kCprPromptSet, c.set);
        o.record.SetU16(F::kContinueCprPrompt, c.prompt);
        EXPECT_EQ(o.Value(5121), c.value) << "set " << c.set << " prompt " << c.prompt << " type " << c.type;
    }
}

// Energy Protocol text by protocol family, second-shock energy and type.
TEST(Qorvel32SelectableOptions, EnergyProtocolByFamilySecondShockAndType) {
    struct Case {
        std::uint16_t family;
        std::uint16_t energy;
        int type;
        std::string value;
    };
    // Family 2 ignores the energy; family 0 ends at 360 with three spaces on types 2 and 3, and at
    // 300 with two spaces on types 8 and 9; unknown pairs fall back to the row name.
    const Case cases[] = {
        {2, 200, 9, "200VE  200VE  200VE"},  {2, 250, 3, "200VE  200VE  200VE"},
        {1, 200, 9, "150VE  150VE  200VE"},  {1, 300, 2, "150VE  200VE  200VE"},
        {0, 200, 3, "200VE   200VE   360VE"}, {0, 200, 8, "200VE  200VE  300VE"},
        {0, 300, 2, "200VE   300VE   360VE"}, {0, 300, 9, "200VE  300VE  300VE"},
        {1, 250, 9, "Energy Protocol"},       {3, 300, 9, "Energy Protocol"},
    };
    for (const Case& c : cases) {
        Options o;
        o.type = c.type;
        o.record.SetU16(F::kEnergyProtocol, c.family);
        o.record.SetU16(F::kSecondShockEnergy, c.energy);
        EXPECT_EQ(o.Value(5226), c.value) << "family " << c.family << " energy " << c.energy << " type " << c.type;
    }
}

// Each case changes the fixture through set, then checks one row's value by id.
TEST(Qorvel32SelectableOptions, ValueTexts) {
    struct Case {
        const char* name;
        unsigned id;
        void (*set)(Options&);
        std::string value;
    };
    // Only 255 counts as voice recording, any set bit turns White Screen on, Remain in Manual Mode
    // 1 or 255 reads Disabled, and the model is cut at its zero byte and padded to eight
    // characters.
    const Case cases[] = {
        {"asystole prompt on", 5124, [](Options& o) { o.type = 1; }, "Enabled"},
        {"asystole prompt off", 5124, [](Options& o) { o.type = 2; o.record.SetU16(F::kAsystolePrompt, 0); }, "Disabled"},
        {"CPR time", 5125, [](Options& o) { o.record.SetU16(F::kCprTime, 180); }, "180 seconds"},
        {"daylight saving on", 5117, [](Options& o) { o.record.SetU16(F::kDaylightSaving, 1); }, "Enabled"},
        {"sound level 6", 5154, [](Options& o) { o.thirty = true; o.record.SetU16(F::kPromptSoundLevel, 6); },
         "Normal Volume"},
        {"sound level 0", 5154, [](Options& o) { o.thirty = true; o.record.SetU16(F::kPromptSoundLevel, 0); },
         "Normal Volume"},
        {"card with voice", 5151, [](Options& o) { o.type = 6; }, "ECG, Event Data, and Voice Recording"},
        {"card without voice", 5151, [](Options& o) { o.type = 5; o.record.SetU16(F::kVoiceRecording, 0); },
         "ECG and Event Data"},
        {"card: only 255 is voice", 5151, [](Options& o) { o.type = 7; o.record.SetU16(F::kVoiceRecording, 1); },
         "ECG and Event Data"},
        {"maximum shocks 255", 5113, [](Options& o) { o.record.SetU16(F::kMaxShocks, 255); }, "255"},
        {"VF/VT rate", 5112, [](Options& o) { o.record.SetU16(F::kVfVtRate, 240); }, "240"},
        {"SVT rate 0 shows 0", 5131, [](Options& o) { o.record.SetU16(F::kSvtRate, 0); }, "0"},
        {"SVT rate 200", 5131, [](Options& o) { o.record.SetU16(F::kSvtRate, 200); }, "200"},
        {"white screen, any bit", 5135, [](Options& o) { o.type = 10; o.record.SetU32(F::kWhiteScreen, 0x10000); },
         "Enabled"},
        {"LCD contrast", 5137, [](Options& o) { o.type = 10; o.record.SetU32(F::kLcdContrast, 100); }, "100%"},
        {"manual button off", 5138, [](Options& o) { o.type = 10; o.record.SetU16(F::kManualButton, 0); },
         "Disabled"},
        {"remain in manual mode 1", 5139,
         [](Options& o) { o.type = 10; o.record.SetU16(F::kParameterVersion, 4); o.record.SetU16(F::kRemainInManualMode, 1); },
         "Disabled"},
        {"remain in manual mode 255", 5139,
         [](Options& o) { o.type = 10; o.record.SetU16(F::kParameterVersion, 3); o.record.SetU16(F::kRemainInManualMode, 255); },
         "Disabled"},
        {"initial prompt 1", 5148, [](Options& o) { o.type = 11; }, "Call 911"},
        {"initial prompt 2", 5148, [](Options& o) { o.type = 12; o.record.SetU16(F::kInitialPrompt, 2); },
         "Call Emergency Services"},
        {"initial prompt 0", 5148, [](Options& o) { o.type = 11; o.record.SetU16(F::kInitialPrompt, 0); }, "None"},
        {"initial prompt 7", 5148, [](Options& o) { o.type = 11; o.record.SetU16(F::kInitialPrompt, 7); }, "None"},
        {"serial of 8 characters", 5119,
         [](Options& o) { o.factory = true; WriteText(o.record, F::kSerialNumber, "87654321"); }, "87654321"},
        {"model up to its zero byte", 5120,
         [](Options& o) { o.factory = true; WriteText(o.record, F::kModelNumber, std::string_view("6695\0" "99", 7)); },
         "    6695"},
    };
    for (const Case& c : cases) {
        Options o;
        c.set(o);
        EXPECT_EQ(o.Value(c.id), c.value) << c.name;
    }
}

}  // namespace
