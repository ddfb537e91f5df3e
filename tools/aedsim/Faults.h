#pragma once
// Named faults of the simulated AED. Counters fire that many times and then the device behaves
// again ("fails once, then succeeds"); a large count makes a fault permanent.
#include <chrono>
#include <cstdint>
#include <optional>

namespace aedsim {

inline constexpr int kAlways = 1 << 30;

struct Faults {
    // Receiving the host's command:
    int nakCommandBlocks = 0;    // answer good blocks with NAK
    int loseAcks = 0;            // take a block but let its ACK get lost: the host sends it again
    int silentCommandBlocks = 0; // answer nothing to a block
    int canCommand = 0;          // answer a block with CAN CAN
    int ignoreEots = 0;          // answer nothing to an EOT
    int canThenAckEots = 0;      // answer an EOT with CAN then ACK
    int canCanEots = 0;          // answer an EOT with CAN CAN
    bool noReply = false;        // acknowledge the command but never reply
    bool emptyReply = false;     // acknowledge the command and end the reply at once with EOT
    std::uint8_t emptyReplyTo = 0;      // the same, only for commands of this code (0: none)
    std::uint8_t headerOnlyReplyTo = 0; // reply to commands of this code with the header alone
    // Sending the reply:
    int corruptReplyCrc = 0;     // send a reply block with a wrong CRC
    int duplicateReplyBlocks = 0;// send an acknowledged block once more
    int canReply = 0;            // send CAN CAN instead of a reply block
    int giveUpOnNak = 0;         // answer a NAK of a reply block with EOT instead of the block
    int noEndOfReply = 0;        // send every reply block but never the EOT that ends the reply
    bool wrongEcho = false;      // the header echoes another command
    bool longBlocks = false;     // 1024-byte (STX) blocks
    std::chrono::milliseconds replyDelay{0};  // pause between the EOT's ACK and the reply, for every
                                              // command (a device that answers slowly)
    bool awaitEotAck = false;    // after the reply's EOT take nothing but the host's answer to it:
                                 // a next command that comes first is swallowed
    // Only exchanges of this command meet the faults; the others go as they should.
    std::optional<std::uint8_t> onlyCommand;
};

// Takes one firing of a counter.
inline bool Fire(int& counter) {
    if (counter <= 0) return false;
    if (counter < kAlways) --counter;
    return true;
}

}  // namespace aedsim
