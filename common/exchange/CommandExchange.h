#pragma once
// One exchange with the AED as the command dialogs make it: the link is opened, the command
// block (and a data block where the command has one) is written to the parameter file and sent,
// the reply is received into an emptied reply file, its first 128 bytes are handed to the caller,
// and the link is ended. A reply is judged only when this exchange received it.
#include "common/exchange/BlockTransfer.h"
#include "common/exchange/ExchangeHost.h"
#include "common/link/LinkSetupStrings.h"
#include "common/exchange/ExchangeStrings.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>

namespace qorvel::exchange {

enum class ReplyFile { Parameter, Error };

// How the exchanges of the dialogs differ.
struct ExchangeSteps {
    // Negotiate the baud rate afresh before the exchange.
    int renegotiate = 0;
    // Only a device on the command protocol is sent anything (a legacy device is let go).
    bool commandProtocolOnly = false;
    unsigned sendingText = link::TXT_SENDING_COMMAND;
    unsigned receivingText = TXT_RECEIVING_VERIFICATION;
    ReplyFile replyFile = ReplyFile::Error;
    // Blocks of the reply, for the meter.
    int replyBlocks = 1;
    // The meter is completed before the reply is read back rather than after it was judged.
    bool completeMeterBeforeReply = false;
};

enum class ExchangeOutcome {
    NoLink,       // the link could not be opened (its routine has reported it)
    NotSent,      // the command file could not be written or read back (reported)
    SendFailed,   // the transfer failed (the link has reported it)
    NotReceived,  // no reply arrived, or the reply file could not be used (reported)
    ShortReply,   // the reply held less than a block of data (reported)
    Replied,      // the reply was handed to the caller
    Cancelled,    // the user cancelled it in the progress meter (nothing to tell)
    PortLost,     // the port went away, which the link has told once
};

// The user's operation ends with this exchange, and nothing more is said of it: the user
// cancelled it, or the device went away. Nothing further is sent.
inline bool EndsOperation(ExchangeOutcome outcome) {
    return outcome == ExchangeOutcome::Cancelled || outcome == ExchangeOutcome::PortLost;
}

// True when the device took the command (whatever became of its reply).
inline bool CommandReachedDevice(ExchangeOutcome outcome) {
    return outcome == ExchangeOutcome::NotReceived || outcome == ExchangeOutcome::ShortReply ||
           outcome == ExchangeOutcome::Replied;
}

// Judges the first 128 bytes of the reply data; runs while the link is still open.
using ReplyHandler = std::function<void(std::span<const std::uint8_t, 128> reply)>;

// Runs one exchange of the command in blocks[0] (byte 0 is its code), followed by blocks[1] when
// given. The handler runs only for a reply this exchange received whole.
ExchangeOutcome RunExchange(ExchangeHost& host, std::span<const Block> blocks, const ExchangeSteps& steps,
                            const ReplyHandler& onReply);

}  // namespace qorvel::exchange
