#pragma once
// The get transaction: reads the connected AED's parameter record into the global document and,
// interactively, shows it in the main dialog.
namespace qorvel::transactions {

class TransactionDialog;
class TransactionHost;

// Opens the link (the device identified afresh), checks that the device may be served, sends
// the get command, receives the record, identifies the device once more and keeps the record.
// The outcome is in the dialog's flags, the run result and the document.
void OnGetAedConfiguration(TransactionHost& host, TransactionDialog& dialog);
// Runs the get; true exactly when the device's record was read and kept.
bool GetAedParameters(TransactionHost& host, TransactionDialog& dialog);

}  // namespace qorvel::transactions
