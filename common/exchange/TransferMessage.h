#pragma once
// The message a transfer's outcome calls for, the same for every caller that shows one: a file
// that failed or a reply too short. A failed send or a missing reply the link has already told.
#include "common/exchange/BlockTransfer.h"
#include "common/exchange/ExchangeStrings.h"

namespace qorvel::exchange {

// The string-table id to show, or 0 where the outcome calls for none.
constexpr unsigned TransferMessage(TransferOutcome outcome) {
    switch (outcome) {
    case TransferOutcome::CommandFileFailed:
    case TransferOutcome::ReplyFileFailed:
    case TransferOutcome::ReadBackFailed: return MSG_FILE_NOT_OPENED;
    case TransferOutcome::ShortReply: return MSG_REPLY_TOO_SHORT;
    case TransferOutcome::SendFailed:
    case TransferOutcome::NoReply:
    case TransferOutcome::Replied:
    case TransferOutcome::Cancelled: break;
    }
    return 0;
}

}  // namespace qorvel::exchange
