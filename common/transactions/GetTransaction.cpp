#include "common/transactions/GetTransaction.h"

#include "common/exchange/BlockTransfer.h"
#include "common/exchange/TransferMessage.h"
#include "common/link/CComm.h"
#include "common/parameters/CAedInfo.h"
#include "common/parameters/ParameterDocument.h"
#include "common/parameters/ParameterHost.h"
#include "common/transactions/DeviceAcceptance.h"
#include "common/transactions/IdentityBlock.h"
#include "common/transactions/ParameterBlock.h"
#include "common/transactions/TransactionDialog.h"
#include "common/transactions/TransactionHost.h"
#include "common/transactions/TransactionRules.h"
#include "common/transactions/WorkBuffer.h"
#include "platform/ui/MessageBox.h"

#include <algorithm>
#include <array>
#include <span>

namespace qorvel::transactions {

namespace {

constexpr int kReplyBlocks = 2;  // header and record

// Sends the get command and reads the reply record into the buffer (steps on the open link);
// true when the record arrived whole.
bool ReceiveRecord(TransactionHost& host, std::span<std::uint8_t> buffer) {
    parameters::ParameterHost& parameters = host.Parameters();
    const TransactionRules& rules = host.Rules();
    const TransactionTexts& texts = rules.texts;
    const MeterWords& words = rules.meterWords;
    const std::string& path = parameters.Document().m_paramFilePath;

    buffer[0] = rules.getCommand;
    std::array<exchange::Block, 1> command{};
    std::ranges::copy(buffer.first(kRecordBlockSize), command[0].begin());
    const exchange::TransferSteps steps{
        .commandFile = path,
        // Its reply comes back through the same file.
        .replyFile = path,
        .replyBlocks = kReplyBlocks,
        .sending = {texts.meterSending, words.sending},
        .completed = {texts.meterCompleted, words.completed},
        .receiving = {texts.meterReceivingParameters, words.receivingParameters},
        .completeMeterBeforeReadBack = true,
    };
    exchange::Block reply{};
    const exchange::TransferOutcome transferred = exchange::TransferBlocks(host.Link(), command, steps, reply);
    if (const unsigned message = exchange::TransferMessage(transferred))
        parameters.ShowMessage(message, platform::ui::MB_OK, 0);
    if (transferred != exchange::TransferOutcome::Replied) return false;
    std::ranges::copy(reply, buffer.begin());
    return true;
}

// The record just unpacked into the document: where the module's dialog judges it, a record it
// had to correct is a failed get (its message), though the corrected values are shown. True
// when the get succeeded.
bool KeepRecord(TransactionHost& host, TransactionDialog& dialog, unsigned correctedMessage) {
    parameters::ParameterHost& parameters = host.Parameters();
    const bool silent = host.IsSilent();
    const bool corrected = host.Rules().correctAfterGet && dialog.ValidateParameters() != 0;
    if (corrected) {
        parameters.ShowMessage(correctedMessage, platform::ui::MB_OK, 0);
    } else {
        if (!silent) parameters.ShowMessage(host.Rules().texts.getSucceeded, platform::ui::MB_ICONINFORMATION, 0);
        dialog.GetFailed() = 0;
    }
    if (!silent) dialog.ParametersToControls();
    dialog.NoteRecordRead();
    return !corrected;
}

// What a get came to: whether it read the record, and whether it cleared the record and left it
// so (the controls then show what the record no longer holds).
struct GetOutcome {
    bool read = false;
    bool leftCleared = false;
};

GetOutcome GetFromDevice(TransactionHost& host, TransactionDialog& dialog, std::span<std::uint8_t> buffer,
                         int modelChangePending) {
    parameters::ParameterHost& parameters = host.Parameters();
    parameters::ParameterDocument& doc = parameters.Document();
    link::CComm& link = host.Link();
    const TransactionRules& rules = host.Rules();

    if (rules.forgetRateBeforeGet) link.SetBaudKnown(0);
    if (!parameters.OpenDeviceLink(1) || !link.IsCommEstablished()) {
        link.EndComm();  // a device that answered no known protocol leaves the port open
        return {};
    }
    // The identity the device left before cannot vouch for this one.
    if (rules.freshIdentityOnly && link.m_nLinkProtocol != link::PROTOCOL_COMMAND) {
        link.EndComm();
        return {};
    }
    GetOutcome outcome;
    if (rules.clearRecordBeforeGet) {
        doc.ClearParameterBlock();
        outcome.leftCleared = true;
    }
    CopyIdentityBlock(doc.m_aedInfo, parameters.IdentifiedAed());

    if (rules.checkIdentityRecord && !doc.CheckAedIdentity(link.m_hostIdentity)) {
        host.RunResult() = parameters::AED_REFUSED;
        link.EndComm();
        return outcome;
    }
    if (!AcceptIdentifiedDevice(host, dialog, modelChangePending != 0)) return outcome;
    host.RunResult() = 0;

    const bool received = link.m_nLinkProtocol == link::PROTOCOL_COMMAND && ReceiveRecord(host, buffer);
    if (received) host.IdentifyDevice();
    // A get the user cancelled on the way, up to its last identification, ends there: the record
    // is not taken.
    if (received && !link.UserCancelled()) {
        UnpackParameterBlock(host, buffer, 0);
        // The device's own record, shown also where the dialog had to correct it.
        outcome.leftCleared = false;
        outcome.read = KeepRecord(host, dialog, rules.texts.getCorrected);
    }
    link.EndComm();
    link.CloseMeter();  // a get that stopped at a file leaves no meter behind
    return outcome;
}

GetOutcome GetFromCard(TransactionHost& host, TransactionDialog& dialog, std::span<std::uint8_t> buffer) {
    parameters::ParameterHost& parameters = host.Parameters();
    if (!host.ReadCardSector(buffer)) return {};
    // Only a device on an open link can be identified; the card's record is taken either way.
    if (host.Link().IsCommEstablished()) host.IdentifyDevice();
    // Outside the factory a card gives no model and serial number.
    UnpackParameterBlock(host, buffer, host.Rules().cardRecordOffset, nullptr, parameters.IsFactoryMode());
    return {KeepRecord(host, dialog, host.Rules().texts.cardGetCorrected), false};
}

}  // namespace

void OnGetAedConfiguration(TransactionHost& host, TransactionDialog& dialog) {
    const TransactionRules& rules = host.Rules();
    const bool silent = host.IsSilent();

    const int modelChangePending = dialog.ModelChangePending();
    dialog.GetFailed() = 1;
    dialog.IdentityRefused() = 0;
    if (silent) dialog.ModelChangePending() = 0;
    if (host.ChooseGetLocation() != platform::ui::IDOK) return;

    std::vector<std::uint8_t> buffer = TakeWorkBuffer(host);
    GetOutcome outcome;
    switch (host.CurrentLocation()) {
    case Location::PcCard: outcome = GetFromCard(host, dialog, buffer); break;
    case Location::DeviceCardSlot: break;  // nothing reads the device's card slot
    case Location::DeviceMemory: outcome = GetFromDevice(host, dialog, buffer, modelChangePending); break;
    }

    if (outcome.read) {
        dialog.RecordCleared() = 0;
        if (!silent) {
            for (int id : rules.enabledAfterGet) dialog.EnableControl(id, true);
            dialog.ModelChangePending() = modelChangePending;
            dialog.EnableControls(0);
        }
    } else if (outcome.leftCleared) {
        // Nothing may write the cleared record while the controls show the one before it. Also
        // after the model change's silent get, whose dialog has its window. A get that left the
        // record as it was, or filled it with the device's own and showed it, leaves them be.
        dialog.RecordCleared() = 1;
        for (int id : rules.disabledWhileRecordCleared) dialog.EnableControl(id, false);
    }
}

bool GetAedParameters(TransactionHost& host, TransactionDialog& dialog) {
    dialog.GetFailed() = 0;
    OnGetAedConfiguration(host, dialog);
    return dialog.GetFailed() == 0;
}

}  // namespace qorvel::transactions
