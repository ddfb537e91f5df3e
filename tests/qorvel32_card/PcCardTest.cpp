// The PC card: the search for the drive that holds its data file over temporary folders that
// stand in for drives, the drive dialog, the utility block, and the erase with its messages,
// its meter and what it leaves on disk.
#include "Qorvel32/CDriveDlg.h"
#include "Qorvel32/CQorvel32App.h"
#include "Qorvel32/CardFile.h"
#include "Qorvel32/ModuleLink.h"
#include "Qorvel32/PcCardDrives.h"
#include "common/link/CMeterDlg.h"
#include "platform/doc/File.h"
#include "platform/drives/FakeDrives.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ModalUser.h"
#include "tests/support/TempDir.h"

#include <QListWidget>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace qorvel32;
using platform::drives::DriveKind;
using qvtest::ModalUser;

// The exact texts the message recorder must capture; the tests compare whole strings, so any
// change in wording or in the blank line after the error code shows up as a failure here.
constexpr const char* kNotFound = "Error Code 19\n\nCannot find PCMCIA card.";
constexpr const char* kCannotOpen = "Error Code 16\n\nCould not open file on PCMCIA card.";
constexpr const char* kCannotRead = "Error Code 17\n\nCould not read file on PCMCIA card.";
constexpr const char* kNoDiskSize = "Error Code 21\n\nError getting disk size from PCMCIA card.";
constexpr const char* kNotErasable = "Error Code 52\n\nNot a valid card.";
constexpr const char* kErased = "Data on PCMCIA card is erased.";
constexpr const char* kPickADrive = "You need to select a drive in the drive list box.";

// What the meter showed, kept beyond the meter window's life.
struct MeterLog {
    // Each vector grows in call order, so a test can check both the whole sequence and its last
    // entry; the log is a fixture member, so it outlasts every FakeMeter that writes to it.
    std::vector<std::string> captions;
    std::vector<std::string> statuses;
    std::vector<int> percents;
    // Raised only in FakeMeter's constructor, so it counts meters opened, not updates; a test that
    // expects no meter checks that it stays 0.
    int shown = 0;
};

// Records the caption, status and percentage calls into a MeterLog and ignores the painting,
// cancel and activation calls, so nothing about drawing is checked.
class FakeMeter final : public qorvel::link::MeterWindow {
public:
    explicit FakeMeter(MeterLog& log) : log_(log) { ++log_.shown; }
    void SetStatusText(const std::string& text) override { log_.statuses.push_back(text); }
    // std::stoi reads the leading integer, so "100" is logged as 100; text not starting with a
    // number would throw std::invalid_argument out of the meter update.
    void SetPercentText(const std::string& text) override { log_.percents.push_back(std::stoi(text)); }
    void PaintBar(int) override {}
    void SetCaption(const std::string& text) override { log_.captions.push_back(text); }
    void EnableCancel(bool) override {}
    void Activate() override {}
    void Paint() override {}

private:
    // Held by reference, so the log must outlive the meter; the fixture's own meter member does.
    MeterLog& log_;
};

// The card file's contents: its type, then bytes that are never zero.
std::string CardBytes(std::uint8_t type, std::size_t size) {
    // Byte i is i % 251 + 1, which runs 1..251 and wraps (i = 250 gives 251, i = 251 gives 1), so
    // no byte is zero and any zeroed range in a file can be found by comparison.
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251 + 1);
    // The type overwrites byte 0, so type 0 gives a zero first byte; the guard keeps an empty
    // string for size 0 instead of writing past its end.
    if (size) bytes[0] = static_cast<char>(type);
    return bytes;
}

// A missing or unreadable file yields an empty string rather than an error, which the cancel
// predicates and snapshots rely on.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every entry under the folders: a file's bytes, a link's target, a folder's name.
std::map<fs::path, std::string> Snapshot(const std::vector<fs::path>& folders) {
    std::map<fs::path, std::string> all;
    for (const fs::path& folder : folders) {
        for (const auto& e : fs::recursive_directory_iterator(folder)) {
            // The link test comes first because is_regular_file follows links; the "-> target"
            // form keeps a link distinct from a file with the same bytes, so replacing one with
            // the other is seen as a change.
            if (e.is_symlink()) all[e.path()] = "-> " + fs::read_symlink(e.path()).string();
            else if (e.is_regular_file()) all[e.path()] = ReadAll(e.path());
            else all[e.path()] = "folder";
        }
    }
    return all;
}

class PcCard : public ::testing::Test {
protected:
    // Runs before each test and points the app's global search, meter and event pump at this
    // fixture, so no real drive or window is touched.
    void SetUp() override {
        ASSERT_TRUE(platform::ui::EnsureGuiApplication());
        theApp.SetSilentMode(0);
        theCardSearch.drives = &drives;
        // Every meter the app opens becomes a FakeMeter logging into this fixture's meter log.
        theComm.SetMeterFactory([this](qorvel::link::CComm&) { return std::make_unique<FakeMeter>(meter); });
        theComm.SetEventPump([this] {
            platform::ui::PumpMessages();
            ++pumps;
            // The cancel fires only while a meter is shown, so a predicate that holds before the
            // meter opens or after it closes has no effect; the first pump at which it holds
            // closes the meter as a user would.
            if (cancelWhen && theComm.m_bMeterShown && cancelWhen()) theComm.MeterClosedByUser();
        });
    }
    // Undoes SetUp's redirections so later tests get the real meter dialog and no pump; drives is
    // reset first because the drives it points at are destroyed with the fixture.
    void TearDown() override {
        theCardSearch.drives = nullptr;
        theComm.CloseMeter();
        theComm.SetMeterFactory(qorvel::link::CMeterDlg::Open);
        theComm.SetEventPump(nullptr);
        // Whatever path a test took through the search, the found-drive table must be left empty.
        EXPECT_EQ(theCardSearch.foundCount, 0);
    }

    // A folder listed as a drive of the kind, with a card file of the type and size or none.
    fs::path AddDrive(const std::string& name, DriveKind kind, std::optional<std::size_t> cardSize = std::nullopt,
                      std::uint8_t type = kCardTypeParameters, std::optional<std::uint64_t> volume = 1u << 30) {
        // Each drive is a folder under the test's temporary base; the default volume of 1u << 30
        // is 1 GiB.
        const fs::path root = base.Path() / name;
        fs::create_directories(root);
        // The card file is written only when a size is given, so AddDrive(name, kind) makes a
        // drive with no card on it.
        if (cardSize) std::ofstream(root / "KTV_DATA.ATA", std::ios::binary) << CardBytes(type, *cardSize);
        drives.Add(root, kind, volume);
        return root;
    }

    // The drive dialog's lines and its selected line, as the user sees them.
    static std::vector<std::string> Lines(QWidget& window, int* selected = nullptr) {
        std::vector<std::string> lines;
        QListWidget* list = window.findChild<QListWidget*>();
        // Returns no lines when the window has no list, so a handler run on the wrong dialog fails
        // the comparisons instead of crashing.
        if (!list) return lines;
        for (int i = 0; i < list->count(); ++i) lines.push_back(list->item(i)->text().toStdString());
        // Gives -1 when no line is selected, which keeps an empty selection distinct from the
        // first row.
        if (selected) *selected = list->selectedItems().isEmpty() ? -1 : list->row(list->selectedItems().front());
        return lines;
    }
    static void Select(QWidget& window, int row) {
        // The tests rely on setCurrentRow also selecting the row, which is what OK and the
        // selection checks read.
        if (QListWidget* list = window.findChild<QListWidget*>()) list->setCurrentRow(row);
    }

    qvtest::TempDir base;
    platform::drives::FakeDrives drives;
    qvtest::MessageRecorder recorder;
    MeterLog meter;
    // Counts event-pump calls, that is, each look the app takes at the meter.
    int pumps = 0;
    // The user cancels at the first look at the meter at which this holds.
    std::function<bool()> cancelWhen;
};

// ---- the drive search ----

TEST_F(PcCard, NoDriveHoldsTheFile) {
    AddDrive("e", DriveKind::Removable);
    AddDrive("f", DriveKind::Fixed);
    // With no handlers, any dialog the search opened would appear in Titles, which must stay
    // empty.
    ModalUser user({});
    EXPECT_EQ(thePcCardDrives.FindPcCardDrive(), 0);
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kNotFound});
    EXPECT_TRUE(user.Titles().empty());
}

TEST_F(PcCard, OneDriveIsStillOfferedInTheDialog) {
    AddDrive("e", DriveKind::Fixed);
    const fs::path g = AddDrive("g", DriveKind::Removable, 4096);
    std::vector<std::string> lines;
    // Starts at -2 so a handler that never ran is told apart from -1, no selection.
    int selected = -2;
    ModalUser user({[&](QWidget& w) {
        lines = Lines(w, &selected);
        ModalUser::Click(w, "&OK");
    }});
    EXPECT_EQ(thePcCardDrives.FindPcCardDrive(), 1);
    EXPECT_EQ(user.Titles(), std::vector<std::string>{"PCMCIA drives"});
    EXPECT_EQ(lines, std::vector<std::string>{g.string()});
    EXPECT_EQ(selected, 0);
    // The chosen drive's card file path is left in the global search for the steps that follow.
    EXPECT_EQ(theCardSearch.cardPath, g / "KTV_DATA.ATA");
    EXPECT_TRUE(recorder.Texts().empty());
}

TEST_F(PcCard, TheLineChosenIsTheDriveUsed) {
    // Listed by the system in the other order: the dialog sorts, and so does the table.
    const fs::path g = AddDrive("g-card", DriveKind::Removable, 4096);
    const fs::path e = AddDrive("e-card", DriveKind::Fixed, 4096);
    struct Case {
        const char* what;
        std::function<void(QWidget&)> choose;
        fs::path expected;
    };
    const Case cases[] = {
        {"OK on the first line", [](QWidget& w) { ModalUser::Click(w, "&OK"); }, e},
        {"OK on the second line", [](QWidget& w) { Select(w, 1); ModalUser::Click(w, "&OK"); }, g},
        {"double click on the second line",
         [](QWidget& w) {
             QListWidget* list = w.findChild<QListWidget*>();
             ASSERT_NE(list, nullptr);
             list->setCurrentRow(1);  // the first click of the two selects the line
             // The signal is emitted directly, as a real double click would, after the current row
             // is set by the first click.
             emit list->itemDoubleClicked(list->item(1));
         },
         g},
    };
    // Each case reruns the whole search with its own ModalUser, so the found table is rebuilt and
    // emptied every time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines;
        int selected = -2;
        ModalUser user({[&](QWidget& w) {
            lines = Lines(w, &selected);
            c.choose(w);
        }});
        EXPECT_EQ(thePcCardDrives.FindPcCardDrive(), 1);
        EXPECT_EQ(lines, (std::vector<std::string>{e.string(), g.string()}));
        EXPECT_EQ(selected, 0);
        EXPECT_EQ(theCardSearch.cardPath, c.expected / "KTV_DATA.ATA");
    }
}

TEST_F(PcCard, OnlyRemovableAndFixedDrivesAreSearched) {
    AddDrive("network", DriveKind::Remote, 4096);
    AddDrive("cd", DriveKind::Optical, 4096);
    AddDrive("ram", DriveKind::RamDisk, 4096);
    // Each of these holds a valid card file, so only their kind keeps them out of the search.
    AddDrive("proc", DriveKind::Unknown, 4096);
    {
        ModalUser user({});
        EXPECT_EQ(thePcCardDrives.FindPcCardDrive(), 0);
        EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kNotFound});
        EXPECT_TRUE(user.Titles().empty());
    }
    const fs::path card = AddDrive("card", DriveKind::Removable, 4096);
    std::vector<std::string> lines;
    ModalUser user({[&](QWidget& w) {
        lines = Lines(w);
        ModalUser::Click(w, "&OK");
    }});
    EXPECT_EQ(thePcCardDrives.FindPcCardDrive(), 1);
    EXPECT_EQ(lines, std::vector<std::string>{card.string()});
}

TEST_F(PcCard, CancelInTheDialogGivesNoDriveAndNoMessage) {
    AddDrive("e", DriveKind::Removable, 4096);
    ModalUser user({[](QWidget& w) { ModalUser::Click(w, "&Cancel"); }});
    EXPECT_EQ(thePcCardDrives.FindPcCardDrive(), 0);
    EXPECT_EQ(user.Titles(), std::vector<std::string>{"PCMCIA drives"});
    EXPECT_TRUE(recorder.Texts().empty());
}

TEST_F(PcCard, OkWithoutASelectedLineAsksForOneAndStaysOpen) {
    const fs::path e = AddDrive("e", DriveKind::Removable, 4096);
    bool stillOpen = false;
    ModalUser user({[&](QWidget& w) {
        // Clearing the selection makes OK hit the path that asks for a line; the handler then
        // checks the dialog stayed visible, picks row 0 and presses OK again.
        if (QListWidget* list = w.findChild<QListWidget*>()) list->clearSelection();
        ModalUser::Click(w, "&OK");
        stillOpen = w.isVisible();
        Select(w, 0);
        ModalUser::Click(w, "&OK");
    }});
    EXPECT_EQ(thePcCardDrives.FindPcCardDrive(), 1);
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(recorder.Boxes().size(), 1u);
    EXPECT_EQ(recorder.Boxes()[0].text, kPickADrive);
    // MB_ICONMASK keeps only the icon bits of the box's style, so the check ignores the button
    // flags.
    EXPECT_EQ(recorder.Boxes()[0].style & platform::ui::MB_ICONMASK, platform::ui::MB_ICONINFORMATION);
    EXPECT_EQ(theCardSearch.cardPath, e / "KTV_DATA.ATA");
}

// More drives than the table holds: the table stays within its bounds.
TEST_F(PcCard, TheFoundDriveTableIsBounded) {
    // Names drive100 to drive129 all have three digits, so their text order is also their numeric
    // order.
    for (int i = 0; i < 30; ++i) AddDrive("drive" + std::to_string(100 + i), DriveKind::Fixed, 4096);
    std::vector<std::string> lines;
    ModalUser user({[&](QWidget& w) {
        lines = Lines(w);
        Select(w, 24);
        ModalUser::Click(w, "&OK");
    }});
    EXPECT_EQ(thePcCardDrives.FindPcCardDrive(), 1);
    ASSERT_EQ(lines.size(), CardSearch::kMaxFoundDrives);
    // With a last line of drive124, the table keeps the first 25 drives in sorted order and drops
    // the rest; selecting row 24 picks that last line.
    EXPECT_EQ(lines.back(), (base.Path() / "drive124").string());
    EXPECT_EQ(theCardSearch.cardPath, base.Path() / "drive124" / "KTV_DATA.ATA");
}

// ---- the utility block ----

TEST_F(PcCard, TheUtilityBlockIsTheFirstEightSectors) {
    // The file is 5000 bytes, longer than the block, so the check shows the read stops at 4096
    // bytes and takes the type from byte 0.
    const fs::path e = AddDrive("e", DriveKind::Removable, 5000, kCardTypeParametersKept);
    theCardSearch.cardPath = e / "KTV_DATA.ATA";
    CardUtilityBlock block{};
    std::uint8_t type = 0;
    EXPECT_EQ(theApp.ReadUtilityBlock(block, type), 1);
    EXPECT_EQ(type, kCardTypeParametersKept);
    EXPECT_EQ(std::string(block.begin(), block.end()), CardBytes(kCardTypeParametersKept, 5000).substr(0, 4096));
    EXPECT_EQ(meter.captions, std::vector<std::string>{"Pcmcia Progress"});
    EXPECT_EQ(meter.statuses, (std::vector<std::string>{"Reading Utility Block...", "Received Utility Block."}));
    // The meter shows 0 when the read starts and 100 once it ends, and is closed afterwards.
    EXPECT_EQ(meter.percents, (std::vector<int>{0, 100}));
    EXPECT_EQ(theComm.m_bMeterShown, 0);
    EXPECT_TRUE(recorder.Texts().empty());
}

TEST_F(PcCard, AShortOrMissingFileGivesNoUtilityBlock) {
    struct Case {
        std::optional<std::size_t> size;
        const char* message;
    };
    // 4095 bytes is one short of the 4096-byte block, so it fails like an empty file with a read
    // error; a missing file fails earlier, at the open.
    for (const Case& c : {Case{4095, kCannotRead}, Case{0, kCannotRead}, Case{std::nullopt, kCannotOpen}}) {
        SCOPED_TRACE(c.message);
        recorder.Clear();
        // A fresh folder per case, so the missing-file case has no file left from the case before.
        qvtest::TempDir folder;
        if (c.size) std::ofstream(folder.Path() / "KTV_DATA.ATA", std::ios::binary) << CardBytes(18, *c.size);
        theCardSearch.cardPath = folder.Path() / "KTV_DATA.ATA";
        CardUtilityBlock block{};
        // Preset to 99 so the check shows a failed read leaves the type untouched.
        std::uint8_t type = 99;
        EXPECT_EQ(theApp.ReadUtilityBlock(block, type), 0);
        EXPECT_EQ(type, 99);
        EXPECT_EQ(recorder.Texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(theComm.m_bMeterShown, 0);
    }
}

// ---- the erase ----

TEST_F(PcCard, TheEraseZeroesOnlyAFoundAndCheckedFileInPlace) {
    enum Setup { kPlain, kSymlink, kGoneAfterSearch, kCancelInTheBlockRead, kCancelInThePause, kCancelAfterFirstSector,
                 kDialogCancelled };
    // 2^32 bytes; with 4096 added, the low 32 bits of the size are 4096, and of k4G alone they are
    // 0.
    constexpr std::uint64_t k4G = std::uint64_t{1} << 32;
    struct Case {
        const char* what;
        std::uint8_t type;
        std::size_t size;
        std::optional<std::uint64_t> volume;
        Setup setup;
        std::size_t zeroed;  // from the start; the rest keeps its bytes
        std::vector<std::string> messages;
        int sectors;         // the meter's steps while zeroing, when it reached the end
    };
    // Types 16 and 18 are erased, others give kNotErasable. Sector counts follow from 512-byte
    // sectors: 4096 bytes is 8, 4196 is 9 (eight full plus 100 bytes), and a 1000-byte volume
    // limits the erase to 1000 bytes, that is 512 plus 488 in 2 steps.
    const Case cases[] = {
        {"type 16", 16, 4096, 1u << 30, kPlain, 4096, {kErased}, 8},
        {"type 18", 18, 4096, 1u << 30, kPlain, 4096, {kErased}, 8},
        {"type 19", 19, 4096, 1u << 30, kPlain, 0, {kNotErasable}, 0},
        {"type 0", 0, 4096, 1u << 30, kPlain, 0, {kNotErasable}, 0},
        {"type 17", 17, 4096, 1u << 30, kPlain, 0, {kNotErasable}, 0},
        // A volume whose size in 32 bits would be 4096 or 0.
        {"4096 bytes on 4 GiB + 4096", 18, 4096, k4G + 4096, kPlain, 4096, {kErased}, 8},
        {"4196 bytes on 4 GiB + 4096", 18, 4196, k4G + 4096, kPlain, 4196, {kErased}, 9},
        {"4196 bytes on 4 GiB", 16, 4196, k4G, kPlain, 4196, {kErased}, 9},
        {"a volume smaller than the file", 18, 4096, 1000, kPlain, 1000, {kErased}, 2},
        {"no volume size", 18, 4096, std::nullopt, kPlain, 0, {kNoDiskSize}, 0},
        {"a volume whose size reads as 0", 18, 4096, 0, kPlain, 0, {kNoDiskSize}, 0},
        {"a file too short for a utility block", 18, 4000, 1u << 30, kPlain, 0, {kCannotRead}, 0},
        {"file gone after the drive search", 18, 4096, 1u << 30, kGoneAfterSearch, 0, {kNotFound}, 0},
        // A Cancel before the zeroing begins leaves the card as it is.
        {"cancel while the utility block is read", 18, 4096, 1u << 30, kCancelInTheBlockRead, 0, {}, 0},
        {"cancel in the pause before the zeroing", 18, 4096, 1u << 30, kCancelInThePause, 0, {}, 0},
        {"cancel after the first sector", 18, 4096, 1u << 30, kCancelAfterFirstSector, 512, {}, 0},
        {"a symbolic link as the data file", 18, 4096, 1u << 30, kSymlink, 0, {kCannotOpen}, 0},
        {"cancel in the drive dialog", 18, 4096, 1u << 30, kDialogCancelled, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.Clear();
        // The loop shares the fixture, so the meter log, pump count, cancel and recorded messages
        // are reset before each case.
        meter = {};
        pumps = 0;
        cancelWhen = nullptr;
        qvtest::TempDir root;
        platform::drives::FakeDrives caseDrives;
        // Each case has its own drives, so drives from earlier cases never reach the dialog.
        theCardSearch.drives = &caseDrives;
        // A second card the user does not pick, and a file beside the card.
        const fs::path other = root.Path() / "other";
        fs::create_directories(other);
        std::ofstream(other / "KTV_DATA.ATA", std::ios::binary) << CardBytes(18, 4096);
        const fs::path card = root.Path() / "card";
        fs::create_directories(card);
        std::ofstream(card / "notes.txt") << "not the card";
        const fs::path elsewhere = root.Path() / "elsewhere";
        fs::create_directories(elsewhere);
        const fs::path file = card / "KTV_DATA.ATA";
        const std::string original = CardBytes(c.type, c.size);
        // Once the card's first sector is zeroed (its type byte is not 0 before).
        if (c.setup == kCancelInTheBlockRead || c.setup == kCancelInThePause) {
            const std::string status = c.setup == kCancelInTheBlockRead ? "Reading Utility Block..." : "Clearing PCMCIA card...";
            // "Reading Utility Block..." is the status during the block read; "Clearing PCMCIA
            // card..." is set before the pause, so a cancel seen there comes before any byte is
            // written.
            cancelWhen = [this, status] { return !meter.statuses.empty() && meter.statuses.back() == status; };
        }
        if (c.setup == kCancelAfterFirstSector) {
            // Reads the card at each pump; byte 0 holds type 18, which is non-zero, so it turns
            // zero only once the first sector is written, and a cancel here leaves exactly 512
            // zeros.
            cancelWhen = [&file] {
                const std::string now = ReadAll(file);
                return !now.empty() && now[0] == '\0';
            };
        }
        if (c.setup == kSymlink) {
            std::ofstream(elsewhere / "target", std::ios::binary) << original;
            // The card path is a link to a file in another folder; the erase must refuse to open
            // it and leave both the link and its target unchanged.
            fs::create_symlink(elsewhere / "target", file);
        } else {
            std::ofstream(file, std::ios::binary) << original;
        }
        caseDrives.Add(card, DriveKind::Removable, c.volume);
        caseDrives.Add(other, DriveKind::Fixed, 1u << 30);
        const auto before = Snapshot({root.Path()});

        ModalUser user({[&](QWidget& w) {
            const std::vector<std::string> lines = Lines(w);
            int row = 0;
            while (row < static_cast<int>(lines.size()) && lines[static_cast<std::size_t>(row)] != card.string()) ++row;
            Select(w, row);
            // The file is removed after the search found it but before OK, so the erase must
            // report the card missing and create no file in its place.
            if (c.setup == kGoneAfterSearch) fs::remove(file);
            ModalUser::Click(w, c.setup == kDialogCancelled ? "&Cancel" : "&OK");
        }});
        theApp.ClearPcCard();

        EXPECT_EQ(recorder.Texts(), c.messages);
        // The dialog opens exactly once in every case, including those that fail after it.
        EXPECT_EQ(user.Titles(), std::vector<std::string>{"PCMCIA drives"});
        EXPECT_EQ(theComm.m_bMeterShown, 0);
        auto after = Snapshot({root.Path()});
        auto expected = before;
        if (c.setup == kGoneAfterSearch) {
            expected.erase(file);  // and nothing made in its place
        } else if (c.setup != kSymlink) {
            // The zeroed prefix is followed by the original tail, so the file keeps its length:
            // with a 1000-byte volume it stays 4096 bytes, 1000 of them zero.
            expected[file] = std::string(c.zeroed, '\0') + original.substr(c.zeroed);
        }
        // Comparing sizes first catches entries created anywhere under the root, which the loop
        // over expected entries alone would miss.
        EXPECT_EQ(after.size(), expected.size());
        for (const auto& [path, content] : expected) {
            ASSERT_TRUE(after.contains(path)) << path;
            EXPECT_EQ(after[path].size(), content.size()) << path;
            // Compared with == so a failure prints the path rather than kilobytes of bytes.
            EXPECT_TRUE(after[path] == content) << path << " changed";
        }
        // The meter steps as its percentage moves, here with each sector, and reaches 100 with
        // the last.
        if (c.sectors > 0) {
            // Three percentages precede the zeroing: 0 and 100 from the block read, then 0 at the
            // erase's start; one more follows per sector.
            ASSERT_GE(meter.percents.size(), 3u + c.sectors);
            const std::vector<int> steps(meter.percents.end() - c.sectors, meter.percents.end());
            // Integer division: 8 sectors give a first step of 12, 9 give 11, 2 give 50.
            EXPECT_EQ(steps.front(), 100 / c.sectors);
            EXPECT_EQ(steps.back(), 100);
            EXPECT_EQ(meter.percents.size(), 3u + c.sectors);
            EXPECT_EQ(meter.statuses.back(), "Clearing PCMCIA card...");
            EXPECT_EQ(meter.captions.back(), "Pcmcia Progress");
        }
    }
    // Cleared so no pump after the loop calls a predicate that refers to the last case's locals.
    cancelWhen = nullptr;
}

// Erases the one card of the test's drives, picked in the drive dialog; what the erase said.
std::vector<std::string> EraseTheCard(qvtest::MessageRecorder& recorder) {
    // Cleared first so the result holds only this erase's messages; OK accepts the line selected
    // by default.
    recorder.Clear();
    ModalUser user({[](QWidget& w) { ModalUser::Click(w, "&OK"); }});
    theApp.ClearPcCard();
    return recorder.Texts();
}

// A card file of 16 MiB is 32768 sectors: the meter moves through the percentages, once each,
// rather than once per sector; the cancel is still looked for after every sector.
TEST_F(PcCard, TheMeterMovesPerPercentNotPerSector) {
    // 16 MiB is 16777216 bytes, 32768 sectors of 512.
    constexpr std::size_t kSize = 16u << 20;
    const fs::path e = AddDrive("e", DriveKind::Removable, kSize, kCardTypeErasable);
    EXPECT_EQ(EraseTheCard(recorder), std::vector<std::string>{kErased});
    // Reading the utility block (0, 100), then the erase from 0.
    std::vector<int> expected{0, 100, 0};
    // 0, 100, 0, then each of 1 to 100 once: 103 entries in all.
    for (int percent = 1; percent <= 100; ++percent) expected.push_back(percent);
    EXPECT_EQ(meter.percents, expected);
    EXPECT_LE(meter.percents.size() - 3, 101u);
    // A look at the meter per sector, and those of the meter's three pauses (two of the utility
    // block's, one of the erase's; each 500 ms in slices of 50 ms).
    constexpr int kSectors = static_cast<int>(kSize / kCardSectorSize);
    EXPECT_GE(pumps, kSectors);
    // The upper bound allows three pauses of ten 50 ms slices each on top of one pump per sector.
    EXPECT_LE(pumps, kSectors + 3 * 10);
    const std::string after = ReadAll(e / "KTV_DATA.ATA");
    EXPECT_EQ(after.size(), kSize);
    // No byte other than zero remains anywhere in the 16 MiB.
    EXPECT_EQ(after.find_first_not_of('\0'), std::string::npos);
}

// The zeros are flushed to the card before the erase is reported; when they cannot be, the
// erase is not reported as done.
TEST_F(PcCard, TheEraseIsReportedOnlyAfterTheCardFileIsFlushed) {
    const fs::path e = AddDrive("e", DriveKind::Removable, 8192, kCardTypeParameters);
    struct Flush {
        std::size_t messagesBefore;
        std::int64_t length;
        bool zeroed;
    };
    std::vector<Flush> flushes;
    bool flushWorks = true;
    // The hook records, at the moment of the flush, how many messages were already shown, the open
    // file's length and whether the disk already holds only zeros, then reports the real flush
    // result unless flushWorks is false.
    theApp.SetCardFileFlush([&](platform::File& file) {
        const std::string now = ReadAll(e / "KTV_DATA.ATA");
        flushes.push_back({recorder.Texts().size(), file.Length(), now.find_first_not_of('\0') == std::string::npos});
        return file.Flush() && flushWorks;
    });
    struct Reset {
        // Restoring in a destructor undoes the hook even when an ASSERT ends the test early.
        ~Reset() { theApp.SetCardFileFlush(nullptr); }
    } reset;

    EXPECT_EQ(EraseTheCard(recorder), std::vector<std::string>{kErased});
    ASSERT_EQ(flushes.size(), 1u);
    EXPECT_EQ(flushes[0].messagesBefore, 0u);  // the message came after the flush
    EXPECT_EQ(flushes[0].length, 8192);        // of the card file, open
    EXPECT_TRUE(flushes[0].zeroed);            // once every sector was written
    EXPECT_EQ(theComm.m_bMeterShown, 0);

    // Writes a fresh non-zero card so the second erase has real work before its flush is made to
    // fail.
    std::ofstream(e / "KTV_DATA.ATA", std::ios::binary) << CardBytes(kCardTypeParameters, 8192);
    flushWorks = false;
    // A failed flush gives the write error in place of kErased, even though every sector was
    // written.
    EXPECT_EQ(EraseTheCard(recorder), std::vector<std::string>{"Error Code 18\n\nCould not write to file on PCMCIA card."});
    EXPECT_EQ(flushes.size(), 2u);
    EXPECT_EQ(theComm.m_bMeterShown, 0);
}

TEST_F(PcCard, TheEraseFindsNoCardWithoutADialog) {
    AddDrive("e", DriveKind::Removable);
    ModalUser user({});
    theApp.ClearPcCard();
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kNotFound});
    EXPECT_TRUE(user.Titles().empty());
    // With no card file found, the erase never opens a meter, so nothing is read or written.
    EXPECT_EQ(meter.shown, 0);
}

}  // namespace
