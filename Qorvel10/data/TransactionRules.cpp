/*
 * Sets out this module's parameter get and set for the shared transaction code. It gives the
 * command codes, the checks run before an interactive set and the record packing functions. It
 * also gives the rules that map the reply's status word at offset 124 to a result, and the message
 * that closes each result. The status rules are kept in the order in which they are tried.
 */
#include "Qorvel10/data/TransactionRules.h"

#include "common/link/LinkTypes.h"
#include "common/maindialog/MainDialogIds.h"
#include "common/transactions/SetResult.h"
#include "platform/ui/MessageBox.h"


namespace qorvel10 {

namespace {

namespace qt = qorvel::transactions;
using qt::ClosingMessage;
using qt::StatusRule;
using qt::StatusTest;
using namespace qorvel::maindialog;

constexpr unsigned kInfo = platform::ui::MB_ICONINFORMATION;
constexpr unsigned kPlain = platform::ui::MB_OK;

// Tried in this order: the denial only as the whole word; a word with nothing but the daylight
// saving bit is verified; then the refusals.
constexpr StatusRule kStatusRules[] = {
    {StatusTest::Equals, 0x10000000, kSetDenied},
    {StatusTest::NoneOutside, 0x8000, qt::kStatusVerify},
    {StatusTest::AnyOutside, 0x80C0, kSetRefusedByDevice},
    {StatusTest::AnyOf, 0x40, kNoContinueCprPrompt},
    {StatusTest::AnyOf, 0x80, kNoAsystolePrompt},
};

// Each result gets a closing message id and box style. SET_FILE_FAILED, SET_NO_LINK,
// SET_SEND_FAILED and kSetRefusedByDevice all share message 8041.
constexpr ClosingMessage kClosingMessages[] = {
    {true, qt::SET_WRITTEN, 6708, kInfo, false},
    {true, qt::SET_WRITTEN_DAYLIGHT_ON, 6717, kInfo, false},
    {true, qt::SET_WRITTEN_DAYLIGHT_OFF, 6718, kInfo, false},
    {false, qt::SET_NO_REPLY, 8042, kPlain, false},
    {false, kSetDenied, 8090, kPlain, false},
    {false, kSetRefusedByDevice, 8041, kPlain, false},
    {false, kNoContinueCprPrompt, 8011, kPlain, false},
    {false, kNoAsystolePrompt, 8012, kPlain, false},
    // Nothing was written: the link or the file has said why, this says what it cost.
    {false, qt::SET_FILE_FAILED, 8041, kPlain, false},
    {false, kModelOutOfRange, 8088, kPlain, false},
    {false, kNotProgrammable, 8089, kPlain, false},
    {false, kSvtNotAboveVfVt, 7533, kPlain, false},
    {false, qt::SET_WRONG_PARAMETERS, 8093, kPlain, true},
    {false, qt::SET_NO_LINK, 8041, kPlain, false},
    {false, qt::SET_SEND_FAILED, 8041, kPlain, false},
    {false, kMaxShocksInvalid, 8108, kPlain, false},
    {false, kCprTimeInvalid, 8087, kPlain, false},
};

// Both lists hold IDC_SET, which the dialog also disables at start-up.
constexpr int kEnabledAfterGet[] = {IDC_SET, IDC_RESTORE, IDC_IDENTIFIERS, IDC_MAX_SHOCKS_SPIN, IDC_CHANGE_MODEL};
constexpr int kDisabledWhileRecordCleared[] = {IDC_SET, IDC_RESTORE, IDC_CHANGE_MODEL};

// 255 is accepted on its own as the shock limit, outside the 3 to 99 range.
constexpr int kUnlimitedShocks = 255;
constexpr std::int32_t kFirstFactoryModel = 1000;
constexpr std::int32_t kLastFactoryModel = 88500;
constexpr std::int32_t kFirstLockedModel = 34350;
constexpr std::int32_t kLastLockedModel = 34399;

}  // namespace

// The checks run in a fixed order and the first failure is returned; 0 lets the record be sent.
// Example: VF/VT 180 with SVT 160 returns kSvtNotAboveVfVt, while SVT 330 passes. SVT 0 skips the
// rate check entirely, as does a pending model change.
int ValidateBeforeSet(const qt::ValidationInput& input) {
    // An automation run writes its parameter file as it is.
    if (input.silent) return 0;
    const auto& r = input.record;
    const int shocks = r.MaxShocks();
    // Example: 2 and 100 fail; 3, 99 and 255 pass.
    if (shocks != kUnlimitedShocks && (shocks < 3 || shocks > 99)) return kMaxShocksInvalid;
    if (r.CprTime() < 60 || r.CprTime() > 180) return kCprTimeInvalid;
    if (r.SvtRate() != 0 && r.VfVtRate() >= r.SvtRate() && !input.modelChangePending) return kSvtNotAboveVfVt;
    const std::int32_t model = r.ModelNumberValue();
    // In the factory any model outside 1000 to 88500 is refused. Elsewhere only 34350 to 34399 is
    // refused, so model 34380 returns kNotProgrammable.
    if (input.factoryMode) {
        if (model > kLastFactoryModel || model < kFirstFactoryModel) return kModelOutOfRange;
    } else if (model >= kFirstLockedModel && model <= kLastLockedModel) {
        return kNotProgrammable;
    }
    return 0;
}

// A function-local static built on the first call; every caller gets the same rules.
const qt::TransactionRules& ModuleTransactionRules() {
    static const qt::TransactionRules rules{
        .getCommand = qorvel::link::CMD_GET_PARAMETERS,
        .setCommand = qorvel::link::CMD_SET_PARAMETERS,
        .setCommandFactory = qorvel::link::CMD_SET_PARAMETERS_FACTORY,
        .validate = ValidateBeforeSet,
        .pack = PackRecordBlock,
        .unpack = UnpackRecordBlock,
        .statusOffset = 124,
        .statusRules = kStatusRules,
        .statusOtherwise = kSetRefusedByDevice,
        .daylightChangedBit = 0x8000,
        .closingMessages = kClosingMessages,
        .texts = {.outOfMemory = 8058,
                  .getSucceeded = 6710,
                  .modelNotSupported = 8098,
                  .tableVersionMismatch = 8109,
                  .modelChangeGetFailed = 8056,
                  .meterSending = 9528,
                  .meterCompleted = 9529,
                  .meterReceivingParameters = 953,
                  .meterReceivingVerification = 9530},
        .enabledAfterGet = kEnabledAfterGet,
        .disabledWhileRecordCleared = kDisabledWhileRecordCleared,
        .clearRecordBeforeGet = true,
        .checkIdentityRecord = true,
        .checkTableVersion = true,
        .keepVerifiedReply = true,
    };
    return rules;
}

}  // namespace qorvel10
