#pragma once
// This module's get and set transactions as the shared code takes them: command codes, the
// validation before an interactive set, the record block conversion, the status word's table,
// messages and closing messages.
#include "common/transactions/TransactionRules.h"

namespace qorvel10 {

// Results of this module's validation before a set.
enum ValidationResult : int {
    kModelOutOfRange = 106,      // factory: model number outside 1000 to 88500
    kNotProgrammable = 107,      // model 34350 to 34399 outside the factory
    kSvtNotAboveVfVt = 108,
    kMaxShocksInvalid = 116,     // neither 3 to 99 nor 255
    kCprTimeInvalid = 117,       // outside 60 to 180
};
// Results of the reply's status word.
enum StatusResult : int {
    kSetDenied = 101,            // the status word is the denial alone
    kSetRefusedByDevice = 102,   // bits the device sets when it did not take the record
    kNoContinueCprPrompt = 103,
    kNoAsystolePrompt = 104,
};

int ValidateBeforeSet(const qorvel::transactions::ValidationInput& input);

// The record as the set command carries it: model and serial number only in the factory; the
// manual-button word with its high byte set, or remain-in-manual-mode as "no" where the device
// has no manual button. And back: the received record as the document keeps it.
void PackRecordBlock(const qorvel::parameters::OpParms& record, qorvel::transactions::RecordBlock block,
                     const qorvel::transactions::BlockContext& context);
void UnpackRecordBlock(qorvel::transactions::ConstRecordBlock block, qorvel::parameters::OpParms& record,
                       const qorvel::transactions::BlockContext& context);

const qorvel::transactions::TransactionRules& ModuleTransactionRules();

}  // namespace qorvel10
