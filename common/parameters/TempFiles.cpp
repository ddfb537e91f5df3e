#include "Qorvel10/CQorvel10App.h"
#include "common/parameters/CFileClass.h"
#include "platform/doc/File.h"

#include <filesystem>
#include <string>

namespace qorvel10 {

void CQorvel10App::InitTempFiles() {
    // The count of calls in progress is part of the names, so nested calls use files of their own.
    const long n = Module().GetLockCount();
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::current_path(ec);
    // Without a readable current directory the bare names still lie in it.
    const std::filesystem::path base = ec ? std::filesystem::path() : dir;
    theDoc.m_paramFilePath = platform::JoinPath(base, "Param" + std::to_string(n) + ".tmp").string();
    theDoc.m_errorFilePath = platform::JoinPath(base, "Error" + std::to_string(n) + ".tmp").string();

    OpParms& r = theDoc.m_opParms;
    r.SetSecondShockEnergy(300);
    r.SetMaxShocks(99);
    r.SetSameEnergyAfterConversion(OpParms::kYes);
    r.SetDaylightSaving(OpParms::kYes);
    r.SetElectrodeTest(OpParms::kYes);
    r.SetVoiceRecording(0);
    r.MutableModelField()[0] = 0;
    r.MutableSerialField()[0] = 0;
    r.SetCprPrompt(0);
    r.SetAsystolePrompt(0);
    r.SetCprTime(60);
    r.SetEnergyProtocol(0);
    r.SetVfVtRate(160);
    r.SetSvtRate(330);
    r.SetEcgMonitoringDuringCpr(0);
    r.SetCheckBreathingPrompt(OpParms::kYes);
    r.SetLcdContrast(40);
    r.SetWhiteScreen(0);
    r.SetManualButtonWord(OpParms::kYes);  // byte 89 becomes 0
    r.SetRemainInManualMode(1);
    r.SetPromptSoundLevel(6);
    theDoc.SetCprFirst(false);
    theDoc.SetCompressionsOnlyCpr(false);
    theDoc.SetUkCpr(false);

    // Until the next identification every capability but read-only answers no.
    m_aedInfo.SetDefaultMasks();
}

}  // namespace qorvel10
