#pragma once
// What the get and set transactions need of the module they run in, beyond the parameter
// model: its link object and rules, its silent flag and run result, its compatibility rule, the
// identification exchange and the confirmation list. Each module implements this once.
#include "common/transactions/TransactionRules.h"

#include <cstdint>
#include <span>
#include <string>

namespace qorvel::parameters {
class ParameterHost;
}
namespace qorvel::link {
class CComm;
}

namespace qorvel::transactions {

class TransactionHost {
public:
    virtual ~TransactionHost() = default;

    // Messages, texts, factory mode, the AED identified last and its capabilities, the link
    // opening and the global document.
    virtual parameters::ParameterHost& Parameters() = 0;
    virtual link::CComm& Link() = 0;
    virtual const TransactionRules& Rules() const = 0;

    virtual bool IsSilent() const = 0;
    virtual void SetSilent(bool on) = 0;
    // The run result of the current call.
    virtual int& RunResult() = 0;

    // Whether this module serves the AED identified last.
    virtual bool IsDeviceAccepted() const = 0;
    // The identification exchange on the open link; non-zero on success.
    virtual int IdentifyDevice() = 0;
    // The list of the parameters about to be written; 1 (OK) lets the set go on.
    virtual int RunParametersDlg() = 0;

    // Where a get reads and a set writes: the choice (1, OK, lets the transaction go on; the
    // set asks only in its first attempt) and what it left. A module that knows only the
    // device's memory does not ask.
    virtual int ChooseGetLocation() { return 1; }
    virtual int ChooseSetLocation() { return 1; }
    virtual Location CurrentLocation() const { return Location::DeviceMemory; }
    // A PC card, found and checked first: its first sector into sector, or the record that
    // sector holds behind its first byte onto the card as its parameter image; false after the
    // card's own messages (none found, not a parameter card, not readable or writable).
    virtual bool ReadCardSector(std::span<std::uint8_t> /*sector*/) { return false; }
    virtual bool WriteCardSector(std::span<const std::uint8_t> /*sector*/) { return false; }
};

}  // namespace qorvel::transactions
