// The PC card's utility block: the first eight sectors of the card file named by the card path,
// read under the progress meter.
#include "Qorvel32/CQorvel32App.h"
#include "Qorvel32/CardMeterTexts.h"
#include "Qorvel32/ModuleLink.h"
#include "Qorvel32/PcCardDrives.h"
#include "platform/ui/MessageBox.h"

#include <fstream>

namespace qorvel32 {

namespace {
constexpr unsigned kMsgCannotOpenCardFile = 8016;
constexpr unsigned kMsgCannotReadCardFile = 8017;
}  // namespace

int CQorvel32App::ReadUtilityBlock(CardUtilityBlock& block, std::uint8_t& cardType) {
    theComm.ShowMeter();
    theComm.SetMeterText(std::string(kCardMeterCaption));
    theComm.UpdateMeterText(0, kReadingUtilityBlock, 1);
    // A Cancel in the meter's pause ends what the block was read for, with nothing to say.
    if (theComm.UserCancelled()) {
        theComm.CloseMeter();
        return 0;
    }

    // Read as any reader would, through a link too: nothing is written here.
    std::ifstream file(theCardSearch.cardPath, std::ios::binary);
    if (!file.is_open()) {
        theComm.CloseMeter();
        ShowMessage(kMsgCannotOpenCardFile, platform::ui::MB_OK, 0);
        return 0;
    }
    for (std::size_t n = 0; n < kUtilityBlockSectors; ++n) {
        file.seekg(static_cast<std::streamoff>(n * kCardSectorSize));
        file.read(reinterpret_cast<char*>(block.data() + n * kCardSectorSize), kCardSectorSize);
        if (!file || file.gcount() != static_cast<std::streamsize>(kCardSectorSize)) {
            file.close();
            theComm.CloseMeter();
            ShowMessage(kMsgCannotReadCardFile, platform::ui::MB_OK, 0);
            return 0;
        }
    }
    file.close();
    theComm.UpdateMeterText(100, kReceivedUtilityBlock, 1);
    const bool cancelled = theComm.UserCancelled();
    theComm.CloseMeter();
    if (cancelled) return 0;
    cardType = block[0];
    return 1;
}

}  // namespace qorvel32
