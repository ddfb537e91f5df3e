#include "Qorvel32/data/TransactionRules.h"

#include "Qorvel32/CFileClass.h"
#include "Qorvel32/data/OpParmsDoc.h"
#include "common/maindialog/MainDialogIds.h"
#include "common/transactions/SetResult.h"
#include "platform/ui/MessageBox.h"

namespace qorvel32 {

namespace {

namespace qt = qorvel::transactions;
using qt::ClosingMessage;
using qt::StatusRule;
using qt::StatusTest;
using F = OpParmsDoc;
using namespace qorvel::maindialog;

constexpr unsigned kInfo = platform::ui::MB_ICONINFORMATION;
constexpr unsigned kPlain = platform::ui::MB_OK;

// Tried in this order; a word that none of them holds for (0 or the daylight-saving bit alone)
// is verified.
constexpr StatusRule kStatusRules[] = {
    {StatusTest::Equals, 0x10000000, kSetDenied},
    {StatusTest::AnyOutside, 0x80C0, kSetRefusedByDevice},
    {StatusTest::AnyOf, 0x40, kNoContinueCprPrompt},
    {StatusTest::AnyOf, 0x80, kNoAsystolePrompt},
};

constexpr ClosingMessage kClosingMessages[] = {
    {true, qt::SET_WRITTEN, 6708, kInfo, false},
    {true, qt::SET_WRITTEN_DAYLIGHT_ON, 6717, kInfo, false},
    {true, qt::SET_WRITTEN_DAYLIGHT_OFF, 6718, kInfo, false},
    {false, qt::SET_NO_REPLY, 8042, kPlain, false},
    {false, kSetDenied, 8090, kPlain, false},
    {false, kSetRefusedByDevice, 8041, kPlain, false},
    {false, kNoContinueCprPrompt, 8011, kPlain, false},
    {false, kNoAsystolePrompt, 8012, kPlain, false},
    // A temporary file could not be written or read, so nothing was written. The set shows no
    // message of its own first (fileFailureToldAtOnce is off): this is the failure's only one.
    {false, qt::SET_FILE_FAILED, 8053, kPlain, false},
    {false, kModelOutOfRange, 8088, kPlain, false},
    {false, kNotProgrammable, 8089, kPlain, false},
    {false, kSvtNotAboveVfVt, 7533, kPlain, false},
    {false, qt::SET_WRONG_PARAMETERS, 8093, kPlain, true},
    {false, qt::SET_NO_LINK, 8041, kPlain, false},
    {false, 113, 8106, kPlain, false},
    {false, qt::SET_SEND_FAILED, 8084, kPlain, false},
    {false, kShocksOutside6To255, 8108, kPlain, false},
    {false, kShocksOutside3To99, 8107, kPlain, false},
    {false, kShocksOutside3To99Or255, 8105, kPlain, false},
    {false, kCprTimeOutOfRange, 8110, kPlain, false},
};

constexpr int kEnabledAfterGet[] = {IDC_SET, IDC_RESTORE, IDC_MAX_SHOCKS_SPIN};
constexpr int kDisabledWhileRecordCleared[] = {IDC_SET, IDC_RESTORE};

constexpr std::uint16_t kUnlimitedShocks = 255;
constexpr std::int32_t kFirstFactoryModel = 1000;
constexpr std::int32_t kLastFactoryModel = 88500;
constexpr std::int32_t kFirstLockedModel = 34350;
constexpr std::int32_t kLastLockedModel = 34399;

// The card slot's set commands.
constexpr std::uint8_t kSetCardSlot = 22;
constexpr std::uint8_t kSetCardSlotFactory = 23;

// The conversion is the global document's own, and the record given is that document's (or, on a
// get, a record to fill): the device type and firmware that decide which fields travel are the
// global document's as it stands, and in the factory packing empties that document's identity
// where the target takes none, which the const record given cannot carry.
void PackRecordBlock(const qorvel::parameters::OpParms&, qt::RecordBlock block, const qt::BlockContext&) {
    theDoc.PackParameterBlock(block, 0);
}
void UnpackRecordBlock(qt::ConstRecordBlock block, qorvel::parameters::OpParms& record, const qt::BlockContext& context) {
    theDoc.UnpackParameterRecord(block, context.copyIdentity, record);
}

}  // namespace

int ValidateBeforeSet(const qt::ValidationInput& input) {
    const std::int32_t model = input.record.ModelNumberValue();
    if (input.factoryMode) {
        if (model < kFirstFactoryModel || model > kLastFactoryModel) return kModelOutOfRange;
    } else if (model >= kFirstLockedModel && model <= kLastLockedModel) {
        return kNotProgrammable;
    }
    return 0;
}

int CheckLimitsBeforeSet(const qt::ValidationInput& input) {
    // An automation run writes its parameter file as it is.
    if (input.silent) return 0;
    const auto& r = input.record;
    const int type = input.deviceType();
    const std::uint16_t shocks = r.U16(F::kMaxShocks);
    if (type == 3 || type == 5) {
        if (shocks != kUnlimitedShocks && (shocks < 3 || shocks > 99)) return kShocksOutside3To99Or255;
    } else if (type <= 4) {
        if (shocks < 6 || shocks > 255) return kShocksOutside6To255;
    } else if (shocks < 3 || shocks > 99) {
        return kShocksOutside3To99;
    }
    if (r.U16(F::kCprTime) < 60 || r.U16(F::kCprTime) > 180) return kCprTimeOutOfRange;
    // "No therapy" (330) is above every VF/VT rate.
    const std::uint16_t vfvt = r.U16(F::kVfVtRate);
    if (type > 4 && type != 5 && vfvt != 0 && r.U16(F::kSvtRate) <= vfvt) return kSvtNotAboveVfVt;
    return 0;
}

const qt::TransactionRules& ModuleTransactionRules() {
    static const qt::TransactionRules rules{
        .getCommand = 0x11,
        .setCommand = 0x12,
        .setCommandFactory = 0x13,
        .setCommandCardSlot = kSetCardSlot,
        .setCommandCardSlotFactory = kSetCardSlotFactory,
        .validate = ValidateBeforeSet,
        .checkLimits = CheckLimitsBeforeSet,
        .pack = PackRecordBlock,
        .unpack = UnpackRecordBlock,
        .statusOffset = 124,
        .statusRules = kStatusRules,
        .statusOtherwise = qt::kStatusVerify,
        .daylightChangedBit = 0x8000,
        .closingMessages = kClosingMessages,
        .texts = {.outOfMemory = 8058,
                  .getSucceeded = 6710,
                  .modelNotSupported = 8098,
                  .tableVersionMismatch = 0,
                  .modelChangeGetFailed = 0,
                  .meterSending = 0,
                  .meterCompleted = 0,
                  .meterReceivingParameters = 0,
                  .meterReceivingVerification = 0,
                  .getCorrected = 8056,
                  .cardGetCorrected = 8057,
                  .cardWritten = 6708},
        .recordTypeMismatch = "The parameters are for AED model %1,\nbut the AED connected is model %2.\n"
                              "Nothing was sent.\n\nPlease perform Get AED Configuration first.",
        .meterWords = {.sending = "Sending command...",
                       .completed = "Completed!",
                       .receivingParameters = "Receiving Parameters...",
                       .receivingVerification = "Receiving Verification..."},
        .enabledAfterGet = kEnabledAfterGet,
        .disabledWhileRecordCleared = kDisabledWhileRecordCleared,
        .clearRecordBeforeGet = false,
        .checkIdentityRecord = false,
        .checkTableVersion = false,
        .keepVerifiedReply = false,
        .unservedDevice = qt::UnservedDevice::Refuse,
        .freshIdentityOnly = true,
        .forgetRateBeforeGet = true,
        .correctAfterGet = true,
        .correctBeforeSet = true,
        .fileFailureToldAtOnce = false,
        .writtenClearsRunResult = false,
        .restoreWithoutDefaults = true,
        .cardRecordOffset = 1,
    };
    return rules;
}

}  // namespace qorvel32
