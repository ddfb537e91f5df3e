#pragma once
// What the tests of this module's main dialog share: the dialog with its window, a document of
// a chosen device type (code version, the 30-second CPR prompt option, an identity record or
// none), settings in a fresh folder, answered message boxes and a recorder of the commands the
// buttons start.
#include "Qorvel32/CFileClass.h"
#include "Qorvel32/CQorvel32App.h"
#include "Qorvel32/CQorvel9xDlg.h"
#include "Qorvel32/MainDialogCommands.h"
#include "Qorvel32/data/MainDialogData.h"
#include "Qorvel32/data/OpParmsDoc.h"
#include "common/parameters/IdentityRecord.h"
#include "platform/ui/GuiApplication.h"
#include "tests/settings/ScopedEnv.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ModalUser.h"
#include "tests/support/TempDir.h"

#include <QScrollBar>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace qvtest {

using qorvel32::OpParmsDoc;

// A model number (and code version) of each device type 1 to 12; type 0 is a model no table
// row knows.
struct TypeModel {
    const char* model;
    const char* codeVersion;
};
inline TypeModel ModelOfType(int type) {
    static const TypeModel kModels[] = {
        {"00050000", ""}, {"00006200", ""},  {"00006200", "RT.05"}, {"00034100", ""}, {"00006400", ""},
        {"00088200", ""}, {"00034200", ""}, {"00034200", "D4.20"}, {"00034300", ""}, {"00034350", ""},
        {"00034400", ""}, {"00006690", ""},  {"00006695", ""},
    };
    return kModels[type];
}

// Records what the buttons start; the password dialog ends with the preset button.
class RecordingCommands : public qorvel32::MainDialogCommands {
public:
    void OnGetAedConfiguration(qorvel32::CQorvel9xDlg&) override { calls.push_back("get"); }
    void OnSetAedConfiguration(qorvel32::CQorvel9xDlg&) override { calls.push_back("set"); }
    void OnRestoreDefaultConfiguration(qorvel32::CQorvel9xDlg&) override { calls.push_back("restore"); }
    int RunChangePassword(platform::ui::Dialog* parent) override {
        calls.push_back(parent ? "password over the dialog" : "password");
        return passwordResult;
    }
    void RunCalibration(platform::ui::Dialog*, const qorvel32::CalibrationStart& s) override {
        calls.push_back("calibration " + std::to_string(s.shockChargesWeight) + " " +
                        std::to_string(s.minutesOfOperationWeight) + " " + std::to_string(s.standbyDaysWeight) + " " +
                        std::to_string(s.phase1MeasuredCapacitance) + " " + std::to_string(s.ecgAdcOffset));
    }
    void RunBatterySettings(platform::ui::Dialog*) override { calls.push_back("battery"); }
    void RunMbat(platform::ui::Dialog*) override { calls.push_back("mbat"); }

    std::vector<std::string> calls;
    int passwordResult = 1;
};

class Qorvel32DialogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::ui::EnsureGuiApplication());
        qorvel32::theApp.m_bSilent = 0;
        qorvel32::theApp.m_bFactory = 0;
        Reset();
    }
    void TearDown() override {
        qorvel32::theApp.m_bFactory = 0;
        qorvel32::theApp.SetDeviceLink(nullptr);
        qorvel32::CQorvel9xDlg::InstallCommands(nullptr);
        Reset();
    }
    static void Reset() {
        qorvel32::theDoc.m_codeVersionText.clear();
        qorvel32::theDoc.m_deviceIdentity = {};
        qorvel32::theDoc.m_aedInfo.Reset();
    }

    // A dialog with its window.
    std::unique_ptr<qorvel32::CQorvel9xDlg> Open() {
        auto dialog = std::make_unique<qorvel32::CQorvel9xDlg>(nullptr);
        EXPECT_TRUE(dialog->Create());
        return dialog;
    }

    // The document's model (and code version) of the type; the record is left as it is.
    static void UseType(int type) {
        const TypeModel m = ModelOfType(type);
        qorvel32::theDoc.m_opParms.WriteModelText(m.model);
        qorvel32::theDoc.m_codeVersionText = m.codeVersion;
        ASSERT_EQ(qorvel32::theDoc.GetAedType(-1), type) << m.model;
    }
    // The type's defaults, with its model.
    static void LoadDefaults(int type) {
        ASSERT_TRUE(qorvel32::theDoc.SetDefaultParameters(type));
        UseType(type);
    }
    static void SetOptionA(bool on) {
        auto block = qorvel32::theDoc.m_aedInfo.MutableBlock();
        block[qorvel::parameters::CAedInfo::kCapabilityOffset + qorvel::parameters::CAedInfo::kOptionA] = on ? 1 : 0;
        ASSERT_EQ(qorvel32::theDoc.HasThirtySecondCprPrompts(), on);
    }
    static void SetIdentityRecord(bool present) {
        qorvel32::theDoc.m_deviceIdentity = present ? qorvel::parameters::identity_record::Make(9, 10)
                                                    : qorvel::parameters::IdentityRecord{};
    }
    static std::uint16_t Word(OpParmsDoc::Offset field) { return qorvel32::theDoc.m_opParms.U16(field); }
    static std::uint32_t Long(OpParmsDoc::Offset field) { return qorvel32::theDoc.m_opParms.U32(field); }
    static void SetWord(OpParmsDoc::Offset field, std::uint16_t v) { qorvel32::theDoc.m_opParms.SetU16(field, v); }
    static void SetLong(OpParmsDoc::Offset field, std::uint32_t v) { qorvel32::theDoc.m_opParms.SetU32(field, v); }

    static void Spin(qorvel32::CQorvel9xDlg& dialog, int spin, bool up) {
        auto* bar = qobject_cast<QScrollBar*>(dialog.GetDlgItem(spin));
        ASSERT_NE(bar, nullptr);
        bar->triggerAction(up ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
    }

    TempDir config;
    ScopedEnv env{"QORVEL_CONFIG_DIR", config.Path().string()};
    TempDir cwd{true};
    MessageRecorder recorder;
};

}  // namespace qvtest
