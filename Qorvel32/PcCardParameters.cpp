#include "Qorvel32/PcCardParameters.h"

#include "Qorvel32/CQorvel32App.h"
#include "Qorvel32/CardFile.h"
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
constexpr unsigned kMsgCannotReadCardFile = 8017;
constexpr unsigned kMsgCannotWriteCardFile = 8018;
constexpr unsigned kMsgNotAParameterCard = 8045;
constexpr unsigned kMsgOutOfMemory = 8058;

// The card found and its type read: true for a card that carries parameters.
bool FindParameterCard() {
    if (!thePcCardDrives.FindPcCardDrive()) return false;
    std::unique_ptr<CardUtilityBlock> block;
    try {
        block = std::make_unique<CardUtilityBlock>();
    } catch (const std::bad_alloc&) {
        theApp.ShowMessage(kMsgOutOfMemory, platform::ui::MB_ICONEXCLAMATION, 0);
        return false;
    }
    std::uint8_t type = 0;
    if (!theApp.ReadUtilityBlock(*block, type)) return false;
    theCardSearch.cardType = type;
    if (!CardCarriesParameters(type)) {
        theApp.ShowMessage(kMsgNotAParameterCard, platform::ui::MB_OK, 0);
        return false;
    }
    return true;
}

}  // namespace

bool ReadCardParameterSector(std::span<std::uint8_t> sector) {
    if (!FindParameterCard()) return false;
    platform::File file;
    if (!file.Open(theCardSearch.cardPath, platform::File::ModeRead)) {
        theApp.ShowMessage(kMsgCannotOpenCardFile, platform::ui::MB_OK, 0);
        return false;
    }
    if (file.Read(sector.first(kCardSectorSize)) != kCardSectorSize) {
        file.Close();
        theApp.ShowMessage(kMsgCannotReadCardFile, platform::ui::MB_OK, 0);
        return false;
    }
    return true;
}

bool WriteCardParameterSector(std::span<const std::uint8_t> sector) {
    CardParameterImage image;
    const auto record = sector.subspan(CardParameterImage::kRecordOffset, qorvel::parameters::kOpParmsSize);
    std::ranges::copy(record, image.Record().begin());
    if (!FindParameterCard()) return false;

    theComm.ShowMeter();
    theComm.SetMeterText(std::string(kCardMeterCaption));
    theComm.UpdateMeterText(0, kCreatingParameterCard, 1);
    // A Cancel in the pause ends the set before anything is written; nothing dispatches while
    // the card is written, and the closing pause takes no Cancel.
    if (theComm.UserCancelled()) {
        theComm.CloseMeter();
        return false;
    }
    platform::File file;
    if (!file.Open(theCardSearch.cardPath, platform::File::ModeWrite)) {
        theComm.CloseMeter();
        theApp.ShowMessage(kMsgCannotOpenCardFile, platform::ui::MB_OK, 0);
        return false;
    }
    // A card that did not take the sector, also when that shows only as it is flushed, was
    // not written.
    if (!file.Write(image.bytes) || !file.Flush()) {
        file.Close();
        theComm.CloseMeter();
        theApp.ShowMessage(kMsgCannotWriteCardFile, platform::ui::MB_OK, 0);
        return false;
    }
    file.Close();
    theComm.CompleteMeter();
    return true;
}

}  // namespace qorvel32
