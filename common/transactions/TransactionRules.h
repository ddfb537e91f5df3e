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

namespace qorvel::transactions {

inline constexpr std::size_t kRecordBlockSize = 128;
using RecordBlock = std::span<std::uint8_t, kRecordBlockSize>;
using ConstRecordBlock = std::span<const std::uint8_t, kRecordBlockSize>;

// What packing and unpacking the record may ask.
struct BlockContext {
    std::function<bool(int code)> isSupported;  // capability of the device identified last
    bool factoryMode = false;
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
    unsigned fileNotOpened;
    unsigned shortReply;
    unsigned modelNotSupported;
    unsigned tableVersionMismatch;
    unsigned modelChangeGetFailed;
    unsigned meterSending;
    unsigned meterCompleted;
    unsigned meterReceivingParameters;
    unsigned meterReceivingVerification;
};

struct TransactionRules {
    std::uint8_t getCommand = 0;
    std::uint8_t setCommand = 0;
    std::uint8_t setCommandFactory = 0;

    int (*validate)(const ValidationInput& input) = nullptr;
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
    // Controls a successful interactive get enables before the capabilities decide the rest.
    std::span<const int> enabledAfterGet;

    bool clearRecordBeforeGet = false;  // a failed get leaves the record cleared
    bool checkIdentityRecord = false;   // the device's identity record is checked (questions)
    bool checkTableVersion = false;     // an interactive set needs the table version of the get
    bool keepVerifiedReply = false;     // a verified reply becomes the document's record
};

}  // namespace qorvel::transactions
