// The erase of a PC card: its data file, found on a drive the user picks and checked to be an
// erasable card, is zeroed in place under the progress meter, which can cancel it.
#include "Qorvel32/CQorvel32App.h"
#include "Qorvel32/CardMeterTexts.h"
#include "Qorvel32/ModuleLink.h"
#include "Qorvel32/PcCardDrives.h"
#include "platform/doc/File.h"
#include "platform/ui/MessageBox.h"

#include <algorithm>
#include <memory>
#include <new>

namespace qorvel32 {

namespace {
constexpr unsigned kMsgCannotOpenCardFile = 8016;
constexpr unsigned kMsgCannotWriteCardFile = 8018;
constexpr unsigned kMsgCardNotFound = 8019;
constexpr unsigned kMsgNoDiskSize = 8021;
constexpr unsigned kMsgNotErasable = 8052;
constexpr unsigned kMsgOutOfMemory = 8058;
constexpr unsigned kMsgCardErased = 7532;

using Sector = std::array<std::uint8_t, kCardSectorSize>;
}  // namespace

void CQorvel32App::ClearPcCard() {
    using platform::ui::MB_OK;
    CardSearchScope scope;
    if (SearchCardDrives() == 0) {
        ShowMessage(kMsgCardNotFound, MB_OK, 0);
        return;
    }
    if (!ChooseCardDrive()) return;

    std::unique_ptr<CardUtilityBlock> block;
    std::unique_ptr<Sector> zeros;
    try {
        block = std::make_unique<CardUtilityBlock>();
        zeros = std::make_unique<Sector>();
    } catch (const std::bad_alloc&) {
        ShowMessage(kMsgOutOfMemory, platform::ui::MB_ICONEXCLAMATION, 0);
        return;
    }

    // Only a card file that is still there and whose type was read is erased; nothing is
    // created in its place.
    if (!platform::drives::FindFile(theCardSearch.cardPath)) {
        ShowMessage(kMsgCardNotFound, MB_OK, 0);
        return;
    }
    std::uint8_t cardType = 0;
    if (!ReadUtilityBlock(*block, cardType)) return;
    if (!CardMayBeErased(cardType)) {
        ShowMessage(kMsgNotErasable, MB_OK, 0);
        return;
    }
    // A size of 0 is no size: zeroing nothing and calling the card erased would be a lie.
    const std::optional<std::uint64_t> volumeSize = CardDrives().VolumeSize(theCardSearch.driveRoot);
    if (!volumeSize || *volumeSize == 0) {
        ShowMessage(kMsgNoDiskSize, MB_OK, 0);
        return;
    }

    zeros->fill(0);
    theComm.ShowMeter();
    theComm.SetMeterText(std::string(kCardMeterCaption));
    theComm.UpdateMeterText(0, kClearingCard, 1);
    // Cancelled before the first sector is zeroed: the card stays as it is.
    if (theComm.UserCancelled()) {
        theComm.CloseMeter();
        return;
    }

    // The file itself, in place: never created, truncated or reached through a link, and
    // zeroed exactly to its own length (a volume cannot hold more than its size).
    platform::File file;
    const bool opened = file.Open(theCardSearch.cardPath, platform::File::ModeWrite);
    const std::int64_t length = opened ? file.Length() : -1;
    if (length < 0) {
        file.Close();
        theComm.CloseMeter();
        ShowMessage(kMsgCannotOpenCardFile, MB_OK, 0);
        return;
    }
    const std::uint64_t bytes = std::min(static_cast<std::uint64_t>(length), *volumeSize);
    const std::uint64_t sectors = (bytes + kCardSectorSize - 1) / kCardSectorSize;
    // The meter is redrawn only when its percentage moves: a redraw per sector costs more than
    // the sector's write, and a card holds tens of thousands of sectors.
    int shownPercent = 0;
    for (std::uint64_t n = 0; n < sectors; ++n) {
        const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(kCardSectorSize, bytes - n * kCardSectorSize));
        if (!file.Write(std::span<const std::uint8_t>(*zeros).first(size))) {
            file.Close();
            theComm.CloseMeter();
            ShowMessage(kMsgCannotWriteCardFile, MB_OK, 0);
            return;
        }
        if (theComm.PumpMessages()) {
            file.Close();
            theComm.CloseMeter();
            return;
        }
        const int percent = static_cast<int>(static_cast<double>(n + 1) * 100.0 / static_cast<double>(sectors));
        if (percent != shownPercent) {
            theComm.UpdateMeterText(percent, {}, 0);
            shownPercent = percent;
        }
    }
    // The card is erased only once the zeros are on it, not in the system's cache.
    const bool flushed = cardFileFlush_ ? cardFileFlush_(file) : file.Flush();
    file.Close();
    theComm.CloseMeter();
    ShowMessage(flushed ? kMsgCardErased : kMsgCannotWriteCardFile, MB_OK, 0);
}

}  // namespace qorvel32
