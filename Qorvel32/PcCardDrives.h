#pragma once
// The search for the drive that holds the PC card's data file, and what a search leaves behind:
// the card path of the drive chosen. The drives come from the platform's drive list (the
// system's, or one a test gives).
#include "platform/drives/DriveList.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace qorvel32 {

// The module-wide state of the card search, shared by the search, its dialog, the card's
// operations and the transactions that read and write the card.
struct CardSearch {
    static constexpr std::size_t kMaxFoundDrives = 25;

    // After a successful search the chosen drive's root joined with the card file's name.
    std::filesystem::path cardPath;
    // The root of the drive chosen last.
    std::filesystem::path driveRoot;
    // The roots of the drives that hold the card file, in the order the drive dialog lists them.
    std::array<std::filesystem::path, kMaxFoundDrives> foundDrives{};
    // 0 whenever no search is under way.
    int foundCount = 0;
    // The card type of the last utility block read for a transaction.
    std::uint8_t cardType = 0;
    // The drives to search; null means the system's.
    platform::drives::DriveList* drives = nullptr;
};

extern CardSearch theCardSearch;

// The drives a search looks at: the test's, else the system's.
platform::drives::DriveList& CardDrives();

class PcCardDrives {
public:
    // 1 when a drive was chosen and the card path names its card file; 0 when no drive holds
    // the file (after message 8019) or the user cancelled the drive dialog.
    int FindPcCardDrive();
};

extern PcCardDrives thePcCardDrives;

// The steps of a search that the card's erase also takes itself. SearchCardDrives fills the
// found-drive table from the removable and fixed drives that hold the card file, sorted as the
// drive dialog lists them, and returns their count (at most the table's size). ChooseCardDrive
// runs the drive dialog over the table; on OK the card path names the chosen card file.
int SearchCardDrives();
bool ChooseCardDrive();

// Ends a search: the found-drive count is 0 again on every road out.
class CardSearchScope {
public:
    CardSearchScope() = default;
    ~CardSearchScope() { theCardSearch.foundCount = 0; }
    CardSearchScope(const CardSearchScope&) = delete;
    CardSearchScope& operator=(const CardSearchScope&) = delete;
};

}  // namespace qorvel32
