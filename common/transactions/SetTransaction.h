#pragma once
// The set transaction: writes the global document's record into the connected AED and proves
// by the record the device sends back that it holds what was sent.
#include <cstdint>
#include <span>

namespace qorvel::transactions {

class TransactionDialog;
class TransactionHost;

// One attempt (0 is the first; only it shows the confirmation list). Returns whether the record
// was written and verified ("completed"); *result tells how it went (SetResult, the module's
// validation and status results). The caller sets *result to 0 before the first attempt.
bool SetAedParameters(TransactionHost& host, TransactionDialog& dialog, int* result, int attempt);

// 0 when the record the device returned equals the document's in every parameter the device
// supports, else the comparison's code (the document names the parameter). An equal record
// becomes the document's where the module's rules say so.
int VerifyWrittenParameters(TransactionHost& host, std::span<const std::uint8_t, 128> reply);

// The closing message of a set; a set that did not complete also ends the meter and the link,
// unless it was cancelled.
void ShowSetResult(TransactionHost& host, bool completed, int result);

}  // namespace qorvel::transactions
