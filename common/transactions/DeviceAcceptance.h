#pragma once
// Whether the device a get or set has just identified is one this module serves, and what
// happens to one it does not, as the module's rules say (TransactionRules::unservedDevice).
namespace qorvel::transactions {

class TransactionHost;
class TransactionDialog;

// True when the transaction goes on. Otherwise the link is ended and the device turned away:
// with the refusal run result, or with the "not supported" message. A pending model change
// takes any device. An automation run is judged as the dialog is: a set must never write a
// device that the module's own get refuses to read.
bool AcceptIdentifiedDevice(TransactionHost& host, TransactionDialog& dialog, bool modelChangePending);

}  // namespace qorvel::transactions
