// XMODEM-CRC transfer of command and reply blocks.
#include "common/link/ByteOrder.h"
#include "common/link/CComm.h"
#include "common/link/Crc16.h"
#include "common/link/LinkStrings.h"
#include "platform/ui/GuiApplication.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

namespace qorvel::link {
namespace {

using namespace xmodem;
constexpr unsigned kPurgeBoth = platform::serial::PURGE_TXCLEAR | platform::serial::PURGE_RXCLEAR;
constexpr int kSendTries = 3;
constexpr int kEotTries = 7;
constexpr int kMaxConsecutiveErrors = 3;
// The most good blocks one reply may carry. Every reply of these devices is a header and one or
// two data blocks; a device that goes on sending good, correctly numbered blocks (a wrong device,
// or one gone astray), perhaps with a bad one between them that the good ones forgive, would
// otherwise hold the receive, and the run with it, for ever. Well above any real reply, so that
// none is cut short.
constexpr int kMaxReplyBlocks = 16;
constexpr double kByteSeconds = 0.5;
constexpr double kBlockDataSeconds = 1.0;
// The rate the link falls back to when nothing better is known: the slowest it sets.
constexpr std::uint32_t kSlowestRate = 9600;

// A drain reads until the line has been quiet for one byte's time-out. A line that never falls
// quiet (noise, a wrong device) would hold it, and with it the run and whoever waits for its
// status, for ever: so the drain also ends, quiet or not, once the longest frame a device sends
// (a 1024-byte block) has had its time on the wire at the port's rate, with one byte's time-out
// as margin. That is all a drain is for: the rest of a bad block, or of what the device was
// sending when it was cancelled.
platform::time::Duration DrainLimit(std::uint32_t baud) {
    constexpr long long kBitsPerByte = 10;  // start, 8 data bits, stop
    const long long rate = baud ? baud : kSlowestRate;
    const auto wire = std::chrono::microseconds(1'000'000LL * kBitsPerByte * kLongFrameSize / rate);
    return wire + std::chrono::milliseconds(static_cast<int>(kByteSeconds * 1000));
}

std::array<std::uint8_t, kFrameSize> BuildFrame(std::uint8_t number,
                                                std::span<const std::uint8_t, kBlockSize> data) {
    std::array<std::uint8_t, kFrameSize> frame{};
    frame[0] = SOH;
    frame[1] = number;
    frame[2] = static_cast<std::uint8_t>(255 - number);
    std::copy(data.begin(), data.end(), frame.begin() + 3);
    std::uint16_t crc = Crc16Xmodem(data);
    frame[3 + kBlockSize] = static_cast<std::uint8_t>(crc >> 8);
    frame[4 + kBlockSize] = static_cast<std::uint8_t>(crc);
    return frame;
}

int Percent(int done, int total) {
    int p = static_cast<int>(100.0 / total * done);
    return p < 0 ? 0 : p;
}

}  // namespace

std::uint32_t CComm::PortBaudRate() {
    platform::serial::LineSettings line;
    return port_ && port_->GetState(line) ? line.baudRate : 0;
}

void CComm::Drain() {
    const auto end = clock_.Now() + DrainLimit(PortBaudRate());
    std::uint8_t c;
    for (;;) {
        const double left = platform::time::MillisecondsBetween(clock_.Now(), end) / 1000.0;
        if (left <= 0 || !ReadByte(c, std::min(kByteSeconds, left))) return;
    }
}

void CComm::CancelSequence() {
    for (int i = 0; i < 5; ++i) WriteByte(CAN);
    Drain();
}

int CComm::FailTransfer(unsigned messageId) {
    CancelSequence();
    ReportCommError(messageId);
    // Both directions log the same diagnostic line.
    char line[64];
    std::snprintf(line, sizeof line, "$eTooMany, ReadData. Baud Rate: %u", PortBaudRate());
    LogFailure(line);
    return 0;
}

int CComm::SendData(platform::File& commandFile, int totalBlocks) {
    // Only whole blocks go out: a short or empty chunk is never sent, so that no stale bytes of
    // an earlier block reach the device.
    std::size_t n = commandFile.Read(m_ioBuffer);
    std::uint8_t number = 1;
    int sent = 0;
    int lastPercent = 0;
    const bool cancelOffOnceSent = std::exchange(cancelOffOnceSent_, false);
    while (n == kBlockSize) {
        const auto frame = BuildFrame(number, std::span<const std::uint8_t, kBlockSize>(m_ioBuffer));
        const bool lastBlock = sent + 1 >= totalBlocks;
        bool acknowledged = false;
        for (int attempt = 0; attempt < kSendTries && !acknowledged; ++attempt) {
            // Before Cancel goes off, what the user gave while it was on is taken in (a click the
            // window system still holds), so that it cancels as it was meant to.
            if (lastBlock && cancelOffOnceSent && m_bMeterShown) platform::ui::SyncWithWindowSystem();
            if (PumpMessages() || cancelled_) {
                CancelSequence();
                return 0;
            }
            // From here the device may hold the whole command: a cancel could no longer undo it,
            // only leave unsaid what became of it.
            if (lastBlock && cancelOffOnceSent) EnableMeterCancel(1);
            if (m_nLinkProtocol == PROTOCOL_COMMAND && !host_.IsIrMode() && WaitCts(500) == 0) {
                ReportCommError(MSG_CANCELLED_WAITING_CTS);
                return 0;
            }
            PurgePort(kPurgeBoth);
            std::size_t written = 0;
            WritePort(frame, written);
            std::uint8_t c;
            if (!ReadByte(c, kByteSeconds)) {
                if (portFailed_) return 0;  // the port said why; no try can succeed
                continue;
            }
            if (c == ACK) {
                acknowledged = true;
            } else if (c == CAN) {
                std::uint8_t c2;
                if (ReadByte(c2, kByteSeconds) && c2 == CAN) {
                    ReportCommError(MSG_CAN_DURING_BLOCKS);
                    return 0;
                }
            }
        }
        if (!acknowledged) {
            // A user's cancel in the last try's wait ends the transfer as any cancel does.
            if (!cancelled_) return FailTransfer(MSG_TOO_MANY_ERRORS);
            CancelSequence();
            return 0;
        }
        ++sent;
        if (totalBlocks > 0) {
            int percent = Percent(sent, totalBlocks);
            if (percent != lastPercent) {
                UpdateMeter(percent, 0, 0);
                lastPercent = percent;
            }
        }
        number = static_cast<std::uint8_t>(number + 1);
        n = commandFile.Read(m_ioBuffer);
    }

    for (int attempt = 0; attempt < kEotTries; ++attempt) {
        if (cancelled_) {  // the user cancelled while the acknowledgement was awaited
            CancelSequence();
            return 0;
        }
        WriteByte(EOT);
        std::uint8_t c;
        if (!ReadByte(c, settings_.eotAckSeconds)) {
            if (portFailed_) return 0;
            continue;
        }
        if (c == ACK) return 1;
        if (c == CAN) {
            std::uint8_t c2;
            if (ReadByte(c2, kByteSeconds)) {
                if (c2 == CAN) {
                    ReportCommError(MSG_CAN_AFTER_EOT);
                    return 0;
                }
                if (c2 == ACK) return 1;
            }
        }
    }
    CancelSequence();
    // Nor is a cancel in the last EOT's wait an error.
    if (!cancelled_) ReportCommError(MSG_EOT_NOT_ACKNOWLEDGED);
    return 0;
}

int CComm::ReadData(platform::File& replyFile, std::uint8_t expectedCommand, int totalBlocks) {
    // The header of the last reply must not pass for this one's, whatever becomes of it.
    host_.StoreReplyHeader({});
    std::uint8_t c = 0;
    if (!ReadByte(c, host_.IsSilent() ? 15.0 : 10.0)) {
        if (portFailed_) return 0;  // not a silent device: the port said why
        if (cancelled_) {           // the user cancelled the wait
            CancelSequence();
            return 0;
        }
        ReportCommError(MSG_NO_REPLY);
        return 0;
    }
    bool have = true;  // c holds the first byte of the next block
    std::uint8_t lastNumber = 0;
    int accepted = 0;
    int errors = 0;
    bool headerExpected = true;
    int lastPercent = 0;
    std::vector<std::uint8_t> data(kLongBlockSize);

    for (;;) {
        if (PumpMessages() || cancelled_) {
            CancelSequence();
            return 0;
        }
        bool good = false;
        bool duplicate = false;
        std::uint8_t number = 0;
        std::size_t size = 0;
        if (have && c == CAN) {
            std::uint8_t c2;
            if (ReadByte(c2, kByteSeconds) && c2 == CAN) {
                ReportCommError(MSG_CAN_DURING_BLOCKS);
                return 0;
            }
        } else if (have && (c == SOH || c == STX)) {
            size = c == SOH ? kBlockSize : kLongBlockSize;
            std::uint8_t complement = 0;
            if (ReadByte(number, kByteSeconds) && ReadByte(complement, kByteSeconds) &&
                number + complement == 255) {
                const bool next = number == static_cast<std::uint8_t>(lastNumber + 1);
                // The device sends a block again when our ACK was lost: take it in and
                // acknowledge it, but keep the copy we have.
                const bool repeat = accepted > 0 && number == lastNumber;
                std::size_t got = 0;
                std::uint8_t hi = 0, lo = 0;
                if ((next || repeat) &&
                    ReadBytes(kBlockDataSeconds, std::span(data).first(size), got) &&
                    ReadByte(hi, kByteSeconds) && ReadByte(lo, kByteSeconds) &&
                    Crc16Xmodem(std::span(data).first(size)) == ((hi << 8) | lo)) {
                    if (next) {
                        good = true;
                        errors = 0;
                    } else {
                        duplicate = true;
                    }
                }
            }
        }
        // A block cut short by a port that went away is no bad block to answer, nor one the
        // user cancelled.
        if (portFailed_) return 0;
        if (cancelled_) {
            CancelSequence();
            return 0;
        }
        const auto block = std::span<const std::uint8_t>(data).first(size);

        if (duplicate) {
            // Acknowledged, so that a device whose ACK was lost goes on; but a device that only
            // ever repeats a block must not hold the transfer for ever.
            if (++errors > kMaxConsecutiveErrors) return FailTransfer(MSG_TOO_MANY_ERRORS);
            WriteByte(ACK);
        } else if (!good) {
            if (++errors > kMaxConsecutiveErrors) return FailTransfer(MSG_TOO_MANY_ERRORS);
            Drain();
            WriteByte(NAK);
        } else {
            if (number == 1 && headerExpected && block[0] != expectedCommand) {
                // The device answered another command: its reply must not pass as ours.
                return FailTransfer(MSG_WRONG_REPLY);
            }
            if (accepted == kMaxReplyBlocks) return FailTransfer(MSG_TOO_MANY_ERRORS);
            if (number == 0) headerExpected = false;
            if (block.size() >= 1 + qorvel::parameters::kIdentityRecordSize && block[0] == CMD_GET_DEVICE_ID &&
                GetLe32(block, 1) == qorvel::parameters::kIdentityRecordMarker) {
                host_.StoreDeviceIdentity(block.subspan<1, qorvel::parameters::kIdentityRecordSize>());
            }
            ++accepted;
            lastNumber = number;
            WriteByte(ACK);
            if (number == 1 && headerExpected) {
                host_.StoreReplyHeader(block);
            } else if (!replyFile.Write(block)) {
                CancelSequence();
                ReportCommError(MSG_TRANSFER_FAILED);
                return 0;
            }
            if (totalBlocks > 0) {
                int percent = Percent(accepted, totalBlocks);
                if (percent != lastPercent) {
                    UpdateMeter(percent, 0, 0);
                    lastPercent = percent;
                }
            }
        }

        have = ReadByte(c, kByteSeconds) == 1;
        if (have && c == EOT) {
            WriteByte(ACK);
            if (accepted > 0) return 1;
            // The device ended without a single good block: there is no reply.
            ReportCommError(MSG_TRANSFER_FAILED);
            return 0;
        }
    }
}

}  // namespace qorvel::link
