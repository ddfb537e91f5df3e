/*
 * Names the ids of the link's error messages and progress texts, and declares the table that gives
 * their texts.
 */
#pragma once
// The link's message texts; each module joins them into its string table.
#include "platform/text/StringTable.h"

#include <cstddef>

namespace qorvel::link {

enum LinkMessage : unsigned {
    MSG_CAN_DURING_BLOCKS = 8022,
    MSG_EOT_NOT_ACKNOWLEDGED = 8023,
    MSG_CAN_AFTER_EOT = 8024,
    MSG_NO_REPLY = 8025,
    MSG_WRONG_REPLY = 8026,
    MSG_TOO_MANY_ERRORS = 8027,
    MSG_CANCELLED_WAITING_CTS = 8029,
    MSG_END_COMM_FAILED = 8031,
    MSG_TRANSFER_FAILED = 8032,
    MSG_SET_STATE_FAILED = 8033,
    MSG_SET_TIMEOUTS_FAILED = 8034,
    MSG_GET_STATE_FAILED = 8036,
    MSG_INVALID_HANDLE = 8077,
    TXT_COMPLETED = 9529,
    TXT_CANCELLING = 9570,
    TXT_TIMER_FAILED = 9575,
};

// Defined in LinkStrings.cpp; pass kLinkStringCount with it, since an array of unknown bound
// carries no size.
extern const platform::StringEntry kLinkStrings[];
extern const std::size_t kLinkStringCount;

}  // namespace qorvel::link
