/*
 * Gathers the module's data for the shared device-parameter code into one ParameterTables object.
 * This covers the ini file's setting rows, the temporary-file stems and the record's start values.
 * It also refers to the device types, type defaults, compare rows, text-file lines and the
 * Selectable Options builder defined in other files. The start values clear the three CPR
 * configuration bits and set the named fields before every call.
 */
#include "Qorvel10/data/ModuleTables.h"

#include "Qorvel10/data/DeviceType.h"
#include "Qorvel10/data/TypeDefaults.h"
#include "common/parameters/DocumentSettings.h"

#include <span>

namespace qorvel10 {

namespace {

namespace qp = qorvel::parameters;
using qp::FieldWidth;
using qp::OpParms;
using qp::SettingKind;

// Read in this order. A missing port starts the port detection.
const qp::SettingRow kSettingRows[] = {
    {qp::kSettingProgramPath, "Qorvel", "Program-Path", SettingKind::ProgramPath},
    {qp::kSettingPort, "CommPort", "Port", SettingKind::Port},
    {qp::kSettingDataLocation, "Qorvel", "DataLocation", SettingKind::Byte, &qp::DocumentSettings::m_dataLocation, 1, 3},
    {qp::kSettingUartType, "Qorvel", "UartType", SettingKind::Byte, &qp::DocumentSettings::m_uartType, 0, 4},
    {qp::kSettingMoreComPorts, "Qorvel", "MoreComPorts", SettingKind::MoreComPorts},
};

// The record before every call; the fields not named keep what they hold.
const qp::FieldValue kStartValues[] = {
    {OpParms::kSecondShockEnergy, FieldWidth::Word, 300},
    {OpParms::kMaxShocks, FieldWidth::Word, 99},
    {OpParms::kSameEnergyAfterConversion, FieldWidth::Word, OpParms::kYes},
    {OpParms::kDaylightSaving, FieldWidth::Word, OpParms::kYes},
    {OpParms::kElectrodeTest, FieldWidth::Word, OpParms::kYes},
    {OpParms::kVoiceRecording, FieldWidth::Word, 0},
    {OpParms::kModelField, FieldWidth::Byte, 0},
    {OpParms::kSerialField, FieldWidth::Byte, 0},
    {OpParms::kCprPrompt, FieldWidth::Word, 0},
    {OpParms::kAsystolePrompt, FieldWidth::Word, 0},
    {OpParms::kCprTime, FieldWidth::Word, 60},
    {OpParms::kEnergyProtocol, FieldWidth::Word, 0},
    {OpParms::kVfVtRate, FieldWidth::Word, 160},
    {OpParms::kSvtRate, FieldWidth::Word, 330},
    {OpParms::kEcgMonitoringDuringCpr, FieldWidth::Word, 0},
    {OpParms::kCheckBreathingPrompt, FieldWidth::Word, OpParms::kYes},
    {OpParms::kLcdContrast, FieldWidth::Long, 40},
    {OpParms::kWhiteScreen, FieldWidth::Long, 0},
    {OpParms::kManualButton, FieldWidth::Word, OpParms::kYes},  // byte 89 becomes 0
    {OpParms::kRemainInManualMode, FieldWidth::Word, 1},
    {OpParms::kPromptSoundLevel, FieldWidth::Word, 6},
    {OpParms::kCprConfigBits, FieldWidth::ClearBits,
     OpParms::kCprFirst | OpParms::kCompressionsOnlyCpr | OpParms::kUkCpr},
};

}  // namespace

const qp::ParameterTables& ModuleParameterTables() {
    // kCompareRows and kTextFileLines reach this file through declarations with no bound, so
    // std::size cannot measure them, and their count constants give the spans their lengths.
    // kDeviceTypes is constinit, so it holds its rows before this static is first built, whatever
    // order the files' statics run in. The whole object is built on the first call and shared by
    // every later one.
    static const qp::ParameterTables tables{
        .settings = {.fileName = "Qorvel.ini",
                     .rows = kSettingRows,
                     .missingPortDetects = true,
                     .moreComPortsMask = 0xFFu},
        .parameterFileStem = "Param",
        .errorFileStem = "Error",
        .recordStartValues = kStartValues,
        .defaultMasksAtStart = true,
        .deviceTypes = kDeviceTypes,
        .typeDefaults = kTypeDefaults,
        .cprConfigBits = true,
        .compareRows = std::span(kCompareRows, kCompareRowCount),
        .textFileLines = std::span(kTextFileLines, kTextFileLineCount),
        .selectableOptions = BuildSelectableOptions,
    };
    return tables;
}

}  // namespace qorvel10
