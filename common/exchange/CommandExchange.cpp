#include "common/exchange/CommandExchange.h"

#include "common/link/CComm.h"
#include "common/link/LinkStrings.h"
#include "platform/doc/File.h"

namespace qorvel::exchange {
namespace {

using platform::File;

// Writes the blocks to the parameter file and sends them from it; true when the device took
// them, otherwise `failure` says what went wrong.
bool Send(ExchangeHost& host, std::span<const Block> blocks, ExchangeOutcome& failure) {
    const auto path = host.ParameterFilePath();
    File file;
    bool written = file.Open(path, File::ModeWrite | File::ModeCreate);
    for (const Block& block : blocks) written = written && file.Write(block);
    file.Close();
    if (!written || !file.Open(path, File::ModeRead)) {
        host.ShowMessage(MSG_FILE_NOT_OPENED, 0, 0);
        failure = ExchangeOutcome::NotSent;
        return false;
    }
    const int sent = host.Link().SendData(file, static_cast<int>(blocks.size()));
    file.Close();
    failure = ExchangeOutcome::SendFailed;
    return sent != 0;
}

// Receives the reply into the emptied reply file and hands its first block to the handler.
ExchangeOutcome Receive(ExchangeHost& host, std::uint8_t code, const ExchangeSteps& steps,
                        const ReplyHandler& onReply) {
    link::CComm& link = host.Link();
    const auto path = steps.replyFile == ReplyFile::Parameter ? host.ParameterFilePath() : host.ErrorFilePath();
    File file;
    // Emptied before the receive, so that no byte of an earlier reply can pass for this one's.
    if (!file.Open(path, File::ModeWrite | File::ModeCreate)) {
        host.ShowMessage(MSG_FILE_NOT_OPENED, 0, 0);
        return ExchangeOutcome::NotReceived;
    }
    const int received = link.ReadData(file, code, steps.replyBlocks);
    file.Close();
    if (!received) return ExchangeOutcome::NotReceived;  // the link has said why

    if (steps.completeMeterBeforeReply) link.CompleteMeter();
    if (!file.Open(path, File::ModeRead)) {
        host.ShowMessage(MSG_FILE_NOT_OPENED, 0, 0);
        return ExchangeOutcome::NotReceived;
    }
    Block reply{};
    std::size_t got = 0;
    while (got < reply.size()) {
        const std::size_t n = file.Read(std::span(reply).subspan(got));
        if (n == 0) break;
        got += n;
    }
    file.Close();
    if (got < reply.size()) {
        host.ShowMessage(MSG_REPLY_TOO_SHORT, 0, 0);
        return ExchangeOutcome::ShortReply;
    }
    if (onReply) onReply(reply);
    return ExchangeOutcome::Replied;
}

}  // namespace

ExchangeOutcome RunExchange(ExchangeHost& host, std::span<const Block> blocks, const ExchangeSteps& steps,
                            const ReplyHandler& onReply) {
    if (blocks.empty()) return ExchangeOutcome::NotSent;
    link::CComm& link = host.Link();
    if (!host.OpenDeviceLink(steps.renegotiate)) return ExchangeOutcome::NoLink;
    if (steps.commandProtocolOnly && link.m_nLinkProtocol != link::PROTOCOL_COMMAND) {
        link.EndComm();
        return ExchangeOutcome::NoLink;
    }

    link.ShowMeter();
    link.UpdateMeter(0, steps.sendingText, 1);
    ExchangeOutcome outcome = ExchangeOutcome::NotSent;
    if (Send(host, blocks, outcome)) {
        link.UpdateMeter(100, link::TXT_COMPLETED, 1);
        link.UpdateMeter(0, steps.receivingText, 0);
        outcome = Receive(host, blocks[0][0], steps, onReply);
    }
    // A meter is completed once the device took the command, and otherwise taken away: no meter
    // stays behind an exchange.
    if (CommandReachedDevice(outcome)) link.CompleteMeter();
    else link.CloseMeter();
    link.EndComm();
    return outcome;
}

}  // namespace qorvel::exchange
