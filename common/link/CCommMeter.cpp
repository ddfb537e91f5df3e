#include "common/link/CComm.h"

#include "common/link/LinkStrings.h"
#include "platform/ui/GuiApplication.h"

#include <algorithm>
#include <chrono>

namespace qorvel::link {

void CComm::ShowMeter() {
    userClosedMeter_ = false;
    errorAwaitingUser_ = false;
    cancelled_ = false;  // a new meter: its caller goes on deliberately
    cancelGivenWhileOff_ = false;
    // A key or click still on its way was meant for what came before (a meter whose Cancel was
    // off, say): it must not cancel what starts now.
    if (meterFactory_ || meter_) DropInputOnItsWay();
    if (m_bMeterShown && meter_) {
        // A meter left up by work that failed (a set tried once more) starts anew: its Cancel is
        // on again, whatever the work before made of it.
        meter_->EnableCancel(true);
        meter_->Activate();
        return;
    }
    if (!meterFactory_) return;
    HoldUserInput();  // before the meter exists: its own input goes through
    meter_ = meterFactory_(*this);  // null without a window system: nothing is shown
    m_bMeterShown = meter_ ? 1 : 0;
    if (!meter_) ReleaseUserInputWhenIdle();
}

void CComm::UpdateMeter(int percent, unsigned textId, int pause) {
    if (!m_bMeterShown || !meter_) return;
    UpdateMeterText(percent, textId ? host_.LoadText(textId) : std::string(), pause);
}

void CComm::UpdateMeterText(int percent, std::string_view status, int pause) {
    if (!m_bMeterShown || !meter_) return;
    meter_->SetPercentText(std::to_string(percent) + "%");
    meter_->PaintBar(std::clamp(percent, 0, 100));
    if (!status.empty()) meter_->SetStatusText(std::string(status));
    meter_->Paint();  // seen at once, whatever the next step does
    if (pause) MeterPause(500);
}

void CComm::MeterPause(int milliseconds) {
    // Dispatched in slices well within the link's interval, so that the pause keeps the windows
    // painted and a Cancel given in it takes effect at once.
    constexpr auto kSlice = std::chrono::milliseconds(50);
    const auto end = clock_.Now() + std::chrono::milliseconds(milliseconds);
    while (m_bMeterShown && !cancelled_) {
        const auto now = clock_.Now();
        if (now >= end) break;
        clock_.SleepFor(std::min<platform::time::Duration>(end - now, kSlice));
        PumpMessages();
    }
}

void CComm::DestroyMeter() {
    meter_.reset();
    m_bMeterShown = 0;
}

void CComm::CompleteMeter() {
    if (m_bMeterShown) {
        // The exchange is done: nothing is left to cancel, so the pause, which dispatches the
        // user's input, takes no Cancel (none would undo what was done).
        EnableMeterCancel(1);
        UpdateMeter(100, TXT_COMPLETED, 1);
        DestroyMeter();
    }
    userClosedMeter_ = false;
    errorAwaitingUser_ = false;
    ReleaseUserInputWhenIdle();
}

void CComm::CloseMeter() {
    if (m_bMeterShown) DestroyMeter();
    closedMeter_.reset();  // a meter the user cancelled, whose handler has long returned
    userClosedMeter_ = false;
    errorAwaitingUser_ = false;
    ReleaseUserInputWhenIdle();
}

void CComm::HoldUserInput() {
    if (!inputBlock_) inputBlock_ = std::make_unique<platform::ui::InputBlock>();
}

void CComm::ReleaseUserInputWhenIdle() {
    if (!port_ && !meter_) ReleaseUserInput();
}

void CComm::ReleaseUserInput() {
    // Its end drops the input still queued, dispatching events meanwhile: the link is still at
    // work until it is done.
    auto block = std::move(inputBlock_);
    ++settling_;
    block.reset();
    --settling_;
}

void CComm::DropInputOnItsWay() {
    ++settling_;
    platform::ui::DropPendingInput();
    --settling_;
}

void CComm::SetMeterText(const std::string& caption) {
    if (m_bMeterShown && meter_) meter_->SetCaption(caption);
}

void CComm::EnableMeterCancel(int disable) {
    if (m_bMeterShown && meter_) meter_->EnableCancel(disable == 0);
}

void CComm::MeterClosedByUser() {
    if (!meter_) return;  // closed already: the window whose handler runs must stay until it returns
    meter_->SetStatusText(host_.LoadText(TXT_CANCELLING));
    closedMeter_ = std::move(meter_);  // released once the window's own handler has returned
    m_bMeterShown = 0;
    userClosedMeter_ = true;
    // Closing the meter to dismiss the error it shows ends only that wait.
    if (!errorAwaitingUser_) {
        cancelled_ = true;
        ++cancelsTaken_;
    }
}

void CComm::MeterCancelGivenWhileOff() {
    if (meter_) cancelGivenWhileOff_ = true;
}

void CComm::SetWindowSystemCheck(std::function<bool()> check) { windowSystem_ = std::move(check); }

void CComm::ReportCommError(unsigned messageId) {
    if (portFailed_) return;  // the port that went away said why
    if (m_bQuiet && settings_.quietSilencesCommErrors) return;
    if (m_bProbing) {
        if (host_.IsSilent()) {
            host_.ShowMessage(messageId, 0, 0);
            CloseMeter();
        }
        return;
    }
    // Nobody is there to close a meter in an automation run or without a window system: the
    // error goes through the message routine (to the error log) and the transfer ends.
    bool windowSystem = windowSystem_ ? windowSystem_() : platform::ui::DisplayAvailable();
    if (host_.IsSilent() || !windowSystem) {
        host_.ShowMessage(messageId, 0, 0);
        CloseMeter();
        return;
    }
    if (!m_bMeterShown || !meter_) return;
    // What the user gave while Cancel may have been off (a key, a click on the meter) is dealt
    // with now, as it was meant: under Cancel as it stood. Otherwise it would take the Cancel
    // turned on below and dismiss the error unseen. A Cancel that was on ends the exchange here.
    platform::ui::SyncWithWindowSystem();
    PumpMessages();
    if (!m_bMeterShown || !meter_) return;
    switch (messageId) {
    case 8022: case 8023: case 8024: case 8025: case 8027: case 8028: case 8029:
        meter_->SetStatusText(host_.LoadText(messageId));
        break;
    default:
        meter_->SetStatusText(host_.LoadText(MSG_TRANSFER_FAILED));
        break;
    }
    // The error stays in the meter until the user closes it, so its Cancel works now whatever
    // the transaction had made of it (the set greys it while the reply is awaited); wait in
    // short slices so that the wait does not spin.
    meter_->EnableCancel(true);
    errorAwaitingUser_ = true;
    while (!PumpMessages() && m_bMeterShown) clock_.SleepFor(std::chrono::milliseconds(20));
}

}  // namespace qorvel::link
