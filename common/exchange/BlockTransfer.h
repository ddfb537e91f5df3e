#pragma once
// The transfer at the heart of every exchange with the AED, on a link its caller has opened and
// checked: the command blocks are written to the command file and sent from it, the reply is
// received into a reply file created anew, and its first 128 bytes are read back. The caller
// shows the message its outcome calls for (TransferMessage.h) and ends the link.
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace qorvel::link {
class CComm;
}

namespace qorvel::exchange {

using Block = std::array<std::uint8_t, 128>;

// A meter text: the caller's inline words where it has them, else the text of the id.
struct MeterText {
    unsigned id = 0;
    std::string_view words;
};

// How the callers' transfers differ.
struct TransferSteps {
    std::filesystem::path commandFile;
    std::filesystem::path replyFile;
    // Blocks of the reply, for the meter.
    int replyBlocks = 1;
    MeterText sending;
    MeterText completed;
    MeterText receiving;
    // The meter's Cancel goes off as the command's last block goes out and stays off to the end
    // of the exchange (the device may be writing what it was sent).
    bool cancelOffOnceSent = false;
    // The meter is completed once the reply arrived, before it is read back.
    bool completeMeterBeforeReadBack = false;
};

enum class TransferOutcome {
    CommandFileFailed,  // the command file could not be written or reopened
    SendFailed,         // the transfer failed (the link has reported it)
    ReplyFileFailed,    // the reply file could not be created
    NoReply,            // no reply arrived (the link has reported it)
    ReadBackFailed,     // the reply file could not be reopened
    ShortReply,         // the reply held less than a block of data
    Replied,            // reply holds the reply's first block
    Cancelled,          // the user cancelled it in the meter (the meter is gone; nothing to tell)
};

// Shows the meter and runs the transfer of commands[0] (byte 0 is the command's code) and the
// blocks after it; commands holds at least one block. The meter is left as the transfer left it.
// A transfer the user cancelled, here or on the link's way to it, sends nothing further.
TransferOutcome TransferBlocks(link::CComm& link, std::span<const Block> commands, const TransferSteps& steps,
                               Block& reply);

}  // namespace qorvel::exchange
