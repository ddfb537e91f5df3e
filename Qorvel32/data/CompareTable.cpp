// The comparison table of this module: which fields a set verifies, in which order, and what a
// difference reports. Types below 8 are not verified at all; several rows count for type 10
// only.
#include "Qorvel32/data/ModuleTables.h"

#include "Qorvel32/DataLocation.h"
#include "Qorvel32/data/DeviceType.h"
#include "Qorvel32/data/Firmware.h"
#include "Qorvel32/data/OpParmsDoc.h"
#include "common/parameters/ParameterDocument.h"
#include "common/parameters/ParameterHost.h"
#include "platform/ui/MessageBox.h"

namespace qorvel32 {

namespace {

using qorvel::parameters::CompareContext;
using qorvel::parameters::CompareRow;
using Width = qorvel::parameters::CompareWidth;
using F = OpParmsDoc;

constexpr int kFirstVerifiedType = 8;
constexpr unsigned kMsgReopenLid = 8111;

bool IsType10(CompareContext& c) { return c.DeviceType() == kTypeWithDisplayOptions; }

bool IsType10WithManualButton(CompareContext& c) {
    return IsType10(c) && !IsEarlyH6(c.Written().m_codeVersionText);
}

bool IsType10WithManualMode(CompareContext& c) {
    return IsType10WithManualButton(c) &&
           c.Answer().m_opParms.U16(F::kParameterVersion) >= kFirstVersionWithManualMode;
}

// The factory's model and serial number are compared only where the set gave them to the device:
// another location keeps its own.
bool IdentityWasSent(CompareContext& c) { return LocationTakesIdentity(c.Written().m_dataLocation); }

// On H6 firmware below 23 the device takes the new second shock only after its lid was opened
// again: the user is told so, and the difference does not count.
bool SecondShockNeedsLidReopened(CompareContext& c) {
    if (!IsH6Below23(c.Written().m_codeVersionText)) return false;
    c.Written().Host().ShowMessage(kMsgReopenLid, platform::ui::MB_OK, 0);
    return true;
}

}  // namespace

bool CompareApplies(CompareContext& context) { return context.DeviceType() >= kFirstVerifiedType; }

// Walked in order; the first difference wins.
constinit const CompareRow kCompareRows[] = {
    {0, false, false, 0, F::kSecondShockEnergy, Width::Word, 0, 5233, 1, nullptr, SecondShockNeedsLidReopened},
    {0, false, false, 0, F::kEnergyProtocol, Width::Word, 0, 5226, 20},
    {0, false, false, 0, F::kCheckBreathingPrompt, Width::Word, 0, 5134, 23, IsType10},
    {0, false, false, 0, F::kSameEnergyAfterConversion, Width::Word, 0, 5116, 3},
    {0, false, false, 0, F::kContinueCprPrompt, Width::Word, 0, 5121, 10},
    {0, false, false, 0, F::kAsystolePrompt, Width::Word, 0, 5124, 11},
    {0, false, false, 0, F::kEcgMonitoringDuringCpr, Width::Word, 0, 5130, 19},
    {0, false, false, 0, F::kDaylightSaving, Width::Word, 0, 5117, 4},
    {0, false, false, 0, F::kElectrodeTest, Width::Word, 0, 5118, 5},
    {0, false, false, 0, F::kCprTime, Width::Word, 0, 5125, 12},
    {0, false, false, 0, F::kMaxShocks, Width::Word, 0, 5113, 2},
    {0, false, false, 0, F::kSvtRate, Width::Word, 0, 5131, 22},
    {0, false, false, 0, F::kVfVtRate, Width::Word, 0, 5112, 21},
    {0, true, false, 0, F::kModelNumber, Width::Text, 0, 5120, 7, IdentityWasSent},
    {0, true, false, 0, F::kSerialNumber, Width::Text, 0, 5119, 8, IdentityWasSent},
    {0, false, false, 0, F::kLcdContrast, Width::Long, 0, 5137, 15, IsType10},
    {0, false, false, 0, F::kWhiteScreen, Width::Long, 0, 5135, 16, IsType10},
    {0, false, false, 0, F::kManualButton, Width::Word, 0, 5138, 18, IsType10WithManualButton},
    {0, false, false, 0, F::kRemainInManualMode, Width::Word, 0, 5139, 27, IsType10WithManualMode},
};
const std::size_t kCompareRowCount = std::size(kCompareRows);

}  // namespace qorvel32
