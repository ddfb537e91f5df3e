#pragma once
// This module's get and set transactions as the shared code takes them: command codes by target
// and mode, the model-number tests and the limits of each device type before a set, the record
// block conversion, the status word's table, messages, meter words and closing messages.
#include "common/transactions/TransactionRules.h"

namespace qorvel32 {

// Results of the tests before a set.
enum ValidationResult : int {
    kModelOutOfRange = 106,         // factory: model number outside 1000 to 88500
    kNotProgrammable = 107,         // model 34350 to 34399 outside the factory
    kSvtNotAboveVfVt = 108,
    kShocksOutside6To255 = 116,     // the early types other than 3
    kShocksOutside3To99 = 117,      // the later types other than 5
    kShocksOutside3To99Or255 = 118, // types 3 and 5
    kCprTimeOutOfRange = 119,       // outside 60 to 180
};
// Results of the reply's status word.
enum StatusResult : int {
    kSetDenied = 101,            // the status word is the denial alone
    kSetRefusedByDevice = 102,   // bits outside those the device reports on a taken record
    kNoContinueCprPrompt = 103,
    kNoAsystolePrompt = 104,
};

// The model-number tests, in every mode.
int ValidateBeforeSet(const qorvel::transactions::ValidationInput& input);
// The limits of the record's device type, interactively, after the dialog's own corrections.
int CheckLimitsBeforeSet(const qorvel::transactions::ValidationInput& input);

const qorvel::transactions::TransactionRules& ModuleTransactionRules();

}  // namespace qorvel32
