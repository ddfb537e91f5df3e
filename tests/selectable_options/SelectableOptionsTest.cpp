/*
 * Checks BuildSelectableOptions, which turns an OpParms record into the name and value rows of the
 * selectable options list. Each test fills an Options holder: a record, the set of supported
 * capability codes, the factory and thirty-second flags, and an AED type. Rows() passes all of
 * these to one build call, and Ids() and Value() reduce the result to name ids or to one row's
 * text. The tests fix which rows appear and in what order, how each stored number becomes text,
 * which values fall back to a default text, and when the AED type callback is called at all.
 */
#include "Qorvel10/data/ModuleTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using qorvel10::BuildSelectableOptions;
using qorvel::parameters::OpParms;
using qorvel::parameters::SelectableOption;

// The full list of supported codes. With factory mode on, this list makes every row in
// EveryRowInOrderWithItsTexts appear; tests swap in smaller sets to hide rows.
std::set<int> AllCodes() {
    std::set<int> codes{50, 100, 150, 200, 300, 301, 302, 303, 304, 305, 306, 307, 308, 310, 311,
                        312, 313, 314, 317, 318};
    return codes;
}

// Each setting is given a value whose text EveryRowInOrderWithItsTexts expects. Model and serial
// fill all 8 characters and leave no zero byte, which the "model of 8 characters without
// terminator" case depends on.
OpParms Fixture() {
    OpParms r;
    const std::string model = "00034300", serial = "12345678";
    std::copy(model.begin(), model.end(), r.MutableModelField().begin());
    std::copy(serial.begin(), serial.end(), r.MutableSerialField().begin());
    r.SetStartupPrompt(2);
    r.SetCprPromptSet(0);
    r.SetCprPrompt(1);
    r.SetCprTime(120);
    r.SetDaylightSaving(255);
    r.SetEcgMonitoringDuringCpr(0);
    r.SetCheckBreathingPrompt(255);
    r.SetPromptSoundLevel(6);
    r.SetElectrodeTest(0);
    r.SetEnergyProtocol(0);
    r.SetSecondShockEnergy(300);
    r.SetMaxShocks(99);
    r.SetSameEnergyAfterConversion(255);
    r.SetVfVtRate(180);
    r.SetSvtRate(200);
    r.SetWhiteScreen(0);
    r.SetLcdContrast(40);
    r.SetManualButtonWord(255);
    r.SetRemainInManualMode(1);
    r.SetCprConfigBits(0x0005);
    return r;
}

// Each case builds a fresh Options, so one case's changes never reach the next. The lambdas
// capture this, so they read codes and type at the moment of the call, and typeAsked counts every
// call to the type callback.
struct Options {
    OpParms record = Fixture();
    std::set<int> codes = AllCodes();
    bool factory = false;
    bool thirty = false;
    int type = 6;
    int typeAsked = 0;

    // The rows are rebuilt on every call, so Ids and Value always see the current fields.
    std::vector<SelectableOption> Rows() {
        return BuildSelectableOptions({
            .record = record,
            .isSupported = [this](int code) { return codes.count(code) != 0; },
            .factoryMode = factory,
            .thirtySecondCprPrompts = thirty,
            .aedType = [this] { ++typeAsked; return type; },
        });
    }
    // Only the name ids, in row order, for tests about which rows appear.
    std::vector<unsigned> Ids() {
        std::vector<unsigned> ids;
        for (const auto& row : Rows()) ids.push_back(row.nameId);
        return ids;
    }
    // The value column of the row named by id; "<absent>" when the row is not shown.
    std::string Value(unsigned id) {
        for (const auto& row : Rows())
            if (row.nameId == id) return row.value;
        return "<absent>";
    }
};

// Factory mode with every code gives the full list of 23 rows. The shock row's "200VE  300VE
// 300VE" comes from the fixture's protocol 0, second energy 300 and default type 6. The same
// combination appears in ShockEnergyProtocolByFamilyEnergyAndType.
TEST(SelectableOptions, EveryRowInOrderWithItsTexts) {
    Options o;
    o.factory = true;
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Serial Number", "12345678"},
        {"Model Number", "00034300"},
        {"Startup Prompt", "Call Emergency Services"},
        {"CPR Prompt Set", "Standard"},
        {"CPR Prompt", "Continue CPR prompt every 15 seconds"},
        {"CPR Time", "120 seconds"},
        {"Daylight Saving", "Enabled"},
        {"ECG Monitoring During CPR", "Disabled"},
        {"Check Breathing Prompt", "Enabled"},
        {"Prompt Sound Level", "Normal Volume"},
        {"Electrode Test", "Disabled"},
        {"Shock Energy Protocol", "200VE  300VE  300VE"},
        {"Maximum Shocks per Rescue", "99"},
        {"Same Energy After Conversion", "Enabled"},
        {"VF/VT Rate", "180"},
        {"SVT Rate", "200"},
        {"White Screen", "Disabled"},
        {"LCD Contrast", "40%"},
        {"Manual Button", "Enabled"},
        {"Remain in Manual Mode", "Disabled"},
        {"Compressions-only CPR", "Enabled"},
        {"CPR First", "Disabled"},
        {"UK CPR Behaviour", "Enabled"},
    };
    std::vector<std::pair<std::string, std::string>> actual;
    for (const auto& row : o.Rows()) actual.emplace_back(row.name, row.value);
    EXPECT_EQ(actual, expected);
}

// Rows 5119 and 5120 (serial and model) appear only in factory mode, even when another code is
// supported. Row 6747 needs both 317 and 318, and 318 alone shows nothing. The last case lists its
// codes out of order, yet the ids come back in the builder's table order.
TEST(SelectableOptions, RowsFollowCapabilitiesAndFactoryMode) {
    struct Case {
        const char* name;
        std::set<int> codes;
        bool factory;
        std::vector<unsigned> ids;
    };
    const Case cases[] = {
        {"read-only device", {319}, false, {}},
        {"read-only device in factory mode", {319}, true, {5119, 5120}},
        {"317 without 318", {317}, true, {5119, 5120, 6745, 6746}},
        {"317 and 318 outside factory mode", {317, 318}, false, {6745, 6746}},
        {"317 and 318 in factory mode", {317, 318}, true, {5119, 5120, 6745, 6746, 6747}},
        {"318 alone shows nothing", {318}, false, {}},
        {"a few codes keep the table's order", {311, 50, 200, 313}, false, {5121, 5226, 5131, 5137}},
    };
    // A fresh Options per case resets the record, flags and type, and only codes and factory
    // change.
    for (const Case& c : cases) {
        Options o;
        o.codes = c.codes;
        o.factory = c.factory;
        EXPECT_EQ(o.Ids(), c.ids) << c.name;
    }
}

// The value texts for edge values. A remain-in-manual-mode value of 255 reads like 1, as
// "Disabled", and only 2 reads "Enabled". Sound level 0 reads as normal volume. Startup prompt 3
// gives an empty text. Prompt set 7 falls back to "Standard". An SVT rate of 330 or 0 has its own
// text, and other rates print as numbers. Any set bit in White Screen, or a nonzero high byte
// alone in the manual button word, reads as "Enabled".
TEST(SelectableOptions, ValueTexts) {
    struct Case {
        const char* name;
        unsigned id;
        void (*set)(Options&);
        std::string value;
    };
    const Case cases[] = {
        {"remain in manual mode 1", 5139, [](Options& o) { o.record.SetRemainInManualMode(1); }, "Disabled"},
        {"remain in manual mode 2", 5139, [](Options& o) { o.record.SetRemainInManualMode(2); }, "Enabled"},
        {"remain in manual mode 255", 5139, [](Options& o) { o.record.SetRemainInManualMode(255); }, "Disabled"},
        {"sound level 3", 5154, [](Options& o) { o.record.SetPromptSoundLevel(3); }, "Low Volume"},
        {"sound level 0", 5154, [](Options& o) { o.record.SetPromptSoundLevel(0); }, "Normal Volume"},
        {"startup prompt 0", 5148, [](Options& o) { o.record.SetStartupPrompt(0); }, "None"},
        {"startup prompt 1", 5148, [](Options& o) { o.record.SetStartupPrompt(1); }, "Call 000"},
        {"startup prompt 3", 5148, [](Options& o) { o.record.SetStartupPrompt(3); }, ""},
        {"prompt set 1", 5155, [](Options& o) { o.record.SetCprPromptSet(1); }, "Enhanced"},
        {"prompt set 7", 5155, [](Options& o) { o.record.SetCprPromptSet(7); }, "Standard"},
        {"SVT 330", 5131, [](Options& o) { o.record.SetSvtRate(330); }, "No therapy for SVT"},
        {"SVT 0", 5131, [](Options& o) { o.record.SetSvtRate(0); }, "Not Available"},
        {"SVT 240", 5131, [](Options& o) { o.record.SetSvtRate(240); }, "240"},
        {"white screen any bit", 5135, [](Options& o) { o.record.SetWhiteScreen(1); }, "Enabled"},
        {"manual button companion byte only", 5138,
         [](Options& o) { o.record.SetManualButtonWord(0xFF00); }, "Enabled"},
        {"model of 8 characters without terminator", 5120,
         [](Options& o) { o.factory = true; }, "00034300"},
        {"model text ends at its zero byte, right-aligned in 8 columns", 5120,
         [](Options& o) { o.factory = true; o.record.WriteModelText("6695"); }, "    6695"},
        {"serial number right-aligned in 8 columns", 5119,
         [](Options& o) {
             // The serial row is shown only in factory mode, so the case turns it on before
             // checking row 5119.
             o.factory = true;
             auto field = o.record.MutableSerialField();
             // The field is cleared first, so the text ends at the zero byte after "42". It is
             // then right-aligned in 8 columns, giving six blanks and then "42".
             std::fill(field.begin(), field.end(), std::uint8_t{0});
             field[0] = '4';
             field[1] = '2';
         }, "      42"},
        {"empty serial number: 8 blanks", 5119,
         [](Options& o) {
             o.factory = true;
             // An all-zero field has no characters, and right-alignment still pads it to 8 blanks.
             auto field = o.record.MutableSerialField();
             std::fill(field.begin(), field.end(), std::uint8_t{0});
         }, "        "},
    };
    // Each case's setter runs on its own fresh Options before the row is read.
    for (const Case& c : cases) {
        Options o;
        c.set(o);
        EXPECT_EQ(o.Value(c.id), c.value) << c.name;
    }
}

// In prompt set 0, prompts 1 and 2 depend on the thirty flag (15 or 30 seconds). Set 1 texts end
// in " (Enhanced) " with a trailing space, and its prompt 1 reads "Disabled (Enhanced) " even with
// thirty set. Set 2 falls back to the row name, "CPR Prompt".
TEST(SelectableOptions, CprPromptByPromptSet) {
    struct Case { std::uint16_t set; std::uint16_t prompt; bool thirty; std::string value; };
    const Case cases[] = {
        {0, 0, false, "No Sound"},
        {0, 1, false, "Continue CPR prompt every 15 seconds"},
        {0, 1, true, "Continue CPR prompt every 30 seconds"},
        {0, 2, false, "Beep every 15 seconds"},
        {0, 2, true, "Beep every 30 seconds"},
        {0, 3, false, "Metronome"},
        {0, 4, false, "Press"},
        {0, 5, false, "Disabled"},
        {1, 0, false, "No Sound (Enhanced) "},
        {1, 1, true, "Disabled (Enhanced) "},
        {1, 3, false, "Metronome (Enhanced) "},
        {1, 4, false, "Press (Enhanced) "},
        {2, 4, false, "CPR Prompt"},
    };
    for (const Case& c : cases) {
        Options o;
        o.record.SetCprPromptSet(c.set);
        o.record.SetCprPrompt(c.prompt);
        o.thirty = c.thirty;
        EXPECT_EQ(o.Value(5121), c.value) << c.set << "/" << c.prompt << "/" << c.thirty;
    }
}

// Families 1 and 2 give fixed texts without asking the type. Family 0 with energy 200 or 300 asks
// the type: types 2 and 3 give 360VE with three-space gaps, and type 6 gives 300VE with two-space
// gaps. Energy 250 or family 3 falls back to the row name. In family 0 with energy 250, the type
// is not asked, so the energy is checked before the type.
TEST(SelectableOptions, ShockEnergyProtocolByFamilyEnergyAndType) {
    struct Case { std::uint16_t family; std::uint16_t energy; int type; std::string value; bool asksType; };
    const Case cases[] = {
        {2, 123, 3, "200VE  200VE  200VE", false},
        {1, 200, 3, "150VE  150VE  200VE", false},
        {1, 300, 3, "150VE  200VE  200VE", false},
        {1, 250, 3, "Shock Energy Protocol", false},
        {0, 200, 2, "200VE   200VE   360VE", true},
        {0, 300, 3, "200VE   300VE   360VE", true},
        {0, 200, 6, "200VE  200VE  300VE", true},
        {0, 300, 6, "200VE  300VE  300VE", true},
        {0, 250, 3, "Shock Energy Protocol", false},
        {3, 300, 3, "Shock Energy Protocol", false},
    };
    for (const Case& c : cases) {
        Options o;
        // Code 200 alone is enough for row 5226 to appear, so Value reads the shock row and never
        // gets "<absent>".
        o.codes = {200};
        o.record.SetEnergyProtocol(c.family);
        o.record.SetSecondShockEnergy(c.energy);
        o.type = c.type;
        EXPECT_EQ(o.Value(5226), c.value) << c.family << "/" << c.energy << "/" << c.type;
        // typeAsked is raised only by the aedType lambda, so it counts calls to the type lookup.
        EXPECT_EQ(o.typeAsked > 0, c.asksType) << "the model is looked up only when it matters";
    }
}

}  // namespace
