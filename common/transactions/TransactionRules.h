#pragma once
// The data in which the modules' get and set transactions differ: the command codes, the
// validation before a set, the record's conversion to and from the block the device exchanges,
// how the reply's status word decides, the messages and the closing messages. Each module
// supplies one through its TransactionHost; the transactions never ask which module they serve.
#include "common/parameters/OpParms.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace qorvel::transactions {

inline constexpr std::size_t kRecordBlockSize = 128;
using RecordBlock = std::span<std::uint8_t, kRecordBlockSize>;
using ConstRecordBlock = std::span<const std::uint8_t, kRecordBlockSize>;

// What packing and unpacking the record may ask.
struct BlockContext {
    std::function<bool(int code)> isSupported;  // capability of the device identified last
    bool factoryMode = false;
    // Unpacking: the block's model and serial number become the record's (else the record's
    // are emptied, where the module's conversion carries them at all).
    bool copyIdentity = true;
};

// Where a transaction reads or writes the record, as the module's location choice left it.
enum class Location {
    DeviceMemory,    // the AED's own memory, over the link
    DeviceCardSlot,  // the card in the AED's slot, over the link (a get reads nothing there)
    PcCard,          // a card in the PC, without any link
};

// What a device this module does not serve ends in.
enum class UnservedDevice {
    Message,  // the "not supported" message (a set asks only interactively)
    Refuse,   // the refusal run result, no message, and the interactive dialog closes
};

// What the validation before a set sees; it answers 0 or the transaction result that stops the
// set. It decides itself in which modes it tests.
struct ValidationInput {
    const parameters::OpParms& record;
    bool silent = false;
    bool factoryMode = false;
    bool modelChangePending = false;
    // Device type of the document's model, for limits that depend on it; asked only when needed
    // (an empty model field makes the document identify the device first).
    std::function<int()> deviceType;
};

// One test of the reply's status word s, tried in the table's order; the first that holds gives
// its result.
enum class StatusTest {
    Equals,       // s equals the mask
    NoneOutside,  // s has no bit outside the mask
    AnyOutside,   // s has a bit outside the mask
    AnyOf,        // s has a bit of the mask
};
// The result of a rule that lets the transaction verify what the device stored.
inline constexpr int kStatusVerify = -1;
struct StatusRule {
    StatusTest test;
    std::uint32_t mask;
    int result;
};

// The message that closes a set transaction with an outcome.
struct ClosingMessage {
    bool completed;
    int result;
    unsigned messageId;
    unsigned style;            // of the message box
    bool namesDifference;      // followed by two line feeds and the parameter that differed
};

// String-table ids the transactions show.
struct TransactionTexts {
    unsigned outOfMemory;
    unsigned getSucceeded;
    unsigned modelNotSupported;
    unsigned tableVersionMismatch;
    unsigned modelChangeGetFailed;
    unsigned meterSending;
    unsigned meterCompleted;
    unsigned meterReceivingParameters;
    unsigned meterReceivingVerification;
    // Where the dialog's own value check judges a received record: its corrections make the get
    // fail with these (from the device, from a PC card).
    unsigned getCorrected = 0;
    unsigned cardGetCorrected = 0;
    unsigned cardWritten = 0;  // a set wrote a PC card
};

// Meter texts a module words inline instead of in its string table; an empty text: the id's.
struct MeterWords {
    std::string_view sending;
    std::string_view completed;
    std::string_view receivingParameters;
    std::string_view receivingVerification;
};

struct TransactionRules {
    std::uint8_t getCommand = 0;
    std::uint8_t setCommand = 0;
    std::uint8_t setCommandFactory = 0;
    // Sets into the device's card slot (none where the module has no such target).
    std::uint8_t setCommandCardSlot = 0;
    std::uint8_t setCommandCardSlotFactory = 0;

    int (*validate)(const ValidationInput& input) = nullptr;
    // Tests after the dialog's own corrections (correctBeforeSet), in the same way.
    int (*checkLimits)(const ValidationInput& input) = nullptr;
    // The record as the device receives it, and a received block into a record.
    void (*pack)(const parameters::OpParms& record, RecordBlock block, const BlockContext& context) = nullptr;
    void (*unpack)(ConstRecordBlock block, parameters::OpParms& record, const BlockContext& context) = nullptr;

    // Where the set reply carries its status word (little-endian 32 bits), the tests on it, and
    // the bit by which the device reports that daylight saving time changed.
    std::size_t statusOffset = 124;
    std::span<const StatusRule> statusRules;
    int statusOtherwise = 0;  // the result when no rule holds
    std::uint32_t daylightChangedBit = 0;

    std::span<const ClosingMessage> closingMessages;
    TransactionTexts texts{};
    // Where the record is packed by its device type: a set writes into the memory of an AED of
    // another type no record that nobody chose for it (in the factory a model the user typed or
    // a station's file carries is chosen), but shows this text (%1 the record's model and type,
    // %2 the AED's). Empty: the record goes to any AED.
    std::string_view recordTypeMismatch{};
    MeterWords meterWords{};
    // Controls a successful interactive get enables before the capabilities decide the rest.
    std::span<const int> enabledAfterGet;
    // Controls that write the record, off after a get that cleared the record and read none,
    // until a get reads one: the controls still show the record before it.
    std::span<const int> disabledWhileRecordCleared;

    bool clearRecordBeforeGet = false;  // a failed get leaves the record cleared
    bool checkIdentityRecord = false;   // the device's identity record is checked (questions)
    bool checkTableVersion = false;     // an interactive set needs the table version of the get
    bool keepVerifiedReply = false;     // a verified reply becomes the document's record

    UnservedDevice unservedDevice = UnservedDevice::Message;
    // The device is judged only on an identity this transaction read: without a link, or with
    // a device that answered only the legacy handshake, a get or set fails before that test.
    bool freshIdentityOnly = false;
    bool forgetRateBeforeGet = false;   // the get negotiates the rate afresh
    bool correctAfterGet = false;       // the dialog's value check judges a received record
    bool correctBeforeSet = false;      // an interactive set runs the dialog's value check first
    bool fileFailureToldAtOnce = true;  // a set's file failure shows its message before the closing one
    bool writtenClearsRunResult = true; // a written record sets the run result to 0 again
    bool restoreWithoutDefaults = false;  // restore writes also when the type has no defaults
    // Where a PC card's sector carries the record (behind the card type).
    std::size_t cardRecordOffset = 1;
};

}  // namespace qorvel::transactions
