#pragma once
// The main dialog's buttons that write the device: Set, Restore Default and, in the factory,
// Change Model Number. Each makes up to two attempts and closes with the result's message.
namespace qorvel::transactions {

class TransactionDialog;
class TransactionHost;

// The controls' values into the record, then the set.
void OnSetAedConfiguration(TransactionHost& host, TransactionDialog& dialog);
// The defaults of the document's device type, then the set; the controls show what was written.
void OnRestoreDefaultConfiguration(TransactionHost& host, TransactionDialog& dialog);
// Factory mode: reads the device's record silently and writes it back with the model number
// that the dialog's model-number control holds.
void OnChangeModelNumber(TransactionHost& host, TransactionDialog& dialog);

}  // namespace qorvel::transactions
