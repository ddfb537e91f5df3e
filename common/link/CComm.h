#pragma once
// The link object: the module's one connection to the AED. It owns the serial port, the link's
// state, the negotiated rate and protocol, the XMODEM block transfer and the progress meter.
#include "common/parameters/IdentityRecord.h"
#include "common/link/LinkHost.h"
#include "common/link/LinkSettings.h"
#include "common/link/LinkTypes.h"
#include "common/link/MeterWindow.h"
#include "platform/doc/File.h"
#include "platform/serial/Port.h"
#include "platform/time/Clock.h"
#include "platform/ui/InputBlock.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace qorvel::link {

class LinkNegotiation;

class CComm {
public:
    CComm(LinkHost& host, LinkSettings settings,
          platform::time::Clock& clock = platform::time::SystemClock());
    ~CComm();
    CComm(const CComm&) = delete;
    CComm& operator=(const CComm&) = delete;

    // --- Link life cycle
    int EstablishComm(int resetBaud);
    int EndComm();
    bool IsCommEstablished() const { return m_nLinkState == LINK_ESTABLISHED; }
    void SetLinkState(int state) { m_nLinkState = state > LINK_ESTABLISHED ? LINK_IDLE : state; }
    void SetBaudKnown(int known) { m_bBaudKnown = known; }
    int SetBaudRate(std::string_view portName);
    bool OpenPortByNumber();
    // Steps supplied by the negotiation (see LinkNegotiation).
    int GetBaudRate(std::string_view portName);
    int WaitCts(int milliseconds);

    // --- Port primitives
    int CommOpen(std::string_view portName);
    int ClosePort();
    int OnGetCommState(platform::serial::LineSettings& settings);
    int OnSetCommState(const platform::serial::LineSettings& settings);
    int OnSetCommTimeouts();
    void SetRts(std::uint16_t on);
    int IsCtsOn();
    int PurgePort(unsigned flags);
    int ReadPort(std::span<std::uint8_t> buffer, std::size_t& got);
    int WritePort(std::span<const std::uint8_t> bytes, std::size_t& written);
    int WriteByte(std::uint8_t byte);
    int ReadByte(std::uint8_t& byte, double seconds);
    int ReadBytes(double seconds, std::span<std::uint8_t> buffer, std::size_t& got);
    int PumpMessages();
    void LogFailure(std::string_view text);
    void DelayMs(int milliseconds);

    // --- Block transfer
    int SendData(platform::File& commandFile, int totalBlocks);
    int ReadData(platform::File& replyFile, std::uint8_t expectedCommand, int totalBlocks);

    // --- Progress meter
    void ShowMeter();
    void UpdateMeter(int percent, unsigned textId, int pause);
    // The same with the status text itself (none when empty), for texts a module words inline.
    void UpdateMeterText(int percent, std::string_view status, int pause);
    void CompleteMeter();
    void CloseMeter();
    void SetMeterText(const std::string& caption);
    void EnableMeterCancel(int disable);
    void ReportCommError(unsigned messageId);
    // Called by the meter window when the user pressed Cancel (or Escape).
    void MeterClosedByUser();
    // Whether the user cancelled the exchange under way with the meter's Cancel (or Escape, or
    // its close box), not to dismiss a transfer error the meter showed. It holds until the port
    // is opened again or a meter shown again: whatever the exchange had still to do is not done
    // (nothing more is awaited or sent), and its caller ends the user's operation on the cancel
    // road.
    bool UserCancelled() const { return cancelled_; }
    // How many exchanges the user has cancelled so far, so that a caller can tell whether its
    // own work was cancelled somewhere in it, whatever opened or showed a meter since.
    unsigned CancelsTaken() const { return cancelsTaken_; }
    // Called by the meter window when the user gave a Cancel (Escape, its close box) while its
    // Cancel was off. Nothing is cancelled: the work under way runs to its end, but the user
    // wants no more of it, so nothing is tried again (until a meter is shown afresh).
    void MeterCancelGivenWhileOff();
    bool CancelGivenWhileOff() const { return cancelGivenWhileOff_; }
    // The next SendData turns the meter's Cancel off once its last block is about to go out,
    // for the rest of the exchange: where the device acts on what it is sent (a set), it may
    // hold the whole command from then on, and the exchange must run on to what it says.
    void KeepCancelOffOnceSent() { cancelOffOnceSent_ = true; }
    // Gives the user's input back to the windows now, also while the port stays open (a call
    // into the module that returns with the link open).
    void ReleaseUserInput();
    // Whether windows can be shown (the display check unless replaced).
    void SetWindowSystemCheck(std::function<bool()> check);

    // --- Wiring (the module, tests)
    using PortOpener = std::function<std::unique_ptr<platform::serial::Port>(std::string_view name, int& error)>;
    void SetPortOpener(PortOpener opener) { opener_ = std::move(opener); }
    void SetNegotiation(LinkNegotiation* negotiation) { negotiation_ = negotiation; }
    using MeterFactory = std::function<std::unique_ptr<MeterWindow>(CComm&)>;
    void SetMeterFactory(MeterFactory factory) { meterFactory_ = std::move(factory); }
    // Dispatches pending window events; the module's GUI pump unless replaced.
    void SetEventPump(std::function<void()> pump) { pump_ = std::move(pump); }
    LinkHost& Host() { return host_; }
    const LinkSettings& Settings() const { return settings_; }
    platform::time::Clock& Clock() { return clock_; }
    bool HasOpenPort() const { return port_ != nullptr; }
    // The link works with the device or its windows: its port is open, its meter is up, or it
    // deals with the input given meanwhile (which dispatches events) as it opens or lets go.
    bool AtWork() const { return port_ != nullptr || m_bMeterShown != 0 || settling_ > 0; }
    // The open port went away (a read failed, or another call failed on a hung-up port): it was
    // reported once, and the transfers and the negotiation end at once.
    bool PortFailed() const { return portFailed_; }
    // The port of the last opening went away and its message was shown (not when quiet), so
    // nothing more need be said of it; cleared by the next open.
    bool PortLossReported() const { return portLossReported_; }
    // A loss shown while the module was silent went to its silent message routine only, which in
    // an interactive run keeps no log: nobody read it. Once the module speaks again, this shows
    // that message, once (the factory's model-number change runs its steps silently); otherwise
    // it does nothing.
    void TellLossNobodyRead();
    // The error of the port primitive that failed last, taken when it failed.
    int LastPortError() const { return lastPortError_; }

    // --- State (names as the rest of the module knows them)
    std::array<std::uint8_t, xmodem::kBlockSize> m_ioBuffer{};
    int m_bMeterShown = 0;
    std::uint32_t m_nBaudRate = 19200;
    int m_bBaudKnown = 0;
    int m_nOpenResult = 0;
    std::uint8_t m_nDetectedPort = 0;
    std::array<std::uint8_t, 5> m_portStatus{};
    int m_nLinkProtocol = PROTOCOL_NONE;
    int m_bQuiet = 0;
    qorvel::parameters::IdentityRecord m_hostIdentity = qorvel::parameters::identity_record::Make(0, 0);
    int m_nLinkState = LINK_IDLE;
    int m_bProbing = 0;

private:
    // The end of every port message: the system's text of the error and the module's tail.
    std::string ErrorTail(int error) const;
    // Shows a primitive's message unless quiet. A port that went away (lost, or it says it hung
    // up) is marked failed first, and this message is the only one it gives.
    void ReportPortFailure(unsigned id, int error, bool lost = false);
    // A call that has no message of its own failed: a port that went away is reported once.
    void NoteHungUp(int error);
    // reported: the loss was shown to the user, who is told nothing more of it.
    void MarkPortFailed(bool reported);
    void CancelSequence();
    // Ends a transfer that met too many errors: cancel, report, log; returns 0.
    int FailTransfer(unsigned messageId);
    void Drain();
    std::uint32_t PortBaudRate();
    void DestroyMeter();
    // After a read that found the line quiet: while the meter is up, the window events are
    // dispatched, so that the windows stay painted and the meter's Cancel works during the wait.
    void DispatchWhileWaiting();
    // The meter's pause after a step: the events are dispatched meanwhile, and a cancel ends it.
    void MeterPause(int milliseconds);
    // While the port is open or the meter is shown, the user's input to the windows that were
    // open before (the dialog that started the exchange and the rest of the module's) is
    // dropped: the link dispatches events for the meter's sake, and nothing else may run then.
    void HoldUserInput();
    void ReleaseUserInputWhenIdle();
    // Takes in the input still on its way and drops it.
    void DropInputOnItsWay();

    LinkHost& host_;
    LinkSettings settings_;
    platform::time::Clock& clock_;
    std::unique_ptr<platform::serial::Port> port_;
    bool portFailed_ = false;
    bool portLossReported_ = false;
    std::string lossMessage_;       // the message the loss was shown with
    bool lossShownSilently_ = false;  // it went to the silent message routine
    int lastPortError_ = 0;
    PortOpener opener_;
    LinkNegotiation* negotiation_ = nullptr;
    MeterFactory meterFactory_;
    std::unique_ptr<MeterWindow> meter_;
    // A window closed by its own Cancel handler is released after the handler has returned.
    std::unique_ptr<MeterWindow> closedMeter_;
    bool userClosedMeter_ = false;
    bool errorAwaitingUser_ = false;  // the meter shows a transfer error until the user closes it
    bool cancelled_ = false;          // see UserCancelled
    unsigned cancelsTaken_ = 0;       // see CancelsTaken
    bool cancelGivenWhileOff_ = false;  // see CancelGivenWhileOff
    bool cancelOffOnceSent_ = false;    // see KeepCancelOffOnceSent
    int settling_ = 0;                  // dispatches of the link's own, see AtWork
    std::unique_ptr<platform::ui::InputBlock> inputBlock_;
    std::function<bool()> windowSystem_;
    std::function<void()> pump_;
};

// The port name EstablishComm opens for a document port number: COM2-COM8 for 2-8, else COM1.
std::string PortNameForNumber(int portNumber);

}  // namespace qorvel::link
