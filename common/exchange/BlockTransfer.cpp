#include "common/exchange/BlockTransfer.h"

#include "common/link/CComm.h"
#include "platform/doc/File.h"

namespace qorvel::exchange {
namespace {

using platform::File;
constexpr int kPause = 1;
constexpr int kNoPause = 0;

void MeterStep(link::CComm& link, int percent, const MeterText& text, int pause) {
    if (text.words.empty()) link.UpdateMeter(percent, text.id, pause);
    else link.UpdateMeterText(percent, text.words, pause);
}

}  // namespace

TransferOutcome TransferBlocks(link::CComm& link, std::span<const Block> commands, const TransferSteps& steps,
                               Block& reply) {
    if (link.UserCancelled()) return TransferOutcome::Cancelled;
    link.ShowMeter();
    MeterStep(link, 0, steps.sending, kPause);
    if (link.UserCancelled()) return TransferOutcome::Cancelled;  // in the pause: nothing went out
    File file;
    bool written = file.Open(steps.commandFile, File::ModeWrite | File::ModeCreate);
    for (const Block& block : commands) written = written && file.Write(block);
    file.Close();
    if (!written || !file.Open(steps.commandFile, File::ModeRead)) return TransferOutcome::CommandFileFailed;
    // Where the device writes what it was sent, there is nothing left to cancel once its last
    // block goes out: Cancel stays off from then to the end of the exchange, so that the user is
    // told what the device made of it.
    if (steps.cancelOffOnceSent) link.KeepCancelOffOnceSent();
    const int sent = link.SendData(file, static_cast<int>(commands.size()));
    file.Close();
    if (!sent) return link.UserCancelled() ? TransferOutcome::Cancelled : TransferOutcome::SendFailed;

    MeterStep(link, 100, steps.completed, kPause);
    MeterStep(link, 0, steps.receiving, kNoPause);
    // Created anew, so that no byte of an earlier reply can pass for this one's; and a reception
    // that failed is no reply, whatever it left in the file.
    if (!file.Open(steps.replyFile, File::ModeWrite | File::ModeCreate)) return TransferOutcome::ReplyFileFailed;
    const int received = link.ReadData(file, commands[0][0], steps.replyBlocks);
    file.Close();
    if (!received) return link.UserCancelled() ? TransferOutcome::Cancelled : TransferOutcome::NoReply;

    if (steps.completeMeterBeforeReadBack) link.CompleteMeter();
    // Up to here a Cancel ends the user's operation: its reply is not judged.
    if (link.UserCancelled()) return TransferOutcome::Cancelled;
    if (!file.Open(steps.replyFile, File::ModeRead)) return TransferOutcome::ReadBackFailed;
    const std::size_t got = file.Read(reply);
    file.Close();
    return got < reply.size() ? TransferOutcome::ShortReply : TransferOutcome::Replied;
}

}  // namespace qorvel::exchange
