#include "Qorvel32/data/ModuleTables.h"

#include "Qorvel32/CQorvel32App.h"
#include "Qorvel32/PasswordFile.h"
#include "Qorvel32/data/DeviceType.h"
#include "Qorvel32/data/OpParmsDoc.h"
#include "Qorvel32/data/TypeDefaults.h"
#include "common/parameters/DocumentSettings.h"

#include <span>

namespace qorvel32 {

namespace {

namespace qp = qorvel::parameters;
using qp::FieldWidth;
using qp::OpParms;
using qp::SettingKind;
using F = OpParmsDoc;

// The tables and texts are constinit: the library's load reads them, possibly before this
// file's dynamic initialisation would have run.
// Read in this order when the library is loaded. A missing or unusable port stays 1 silently
// and is never written back; the whole "MoreComPorts" value is kept.
constinit const qp::SettingRow kSettingRows[] = {
    {qp::kSettingProgramPath, "Qorvel", "Program-Path", SettingKind::ProgramPath},
    {qp::kSettingPort, "CommPort", "Port", SettingKind::Port},
    {qp::kSettingDataLocation, "Qorvel", "DataLocation", SettingKind::Byte, &qp::DocumentSettings::m_dataLocation, 1, 3},
    {qp::kSettingCardSocket, "Qorvel", "CardSocket", SettingKind::Byte, &qp::DocumentSettings::m_cardSocket, 1, 2},
    {qp::kSettingUartType, "Qorvel", "UartType", SettingKind::Byte, &qp::DocumentSettings::m_uartType, 0, 4},
    {qp::kSettingMoreComPorts, "Qorvel", "MoreComPorts", SettingKind::MoreComPorts},
    // The password file's scrambling byte, shared with the programs that read the file. 0 would
    // leave the characters as typed, so it is not taken.
    {CQorvel32App::kSettingPasswordScramble, "Qorvel", "PasswordScramble", SettingKind::KeptByte,
     &qp::DocumentSettings::m_passwordScramble, 1, 255, kDefaultPasswordScramble},
};

// The record before every call; the fields not named keep what they hold.
constinit const qp::FieldValue kStartValues[] = {
    {F::kSecondShockEnergy, FieldWidth::Word, 300},
    {F::kMaxShocks, FieldWidth::Word, 99},
    {F::kSameEnergyAfterConversion, FieldWidth::Word, OpParms::kYes},
    {F::kDaylightSaving, FieldWidth::Word, OpParms::kYes},
    {F::kElectrodeTest, FieldWidth::Word, OpParms::kYes},
    {F::kVoiceRecording, FieldWidth::Word, 0},
    {F::kModelNumber, FieldWidth::Byte, 0},
    {F::kSerialNumber, FieldWidth::Byte, 0},
    {F::kContinueCprPrompt, FieldWidth::Word, 0},
    {F::kAsystolePrompt, FieldWidth::Word, 0},
    {F::kCprTime, FieldWidth::Word, 60},
    {F::kLcdContrast, FieldWidth::Long, 40},
    {F::kWhiteScreen, FieldWidth::Long, 0},
    {F::kManualButton, FieldWidth::Word, OpParms::kYes},
    {F::kEcgMonitoringDuringCpr, FieldWidth::Word, 0},
    {F::kEnergyProtocol, FieldWidth::Word, 0},
    {F::kVfVtRate, FieldWidth::Word, 160},
    {F::kSvtRate, FieldWidth::Word, 330},
    {F::kCheckBreathingPrompt, FieldWidth::Word, OpParms::kYes},
    {F::kSelfTestTime, FieldWidth::Word, 3},
    {F::kCprPromptSet, FieldWidth::Word, 0},
    {F::kInitialPrompt, FieldWidth::Word, 0},
    {F::kRemainInManualMode, FieldWidth::Word, 1},
};

}  // namespace

const qp::ParameterTables& ModuleParameterTables() {
    static const qp::ParameterTables tables{
        .settings = {.fileName = "Qorvel.ini",
                     .rows = kSettingRows,
                     .missingPortDetects = false,
                     .moreComPortsMask = 0xFFFFFFFFu},
        .parameterFileStem = "Parama",
        .errorFileStem = "Errora",
        .passwordFileName = "Password.txt",
        .recordStartValues = kStartValues,
        .defaultMasksAtStart = false,
        .identity = &ModuleIdentityRules(),
        .deviceTypes = kDeviceTypes,
        .typeDefaults = kTypeDefaults,
        .cprConfigBits = false,
        .compareRows = std::span(kCompareRows, kCompareRowCount),
        .compareApplies = CompareApplies,
        .compareKeepsName = true,
        .textFileLines = std::span(kTextFileLines, kTextFileLineCount),
        .selectableOptions = BuildSelectableOptions,
        .selectableOptionsColumns = {"Parameter", "Value"},
    };
    return tables;
}

}  // namespace qorvel32
