/*
 * Runs one command exchange from start to end. The host opens the link, and TransferBlocks moves
 * the blocks through files set up from the steps. Any file or short-reply message is shown, and
 * the transfer's outcome is then mapped to an ExchangeOutcome. The reply handler runs only on a
 * whole reply, while the link is still open, and once the link has opened it is always ended.
 */
#include "common/exchange/CommandExchange.h"

#include "common/exchange/TransferMessage.h"

#include "common/link/CComm.h"
#include "common/link/LinkStrings.h"

namespace qorvel::exchange {

ExchangeOutcome RunExchange(ExchangeHost& host, std::span<const Block> blocks, const ExchangeSteps& steps,
                            const ReplyHandler& onReply) {
    // An empty span is refused before the link is touched, since TransferBlocks reads blocks[0].
    if (blocks.empty()) return ExchangeOutcome::NotSent;
    link::CComm& link = host.Link();
    if (!host.OpenDeviceLink(steps.renegotiate)) {
        if (link.UserCancelled()) return ExchangeOutcome::Cancelled;
        return link.PortLossReported() ? ExchangeOutcome::PortLost : ExchangeOutcome::NoLink;
    }
    // A legacy device's link is ended with nothing sent, and the caller sees NoLink.
    if (steps.commandProtocolOnly && link.m_nLinkProtocol != link::PROTOCOL_COMMAND) {
        link.EndComm();
        return ExchangeOutcome::NoLink;
    }

    // Commands always go out through the parameter file; only the reply's file follows the steps.
    const TransferSteps transfer{
        .commandFile = host.ParameterFilePath(),
        .replyFile = steps.replyFile == ReplyFile::Parameter ? host.ParameterFilePath() : host.ErrorFilePath(),
        .replyBlocks = steps.replyBlocks,
        .sending = {steps.sendingText, {}},
        .completed = {link::TXT_COMPLETED, {}},
        .receiving = {steps.receivingText, {}},
        .completeMeterBeforeReadBack = steps.completeMeterBeforeReply,
    };
    Block reply{};
    ExchangeOutcome outcome = ExchangeOutcome::NotSent;
    const TransferOutcome transferred = TransferBlocks(link, blocks, transfer, reply);
    if (const unsigned message = TransferMessage(transferred)) host.ShowMessage(message, 0, 0);
    switch (transferred) {
    case TransferOutcome::CommandFileFailed: outcome = ExchangeOutcome::NotSent; break;
    case TransferOutcome::SendFailed: outcome = ExchangeOutcome::SendFailed; break;
    case TransferOutcome::ReplyFileFailed:
    case TransferOutcome::ReadBackFailed:
    case TransferOutcome::NoReply: outcome = ExchangeOutcome::NotReceived; break;
    case TransferOutcome::ShortReply: outcome = ExchangeOutcome::ShortReply; break;
    case TransferOutcome::Replied:
        if (onReply) onReply(reply);
        outcome = ExchangeOutcome::Replied;
        break;
    case TransferOutcome::Cancelled: outcome = ExchangeOutcome::Cancelled; break;
    }
    // A lost port overrides any outcome chosen above, so EndsOperation stops the caller from
    // sending more.
    if (link.PortLossReported()) outcome = ExchangeOutcome::PortLost;
    // A meter is completed once the device took the command, and otherwise taken away: no meter
    // stays behind an exchange.
    if (CommandReachedDevice(outcome)) link.CompleteMeter();
    else link.CloseMeter();
    link.EndComm();
    return outcome;
}

}  // namespace qorvel::exchange
