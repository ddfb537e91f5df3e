#include "common/transactions/GetTransaction.h"

#include "common/link/CComm.h"
#include "common/parameters/CAedInfo.h"
#include "common/parameters/ParameterDocument.h"
#include "common/parameters/ParameterHost.h"
#include "common/transactions/IdentityBlock.h"
#include "common/transactions/ParameterBlock.h"
#include "common/transactions/TransactionDialog.h"
#include "common/transactions/TransactionHost.h"
#include "common/transactions/TransactionRules.h"
#include "common/transactions/WorkBuffer.h"
#include "platform/doc/File.h"
#include "platform/ui/MessageBox.h"

#include <span>

namespace qorvel::transactions {

namespace {

using platform::File;
constexpr int kPause = 1;
constexpr int kNoPause = 0;
constexpr int kCommandBlocks = 1;
constexpr int kReplyBlocks = 2;  // header and record

// Sends the get command and reads the reply record into the buffer (steps on the open link);
// true when the record arrived whole.
bool ReceiveRecord(TransactionHost& host, std::span<std::uint8_t> buffer) {
    parameters::ParameterHost& parameters = host.Parameters();
    link::CComm& link = host.Link();
    const TransactionRules& rules = host.Rules();
    const std::string& path = parameters.Document().m_paramFilePath;
    auto fileFailed = [&] {
        parameters.ShowMessage(rules.texts.fileNotOpened, platform::ui::MB_OK, 0);
        return false;
    };

    link.ShowMeter();
    link.UpdateMeter(0, rules.texts.meterSending, kPause);
    File file;
    buffer[0] = rules.getCommand;
    if (!file.Open(path, File::ModeWrite | File::ModeCreate) || !file.Write(buffer.first(kRecordBlockSize)))
        return fileFailed();
    file.Close();
    if (!file.Open(path, File::ModeRead)) return fileFailed();
    if (!link.SendData(file, kCommandBlocks)) return false;  // the link has said why
    file.Close();

    link.UpdateMeter(100, rules.texts.meterCompleted, kPause);
    link.UpdateMeter(0, rules.texts.meterReceivingParameters, kNoPause);
    // Created anew: what an earlier reply left there is gone before this one arrives.
    if (!file.Open(path, File::ModeWrite | File::ModeCreate)) return fileFailed();
    if (!link.ReadData(file, rules.getCommand, kReplyBlocks)) return false;
    file.Close();
    link.CompleteMeter();

    if (!file.Open(path, File::ModeRead)) return fileFailed();
    if (file.Read(buffer.first(kRecordBlockSize)) < kRecordBlockSize) {
        parameters.ShowMessage(rules.texts.shortReply, platform::ui::MB_OK, 0);
        return false;
    }
    return true;
}

}  // namespace

void OnGetAedConfiguration(TransactionHost& host, TransactionDialog& dialog) {
    parameters::ParameterHost& parameters = host.Parameters();
    parameters::ParameterDocument& doc = parameters.Document();
    link::CComm& link = host.Link();
    const TransactionRules& rules = host.Rules();
    const bool silent = host.IsSilent();

    const int modelChangePending = dialog.ModelChangePending();
    dialog.GetFailed() = 1;
    dialog.IdentityRefused() = 0;
    if (silent) dialog.ModelChangePending() = 0;

    std::vector<std::uint8_t> buffer = TakeWorkBuffer(host);
    if (!parameters.OpenDeviceLink(1) || !link.IsCommEstablished()) {
        link.EndComm();  // a device that answered no known protocol leaves the port open
        return;
    }
    if (rules.clearRecordBeforeGet) doc.ClearParameterBlock();
    CopyIdentityBlock(doc.m_aedInfo, parameters.IdentifiedAed());

    if (rules.checkIdentityRecord && !doc.CheckAedIdentity(link.m_hostIdentity)) {
        host.RunResult() = parameters::AED_REFUSED;
        link.EndComm();
        return;
    }
    if (!modelChangePending && !host.IsDeviceAccepted()) {
        link.EndComm();
        dialog.IdentityRefused() = 1;
        if (!silent) dialog.EnableControls(0);  // refused: every control goes off
        parameters.ShowMessage(rules.texts.modelNotSupported, platform::ui::MB_OK, 0);
        return;
    }
    host.RunResult() = 0;

    bool read = false;
    if (link.m_nLinkProtocol == link::PROTOCOL_COMMAND && ReceiveRecord(host, buffer)) {
        host.IdentifyDevice();
        UnpackParameterBlock(host, buffer, 0);
        if (!silent) parameters.ShowMessage(rules.texts.getSucceeded, platform::ui::MB_ICONINFORMATION, 0);
        dialog.GetFailed() = 0;
        if (!silent) dialog.ParametersToControls();
        read = true;
    }
    link.EndComm();
    link.CloseMeter();  // a get that stopped at a file leaves no meter behind

    if (!silent && read) {
        for (int id : rules.enabledAfterGet) dialog.EnableControl(id, true);
        dialog.ModelChangePending() = modelChangePending;
        dialog.EnableControls(0);
    }
}

bool GetAedParameters(TransactionHost& host, TransactionDialog& dialog) {
    dialog.GetFailed() = 0;
    OnGetAedConfiguration(host, dialog);
    return dialog.GetFailed() == 0;
}

}  // namespace qorvel::transactions
