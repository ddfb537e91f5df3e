/*
 * Finds the drives that hold the card file and lets the user pick one. FindPcCardDrive runs
 * SearchCardDrives, which fills the found-drive table in theCardSearch. It then runs
 * ChooseCardDrive, whose dialog works on that same shared state. Its CardSearchScope sets the
 * found count back to 0 on every return.
 */
#include "Qorvel32/PcCardDrives.h"

#include "Qorvel32/CDriveDlg.h"
#include "Qorvel32/CQorvel32App.h"
#include "Qorvel32/CardFile.h"
#include "platform/doc/File.h"
#include "platform/ui/MessageBox.h"

#include <algorithm>

namespace qorvel32 {

namespace {
constexpr unsigned kMsgCardNotFound = 8019;

using platform::drives::DriveKind;
}  // namespace

platform::drives::DriveList& CardDrives() {
    // A test points theCardSearch.drives at its own list; while that pointer is null, the system's
    // drives are searched.
    return theCardSearch.drives ? *theCardSearch.drives : platform::drives::SystemDrives();
}

CardSearch theCardSearch;
PcCardDrives thePcCardDrives;

int SearchCardDrives() {
    CardSearch& s = theCardSearch;
    s.foundDrives.fill({});
    s.foundCount = 0;
    // Network, optical and memory drives never hold a card.
    for (const platform::drives::Drive& drive : CardDrives().Drives()) {
        if (drive.kind != DriveKind::Removable && drive.kind != DriveKind::Fixed) continue;
        s.cardPath = platform::JoinPath(drive.root, kCardFileName);
        if (!platform::drives::FindFile(s.cardPath)) continue;
        // A 26th drive that holds the file ends the search, and the count stays at the table's 25.
        if (static_cast<std::size_t>(s.foundCount) == s.foundDrives.size()) break;
        s.foundDrives[static_cast<std::size_t>(s.foundCount++)] = drive.root;
    }
    // The dialog's list is sorted by its texts: the table in the same order makes the line
    // chosen the drive used.
    std::sort(s.foundDrives.begin(), s.foundDrives.begin() + s.foundCount,
              [](const auto& a, const auto& b) { return a.string() < b.string(); });
    return s.foundCount;
}

bool ChooseCardDrive() {
    CDriveDlg dialog(theCardSearch);
    if (dialog.DoModal() != platform::ui::IDOK) return false;
    // On OK, cardPath holds what the dialog left there, and that value is taken as the chosen
    // root; the card file's name is then joined onto it.
    theCardSearch.driveRoot = theCardSearch.cardPath;
    theCardSearch.cardPath = platform::JoinPath(theCardSearch.driveRoot, kCardFileName);
    return true;
}

int PcCardDrives::FindPcCardDrive() {
    CardSearchScope scope;
    if (SearchCardDrives() == 0) {
        // Only when no drive holds the file; a cancelled dialog returns 0 without a message.
        theApp.ShowMessage(kMsgCardNotFound, platform::ui::MB_OK, 0);
        return 0;
    }
    return ChooseCardDrive() ? 1 : 0;
}

}  // namespace qorvel32
