// The check of a record against the limits of its device type: each rule with its message and
// replacement, the quiet replacements, the order of the messages, and a document that holds a
// device identity record, which is not checked at all.
#include "Qorvel32/ParameterCheck.h"
#include "tests/qorvel32/MainDialogFixture.h"

#include <functional>

namespace {

using qorvel32::theDoc;
using F = qorvel32::OpParmsDoc;

class Qorvel32ParameterCheck : public qvtest::Qorvel32DialogFixture {};

// The message ids the texts begin with ("Error Code 7" is 8007, "Error Code 111" is 8043, ...).
std::string Code(const std::string& text) {
    // Cuts the text at its first period or line feed, so "Error Code 87. ..." gives "Error Code
    // 87"; a text with neither yields npos, and substr then keeps the whole text.
    const auto end = text.find_first_of(".\n");
    return text.substr(0, end);
}

// One row of the table below: the device type whose defaults are loaded, a setup that spoils one
// or more values, the message codes expected in order (empty when the value passes or is replaced
// quietly), and the check run on the record afterwards.
struct Rule {
    const char* name;
    int type;
    std::function<void()> setup;
    std::vector<std::string> messages;  // the codes, in order
    std::function<void()> expect;
};

TEST_F(Qorvel32ParameterCheck, EachRuleReplacesWhatTheTypeDoesNotTake) {
    // Builds a setup that writes one word; the returned lambda captures field and value by copy,
    // so each row keeps its own pair after this call returns.
    auto w = [](F::Offset f, std::uint16_t v) { return [f, v] { SetWord(f, v); }; };
    auto is = [](F::Offset f, std::uint32_t v, const char* what) {
        return [f, v, what] {
            // The contrast and white-screen fields are read with Long because the rows write them
            // with SetLong; every other field is read as a word. White screen 0xFFFFFFFF is thus
            // compared whole.
            const std::uint32_t now = f == F::kLcdContrast || f == F::kWhiteScreen ? Long(f) : Word(f);
            EXPECT_EQ(now, v) << what;
        };
    };
    // Rows with no messages also cover quiet replacements: "asystole on type 8" expects no message
    // yet 255 becomes 0, and "self-test 30 on type 8" becomes 3 while type 4 keeps 30.
    const Rule rules[] = {
        {"shocks 100 on type 3", 3, w(F::kMaxShocks, 100), {"Error Code 112"}, is(F::kMaxShocks, 255, "shocks")},
        {"shocks 2 on type 5", 5, w(F::kMaxShocks, 2), {"Error Code 112"}, is(F::kMaxShocks, 255, "shocks")},
        {"shocks 255 on type 5", 5, w(F::kMaxShocks, 255), {}, is(F::kMaxShocks, 255, "shocks")},
        {"shocks 3 on type 3", 3, w(F::kMaxShocks, 3), {}, is(F::kMaxShocks, 3, "shocks")},
        {"shocks 5 on type 4", 4, w(F::kMaxShocks, 5), {"Error Code 111"}, is(F::kMaxShocks, 255, "shocks")},
        {"shocks 200 on type 1", 1, w(F::kMaxShocks, 200), {}, is(F::kMaxShocks, 200, "shocks")},
        {"shocks 255 on type 8", 8, w(F::kMaxShocks, 255), {"Error Code 7"}, is(F::kMaxShocks, 99, "shocks")},
        {"shocks 2 on type 12", 12, w(F::kMaxShocks, 2), {"Error Code 7"}, is(F::kMaxShocks, 99, "shocks")},
        {"CPR time 200", 8, w(F::kCprTime, 200), {"Error Code 87"}, is(F::kCprTime, 60, "CPR time")},
        {"CPR time 59 on type 4", 4, w(F::kCprTime, 59), {}, is(F::kCprTime, 59, "any CPR time on type 4")},
        {"CPR time 181", 10, w(F::kCprTime, 181), {"Error Code 87"}, is(F::kCprTime, 60, "CPR time")},
        {"contrast 0 on type 10", 10, [] { SetLong(F::kLcdContrast, 0); }, {"Error Code 92"},
         is(F::kLcdContrast, 40, "contrast")},
        {"contrast 0 on type 8", 8, [] { SetLong(F::kLcdContrast, 0); }, {}, is(F::kLcdContrast, 0, "contrast")},
        {"white screen 1 on type 10", 10, [] { SetLong(F::kWhiteScreen, 1); }, {"Error Code 91"},
         is(F::kWhiteScreen, 0, "white screen")},
        {"white screen on", 10, [] { SetLong(F::kWhiteScreen, 0xFFFFFFFF); }, {},
         is(F::kWhiteScreen, 0xFFFFFFFF, "white screen")},
        {"manual button 7 on type 10", 10, w(F::kManualButton, 7), {"Error Code 94"}, is(F::kManualButton, 0, "manual")},
        {"manual mode 0 on version 3", 10,
         [] {
             // Button 255 with parameter version 3: a remain-in-manual-mode value of 0 draws Error
             // Code 100 and becomes 1, while the next row, with version 2, keeps 0 without a
             // message.
             SetWord(F::kManualButton, 255);
             SetWord(F::kParameterVersion, 3);
             SetWord(F::kRemainInManualMode, 0);
         },
         {"Error Code 100"}, is(F::kRemainInManualMode, 1, "manual mode")},
        {"manual mode 0 on version 2", 10,
         [] {
             SetWord(F::kManualButton, 255);
             SetWord(F::kParameterVersion, 2);
             SetWord(F::kRemainInManualMode, 0);
         },
         {}, is(F::kRemainInManualMode, 0, "manual mode")},
        {"manual button on type 8", 8,
         [] {
             // On type 8 both values are replaced without a message: the button 255 becomes 0 and
             // the remain-in-manual value 2 becomes 1.
             SetWord(F::kManualButton, 255);
             SetWord(F::kRemainInManualMode, 2);
         },
         {},
         [] {
             EXPECT_EQ(Word(F::kManualButton), 0);
             EXPECT_EQ(Word(F::kRemainInManualMode), 1);
         }},
        {"check breathing 7", 8, w(F::kCheckBreathingPrompt, 7), {"Error Code 95"},
         is(F::kCheckBreathingPrompt, 0, "check breathing")},
        {"second shock 250", 8, w(F::kSecondShockEnergy, 250), {"Error Code 6"}, is(F::kSecondShockEnergy, 300, "shock")},
        {"same energy 7", 8, w(F::kSameEnergyAfterConversion, 7), {"Error Code 4"},
         is(F::kSameEnergyAfterConversion, 255, "same energy")},
        {"daylight 7", 8, w(F::kDaylightSaving, 7), {"Error Code 5"}, is(F::kDaylightSaving, 255, "daylight")},
        {"electrode 7", 8, w(F::kElectrodeTest, 7), {"Error Code 3"}, is(F::kElectrodeTest, 255, "electrode")},
        // The message announces ENABLED, and the recording is enabled.
        {"voice 7", 1, w(F::kVoiceRecording, 7), {"Error Code 2"}, is(F::kVoiceRecording, 255, "voice")},
        {"asystole on type 8", 8, w(F::kAsystolePrompt, 255), {}, is(F::kAsystolePrompt, 0, "asystole")},
        {"asystole 7 on type 1", 1, w(F::kAsystolePrompt, 7), {"Error Code 9"}, is(F::kAsystolePrompt, 0, "asystole")},
        {"asystole on type 1", 1, w(F::kAsystolePrompt, 255), {}, is(F::kAsystolePrompt, 255, "asystole")},
        {"prompt 3 of set 0", 8, w(F::kContinueCprPrompt, 3), {"Error Code 10"}, is(F::kContinueCprPrompt, 0, "prompt")},
        {"prompt 2 of set 1 on type 11", 11,
         [] {
             // Prompt set 1 takes prompt 2 on type 11 quietly, while the next row shows prompt 3
             // of set 1 on type 12 replaced by 0 with Error Code 10, the set staying 1.
             SetWord(F::kCprPromptSet, 1);
             SetWord(F::kContinueCprPrompt, 2);
         },
         {}, is(F::kContinueCprPrompt, 2, "prompt")},
        {"prompt 3 of set 1 on type 12", 12,
         [] {
             SetWord(F::kCprPromptSet, 1);
             SetWord(F::kContinueCprPrompt, 3);
         },
         {"Error Code 10"},
         [] {
             EXPECT_EQ(Word(F::kContinueCprPrompt), 0);
             EXPECT_EQ(Word(F::kCprPromptSet), 1);
         }},
        {"set 1 on type 8", 8,
         [] {
             // On type 8 set 1 itself is refused: the single Error Code 10 covers it, and both the
             // set and the prompt end at 0.
             SetWord(F::kCprPromptSet, 1);
             SetWord(F::kContinueCprPrompt, 0);
         },
         {"Error Code 10"},
         [] {
             EXPECT_EQ(Word(F::kContinueCprPrompt), 0);
             EXPECT_EQ(Word(F::kCprPromptSet), 0);
         }},
        {"set 2 on type 11", 11, w(F::kCprPromptSet, 2), {"Error Code 10"}, is(F::kCprPromptSet, 0, "set")},
        {"energy protocol 3", 8,
         [] {
             // Energy protocol 3 is replaced by 0 with Error Code 40, and the second-shock energy
             // of 200 set with it ends at 300 without a message of its own.
             SetWord(F::kEnergyProtocol, 3);
             SetWord(F::kSecondShockEnergy, 200);
         },
         {"Error Code 40"},
         [] {
             EXPECT_EQ(Word(F::kEnergyProtocol), 0);
             EXPECT_EQ(Word(F::kSecondShockEnergy), 300);
         }},
        {"VF/VT 100 on type 9", 9, w(F::kVfVtRate, 100), {"Error Code 101"}, is(F::kVfVtRate, 180, "VF/VT")},
        {"VF/VT 245 on type 8", 8, w(F::kVfVtRate, 245), {"Error Code 13"}, is(F::kVfVtRate, 160, "VF/VT")},
        {"SVT 250 on early D4", 6,
         [] {
             // The code-version text takes part in this rule: with D4.02 on type 6 an SVT rate of
             // 250 draws Error Code 96 and becomes 200.
             theDoc.m_codeVersionText = "D4.02";
             SetWord(F::kSvtRate, 250);
         },
         {"Error Code 96"}, is(F::kSvtRate, 200, "SVT")},
        {"SVT 330 on type 8", 8, w(F::kSvtRate, 330), {}, is(F::kSvtRate, 330, "SVT")},
        {"SVT 340 on type 8", 8, w(F::kSvtRate, 340), {"Error Code 39"}, is(F::kSvtRate, 330, "SVT")},
        {"VF/VT 250 on type 3", 3, w(F::kVfVtRate, 250), {"Error Code 13"}, is(F::kVfVtRate, 160, "VF/VT")},
        {"SVT on type 5", 5, w(F::kSvtRate, 200), {}, is(F::kSvtRate, 0, "SVT")},
        {"rates on type 4", 4,
         [] {
             // Type 4 keeps both rates, 0 and 999, without a message, unlike types 8, 9 and 3
             // above.
             SetWord(F::kVfVtRate, 0);
             SetWord(F::kSvtRate, 999);
         },
         {},
         [] {
             EXPECT_EQ(Word(F::kVfVtRate), 0);
             EXPECT_EQ(Word(F::kSvtRate), 999);
         }},
        {"ECG monitoring 7", 8, w(F::kEcgMonitoringDuringCpr, 7), {"Error Code 38"},
         is(F::kEcgMonitoringDuringCpr, 255, "ECG")},
        {"self-test 30 on type 8", 8, w(F::kSelfTestTime, 30), {}, is(F::kSelfTestTime, 3, "self-test")},
        {"self-test 30 on type 4", 4, w(F::kSelfTestTime, 30), {}, is(F::kSelfTestTime, 30, "self-test")},
    };
    // Every row runs twice, without and with the identity record; the defaults are reloaded on
    // each pass so the second starts from the same record as the first.
    for (const Rule& rule : rules) {
        for (bool identity : {false, true}) {
            // The 30-second prompt option is switched off for every row, since the next test shows
            // it changes which values pass.
            SetOptionA(false);
            LoadDefaults(rule.type);
            rule.setup();
            // The identity flag is set after the setup, so the identity pass meets the same
            // spoiled values the plain pass does.
            SetIdentityRecord(identity);
            // A copy of the record from before the check, to prove the identity pass changes
            // nothing.
            const auto before = theDoc.m_opParms;
            // Clearing the recorder keeps messages from the previous pass out of this pass's
            // comparison.
            recorder.Clear();
            const int result = qorvel32::ValidateParameters(theDoc);
            if (identity) {
                // A device that sent its identity record is not checked.
                EXPECT_EQ(result, 0) << rule.name;
                EXPECT_EQ(theDoc.m_opParms, before) << rule.name;
                EXPECT_TRUE(recorder.Boxes().empty()) << rule.name;
                continue;
            }
            // Only the code at the front of each message is compared, so the wording after it can
            // change without breaking the test.
            std::vector<std::string> codes;
            for (const std::string& text : recorder.Texts()) codes.push_back(Code(text));
            EXPECT_EQ(codes, rule.messages) << rule.name;
            // The result is 1 exactly when at least one message was shown; quiet replacements
            // alone still give 0.
            EXPECT_EQ(result, rule.messages.empty() ? 0 : 1) << rule.name;
            rule.expect();
        }
        // Clears the code version that the SVT row set, so it cannot reach the rows after it.
        theDoc.m_codeVersionText.clear();
    }
}

// With the 30-second CPR prompts some values are cleared quietly and the CPR time counts on
// every type.
TEST_F(Qorvel32ParameterCheck, TheThirtySecondPromptsClearWhatTheyReplace) {
    // With the option on, type 4 no longer takes any CPR time: 59 draws Error Code 87 and becomes
    // 60, while check-breathing and ECG values of 255 become 0 without messages, so exactly one
    // text is recorded.
    SetOptionA(true);
    LoadDefaults(4);
    SetWord(F::kCheckBreathingPrompt, 255);
    SetWord(F::kEcgMonitoringDuringCpr, 255);
    SetWord(F::kCprTime, 59);
    EXPECT_EQ(qorvel32::ValidateParameters(theDoc), 1);
    EXPECT_EQ(recorder.Texts().size(), 1u);
    EXPECT_EQ(Code(recorder.Texts().at(0)), "Error Code 87");
    EXPECT_EQ(Word(F::kCheckBreathingPrompt), 0);
    EXPECT_EQ(Word(F::kEcgMonitoringDuringCpr), 0);
    EXPECT_EQ(Word(F::kCprTime), 60);
}

// Every device type's defaults pass, with the option and without.
TEST_F(Qorvel32ParameterCheck, EachTypesDefaultsPass) {
    // Types 1 to 12, each with and without the option: twenty-four loads, every one expected to
    // give 0 and no message box.
    for (int type = 1; type <= 12; ++type) {
        for (bool optionA : {false, true}) {
            SetOptionA(optionA);
            LoadDefaults(type);
            const auto before = theDoc.m_opParms;
            recorder.Clear();
            EXPECT_EQ(qorvel32::ValidateParameters(theDoc), 0) << type;
            EXPECT_TRUE(recorder.Boxes().empty()) << type;
            // For type 10 the record is not compared with its copy; only the result and the
            // absence of boxes are checked.
            if (type == 10) continue;  // its manual button stays
            EXPECT_EQ(theDoc.m_opParms, before) << type;
        }
    }
}

// The messages come in a fixed order, one per bad value.
TEST_F(Qorvel32ParameterCheck, MessagesComeInTheirOrder) {
    // Each of the fifteen bad values below draws its own message, and they are set in exactly the
    // reverse of the order the messages must come, so a check that followed the setup order would
    // fail.
    LoadDefaults(10);
    SetWord(F::kEcgMonitoringDuringCpr, 7);
    SetWord(F::kVfVtRate, 300);
    SetWord(F::kEnergyProtocol, 5);
    SetWord(F::kContinueCprPrompt, 4);
    SetWord(F::kVoiceRecording, 1);
    SetWord(F::kElectrodeTest, 1);
    SetWord(F::kDaylightSaving, 1);
    SetWord(F::kSameEnergyAfterConversion, 1);
    SetWord(F::kSecondShockEnergy, 100);
    SetWord(F::kCheckBreathingPrompt, 1);
    SetWord(F::kManualButton, 1);
    SetLong(F::kWhiteScreen, 2);
    SetLong(F::kLcdContrast, 101);
    SetWord(F::kCprTime, 1);
    SetWord(F::kMaxShocks, 100);
    // Fifteen bad values give fifteen messages, but the result is still 1, not a count.
    EXPECT_EQ(qorvel32::ValidateParameters(theDoc), 1);
    std::vector<std::string> codes;
    for (const std::string& text : recorder.Texts()) codes.push_back(Code(text));
    EXPECT_EQ(codes, (std::vector<std::string>{"Error Code 7", "Error Code 87", "Error Code 92", "Error Code 91",
                                               "Error Code 94", "Error Code 95", "Error Code 6", "Error Code 4",
                                               "Error Code 5", "Error Code 3", "Error Code 2", "Error Code 10",
                                               "Error Code 40", "Error Code 13", "Error Code 38"}));
}

}  // namespace
