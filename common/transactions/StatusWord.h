#pragma once
// The decision on a set reply's status word by a module's table of tests.
#include "common/transactions/TransactionRules.h"

namespace qorvel::transactions {

// The result of the first rule that holds for the status word, `otherwise` when none holds;
// kStatusVerify means the write is to be verified.
int DecideStatus(std::span<const StatusRule> rules, int otherwise, std::uint32_t status);

}  // namespace qorvel::transactions
