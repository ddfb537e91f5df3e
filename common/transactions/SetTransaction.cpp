#include "common/transactions/SetTransaction.h"

#include "common/exchange/BlockTransfer.h"
#include "common/exchange/MessageRef.h"
#include "common/exchange/TransferMessage.h"
#include "common/link/ByteOrder.h"
#include "common/link/CComm.h"
#include "common/parameters/CAedInfo.h"
#include "common/parameters/DecimalText.h"
#include "common/parameters/ParameterDocument.h"
#include "common/parameters/ParameterHost.h"
#include "common/transactions/DeviceAcceptance.h"
#include "common/transactions/IdentityBlock.h"
#include "common/transactions/ParameterBlock.h"
#include "common/transactions/SetResult.h"
#include "common/transactions/StatusWord.h"
#include "common/transactions/TransactionDialog.h"
#include "common/transactions/TransactionHost.h"
#include "common/transactions/TransactionRules.h"
#include "common/transactions/WorkBuffer.h"
#include "platform/ui/MessageBox.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace qorvel::transactions {

namespace {

constexpr int kCommandBlocks = 2;  // command and record
constexpr int kReplyBlocks = 2;    // header and record
constexpr std::uint16_t kDaylightOn = 255;
constexpr std::size_t kStatusWordSize = 4;

// The record's model and serial number fields (offsets 12 to 27).
using IdentityFields = std::array<std::uint8_t, 2 * parameters::OpParms::kTextFieldSize>;
IdentityFields KeepIdentityFields(const parameters::OpParms& record) {
    IdentityFields kept{};
    std::copy_n(record.Bytes().begin() + parameters::OpParms::kModelField, kept.size(), kept.begin());
    return kept;
}
void RestoreIdentityFields(parameters::OpParms& record, const IdentityFields& kept) {
    std::ranges::copy(kept, record.MutableBytes().begin() + parameters::OpParms::kModelField);
}

// What sending the command and the record and judging the reply came to. A written record
// silently leaves the result as the caller set it (no result).
struct Outcome {
    bool written = false;
    std::optional<int> result;
};

Outcome WriteAndVerify(TransactionHost& host, std::span<const std::uint8_t> buffer) {
    parameters::ParameterHost& parameters = host.Parameters();
    parameters::ParameterDocument& doc = parameters.Document();
    const TransactionRules& rules = host.Rules();
    const TransactionTexts& texts = rules.texts;
    const MeterWords& words = rules.meterWords;
    // The module's own message says which file (where it tells at once); the closing message
    // says what it cost.
    auto fileFailed = [&](exchange::TransferOutcome transferred) {
        if (rules.fileFailureToldAtOnce)
            parameters.ShowMessage(exchange::TransferMessage(transferred), platform::ui::MB_OK, 0);
        return Outcome{false, SET_FILE_FAILED};
    };

    // The command block as the caller built it, then the record.
    std::array<exchange::Block, kCommandBlocks> blocks{};
    std::ranges::copy(buffer.first(kRecordBlockSize), blocks[0].begin());
    PackParameterBlock(host, blocks[1], 0);
    const exchange::TransferSteps steps{
        .commandFile = doc.m_paramFilePath,
        .replyFile = doc.m_errorFilePath,
        .replyBlocks = kReplyBlocks,
        .sending = {texts.meterSending, words.sending},
        .completed = {texts.meterCompleted, words.completed},
        .receiving = {texts.meterReceivingVerification, words.receivingVerification},
        // Once the record is out the AED may hold it: the set runs on to what the AED says.
        .cancelOffOnceSent = true,
    };
    exchange::Block block{};
    switch (const exchange::TransferOutcome transferred = exchange::TransferBlocks(host.Link(), blocks, steps, block)) {
    case exchange::TransferOutcome::CommandFileFailed:
    case exchange::TransferOutcome::ReplyFileFailed:
    case exchange::TransferOutcome::ReadBackFailed: return fileFailed(transferred);
    // The user's own Cancel ends the set as a declined one does: no second attempt, no message.
    case exchange::TransferOutcome::Cancelled: return {false, SET_CANCELLED};
    case exchange::TransferOutcome::SendFailed: return {false, SET_SEND_FAILED};  // the link has said why
    // A reception that failed is no reply, whatever it left in the file.
    case exchange::TransferOutcome::NoReply:
    case exchange::TransferOutcome::ShortReply: return {false, SET_NO_REPLY};
    case exchange::TransferOutcome::Replied: break;
    }

    const std::uint32_t status = link::GetLe32(block, rules.statusOffset);
    const int decision = DecideStatus(rules.statusRules, rules.statusOtherwise, status);
    if (decision != kStatusVerify) return {false, decision};
    if (VerifyWrittenParameters(host, block) != 0)
        return {false, SET_WRONG_PARAMETERS};
    if (host.IsSilent()) return {true, std::nullopt};
    if (!(status & rules.daylightChangedBit)) return {true, SET_WRITTEN};
    return {true, doc.m_opParms.DaylightSaving() == kDaylightOn ? SET_WRITTEN_DAYLIGHT_ON : SET_WRITTEN_DAYLIGHT_OFF};
}

// The device type of a model number; none for no model (nothing is asked of the device).
int TypeOfModel(parameters::ParameterDocument& doc, std::int32_t model) { return model > 0 ? doc.GetAedType(model) : 0; }

// Whether the record may go into the memory of the AED the link identified: where the module
// packs a record by its device type, one packed for another type would put its fields where this
// AED keeps others. What is refused is a record nobody chose for this AED: one left from another
// AED, a parameter file of another model. In the factory the set gives the AED the record's
// model, so a model chosen for it goes on: the one a station's parameter file carries, or one
// the user typed since the record was read. Says so when it may not.
bool RecordFitsDevice(TransactionHost& host, const TransactionDialog& dialog) {
    const TransactionRules& rules = host.Rules();
    if (rules.recordTypeMismatch.empty()) return true;
    parameters::ParameterHost& parameters = host.Parameters();
    if (parameters.IsFactoryMode() && (host.IsSilent() || dialog.ModelChosen())) return true;
    parameters::ParameterDocument& doc = parameters.Document();
    const std::int32_t recordModel = doc.ModelNumberAsItStands();
    const std::int32_t deviceModel = parameters::DecimalValue(doc.m_modelText);
    const int recordType = TypeOfModel(doc, recordModel);
    const int deviceType = TypeOfModel(doc, deviceModel);
    if (recordType == deviceType) return true;
    auto named = [](std::int32_t model, int type) {
        return std::to_string(model) + " (device type " + std::to_string(type) + ")";
    };
    parameters.ShowMessageText(exchange::FormatInserts(rules.recordTypeMismatch, named(recordModel, recordType),
                                                       named(deviceModel, deviceType)),
                               platform::ui::MB_OK, 0);
    return false;
}

// The command byte of a set over the link into the location.
std::uint8_t SetCommandFor(const TransactionRules& rules, Location location, bool factory) {
    if (location == Location::DeviceCardSlot) return factory ? rules.setCommandCardSlotFactory : rules.setCommandCardSlot;
    return factory ? rules.setCommandFactory : rules.setCommand;
}

}  // namespace

bool SetAedParameters(TransactionHost& host, TransactionDialog& dialog, int* result, int attempt) {
    parameters::ParameterHost& parameters = host.Parameters();
    parameters::ParameterDocument& doc = parameters.Document();
    link::CComm& link = host.Link();
    const TransactionRules& rules = host.Rules();
    const bool silent = host.IsSilent();
    const bool factory = parameters.IsFactoryMode();

    const int modelChangePending = dialog.ModelChangePending();
    dialog.IdentityRefused() = 0;
    if (silent) dialog.ModelChangePending() = 0;
    const ValidationInput input{doc.m_opParms, silent, factory, modelChangePending != 0,
                                [&doc] { return doc.GetAedType(0); }};
    if (rules.validate) {
        if (const int invalid = rules.validate(input); invalid != 0) {
            *result = invalid;
            return false;
        }
    }
    if (rules.correctBeforeSet && !silent && dialog.ValidateParameters() != 0) dialog.ParametersToControls();
    // Outside the factory the device does not take them: the record keeps its own.
    std::optional<IdentityFields> identityFields;
    if (!factory) identityFields = KeepIdentityFields(doc.m_opParms);
    if (rules.checkLimits) {
        if (const int invalid = rules.checkLimits(input); invalid != 0) {
            *result = invalid;
            return false;
        }
    }
    if (attempt == 0 && !silent && host.RunParametersDlg() != platform::ui::IDOK) {
        *result = SET_CANCELLED;
        return false;
    }
    if (attempt == 0 && host.ChooseSetLocation() != platform::ui::IDOK) {
        *result = SET_CANCELLED;
        return false;
    }

    std::vector<std::uint8_t> buffer = TakeWorkBuffer(host);
    const Location location = host.CurrentLocation();
    if (location == Location::PcCard) {
        // No link: the card's first sector is the record behind the card's type, packed into
        // the zeroed buffer, so that every byte the record does not carry is 0.
        PackParameterBlock(host, buffer, rules.cardRecordOffset);
        dialog.ParametersToControls();
        const unsigned cancelsBefore = link.CancelsTaken();
        if (!host.WriteCardSector(buffer)) {
            // A set the user cancelled ends there, with nothing written and nothing more tried.
            if (link.CancelsTaken() != cancelsBefore) *result = SET_CANCELLED;
            return false;
        }
        parameters.ShowMessage(rules.texts.cardWritten, platform::ui::MB_ICONINFORMATION, 0);
        if (identityFields) RestoreIdentityFields(doc.m_opParms, *identityFields);
        return true;
    }
    const std::uint8_t command = SetCommandFor(rules, location, factory);
    buffer[0] = command;

    const parameters::CAedInfo before = parameters.IdentifiedAed();
    link.SetBaudKnown(0);
    const bool opened = parameters.OpenDeviceLink(1) != 0;
    if (link.UserCancelled() || (!opened && link.PortLossReported())) {
        // Cancelled while the device was found, or it went away then (the link said so): the
        // set ends as a declined one, nothing sent.
        *result = SET_CANCELLED;
        link.EndComm();
        return false;
    }
    // The device on the line answered its identification now, on the command protocol.
    const bool identifiedNow = opened && link.IsCommEstablished() && link.m_nLinkProtocol == link::PROTOCOL_COMMAND;
    if (rules.freshIdentityOnly && !identifiedNow) {
        // Nothing identified the device now: nothing is judged, nothing written.
        *result = SET_NO_LINK;
        link.EndComm();
        return false;
    }
    if (!silent && rules.checkTableVersion && parameters.IdentifiedAed().TableVersion() != before.TableVersion()) {
        // Another device, or one with other parameters, than the record was made for.
        parameters.ShowMessage(rules.texts.tableVersionMismatch, platform::ui::MB_OK, 0);
        *result = SET_CANCELLED;
        link.EndComm();
        parameters.IdentifiedAed() = before;
        return false;
    }
    CopyIdentityBlock(doc.m_aedInfo, parameters.IdentifiedAed());
    if (rules.checkIdentityRecord && !doc.CheckAedIdentity(link.m_hostIdentity)) {
        *result = SET_CANCELLED;
        link.EndComm();
        host.RunResult() = parameters::AED_REFUSED;
        return false;
    }
    // An automation run judges the device as its get does, one identified now: a device the
    // get would refuse is never written. Without a device there is nothing to judge, and the set
    // fails below for want of a link.
    if ((!silent || identifiedNow) && !AcceptIdentifiedDevice(host, dialog, modelChangePending != 0)) return false;
    host.RunResult() = 0;
    // A card in the AED's slot is for whichever AED reads it: only the AED's memory must fit.
    if (location == Location::DeviceMemory && !RecordFitsDevice(host, dialog)) {
        // Nothing was sent; the message has said why, and a second attempt would say it again.
        *result = SET_CANCELLED;
        link.EndComm();
        return false;
    }

    // Nothing written is never a success: without a link that speaks the command protocol, or
    // when the command could not be sent, the set fails and the caller says so.
    const Outcome outcome = opened && link.m_nLinkProtocol == link::PROTOCOL_COMMAND
                                ? WriteAndVerify(host, buffer)
                                : Outcome{false, SET_NO_LINK};
    if (outcome.result) *result = *outcome.result;
    // A device that went away on the way has been named once by the link: the set ends there,
    // with no second attempt and nothing more to say.
    if (!outcome.written && link.PortLossReported()) *result = SET_CANCELLED;
    if (!outcome.written) {
        if (*result == SET_CANCELLED) {
            // Nobody after a cancelled set ends the link: the meter goes, and the port with it.
            link.CloseMeter();
            link.EndComm();
        } else if (modelChangePending) {
            link.CompleteMeter();
            link.EndComm();
        }
        return false;
    }

    link.CompleteMeter();
    link.EndComm();
    if (identityFields) RestoreIdentityFields(doc.m_opParms, *identityFields);
    if (rules.writtenClearsRunResult) host.RunResult() = 0;
    return true;
}

int VerifyWrittenParameters(TransactionHost& host, std::span<const std::uint8_t, 128> reply) {
    parameters::ParameterHost& parameters = host.Parameters();
    parameters::ParameterDocument& doc = parameters.Document();
    parameters::ParameterDocument written(parameters);
    UnpackParameterBlock(host, reply, 0, &written);
    const int difference = doc.CompareParameters(written);
    if (difference == 0 && host.Rules().keepVerifiedReply) {
        // Where the reply carries its status word the record carries bytes of the AED's own:
        // those stay the record's, or the next set would store the status word in their place.
        const std::size_t status = host.Rules().statusOffset;
        std::array<std::uint8_t, kStatusWordSize> carried{};
        std::copy_n(doc.m_opParms.Bytes().begin() + status, carried.size(), carried.begin());
        UnpackParameterBlock(host, reply, 0, &doc);
        std::ranges::copy(carried, doc.m_opParms.MutableBytes().begin() + status);
    }
    return difference;
}

void ShowSetResult(TransactionHost& host, bool completed, int result) {
    parameters::ParameterHost& parameters = host.Parameters();
    const TransactionRules& rules = host.Rules();
    auto row = std::ranges::find_if(rules.closingMessages, [&](const ClosingMessage& m) {
        return m.completed == completed && m.result == result;
    });
    if (row != rules.closingMessages.end()) {
        std::string text = parameters.LoadText(row->messageId);
        const std::string& difference = parameters.Document().m_strCompare;
        if (row->namesDifference && !difference.empty()) text += "\n\n" + difference;
        parameters.ShowMessageText(text, row->style, 0);
    }
    if (!completed && result != SET_CANCELLED) {
        host.Link().CompleteMeter();
        host.Link().EndComm();
    }
}

}  // namespace qorvel::transactions
