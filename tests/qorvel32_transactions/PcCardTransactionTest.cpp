// This module's get from and set onto a PC card, on folders that stand in for drives: the card's
// type decides, the record lies behind the type byte, and what lies behind the first sector
// stays as it was. No link is opened.
#include "tests/qorvel32_transactions/Qorvel32TransactionFixture.h"

#include "Qorvel32/PcCardDrives.h"
#include "common/maindialog/MainDialogIds.h"
#include "platform/drives/FakeDrives.h"
#include "tests/support/ModalUser.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <csignal>
#include <sys/resource.h>

namespace {

using namespace qorvel32;
using qvtest::ModalUser;
using F = OpParmsDoc;
using Bytes = std::vector<std::uint8_t>;

constexpr const char* kGot = "Getting parameters was\nsuccessful.";
constexpr const char* kWritten = "The setting of parameters was\nsuccessful.";
constexpr const char* kNotACard = "Error Code 45\n\nNot a valid card.";
constexpr const char* kMaxShocksCorrected = "Error Code 7\n\nMaximum Shocks is out of range.\nBeing set to 99.";
constexpr const char* kCardCorrected = "Error Code 57\n\nGetting parameters was\nnot successful.  Card may be empty.";
constexpr std::size_t kCardSize = 8192;

class Qorvel32PcCard : public qvtest::Qorvel32TransactionTest {
protected:
    void SetUp() override {
        Qorvel32TransactionTest::SetUp();
        theCardSearch.drives = &drives;
        theDoc.m_dataLocation = kLocationPcCard;
    }
    void TearDown() override {
        theCardSearch.drives = nullptr;
        Qorvel32TransactionTest::TearDown();
    }
    // A drive whose card file holds the type, then the bytes given, then bytes that are never
    // zero up to the card's size.
    void MakeCard(std::uint8_t type, const Bytes& from1 = {}) {
        const std::filesystem::path root = cwd / "card";
        std::filesystem::create_directories(root);
        Bytes bytes(kCardSize);
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i % 251 + 1);
        bytes[0] = type;
        std::copy(from1.begin(), from1.end(), bytes.begin() + 1);
        card = root / "KTV_DATA.ATA";
        std::ofstream(card, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        before = bytes;
        drives.Add(root, platform::drives::DriveKind::Removable, 1u << 30);
    }
    Bytes CardBytes() const {
        std::ifstream in(card, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    platform::drives::FakeDrives drives;
    std::filesystem::path card;
    Bytes before;
};

TEST_F(Qorvel32PcCard, ASetWritesTheFirstSectorOfAParameterCard) {
    struct Case {
        std::uint8_t type;
        bool written;
    };
    for (const Case& c : {Case{19, true}, Case{18, true}, Case{16, false}}) {
        SCOPED_TRACE(int{c.type});
        drives = {};
        MakeCard(c.type);
        recorder.Clear();
        CQorvel9xDlg dialog(nullptr);
        theDoc.m_opParms.WriteModelText("34400");  // type 10
        SetWord(F::kSecondShockEnergy, 300);
        SetWord(F::kMaxShocks, 45);
        SetWord(F::kCprTime, 150);
        SetWord(F::kVfVtRate, 200);
        SetWord(F::kSvtRate, 330);
        SetWord(F::kParameterVersion, 3);  // the device's own: a device is never sent it, a card is
        ModalUser user({[](QWidget& w) { ModalUser::Click(w, "&OK"); }});
        // The card road leaves the result as the caller gave it.
        constexpr int kGiven = 0x5A;
        int result = kGiven;
        EXPECT_EQ(dialog.SetAedParameters(&result, 1), c.written);
        EXPECT_EQ(result, kGiven);
        EXPECT_EQ(user.Titles(), std::vector<std::string>{"PCMCIA drives"});
        const Bytes now = CardBytes();
        ASSERT_EQ(now.size(), kCardSize);
        if (c.written) {
            // A parameter card's type, then the record in the device's layout from byte 1.
            EXPECT_EQ(now[0], 18);
            EXPECT_EQ(now[1 + 0], 0x2C);  // second shock, low byte first
            EXPECT_EQ(now[1 + 1], 0x01);
            EXPECT_EQ(now[1 + 2], 45);  // maximum shocks
            EXPECT_EQ(now[1 + 3], 0);
            EXPECT_EQ(now[1 + 32], 150);  // CPR time
            EXPECT_EQ(now[1 + 33], 0);
            EXPECT_EQ(now[1 + 36], 200);  // VF/VT rate
            EXPECT_EQ(now[1 + 37], 0);
            EXPECT_EQ(now[1 + 38], 0x4A);  // SVT rate
            EXPECT_EQ(now[1 + 39], 0x01);
            EXPECT_EQ(now[1 + 89], 0xFF);  // what type 10 puts beside the manual button
            // The model the record stands for and its parameter version, which the card's get
            // needs, as a device writes them.
            EXPECT_EQ(std::string(now.begin() + 13, now.begin() + 21), "00034400");
            EXPECT_EQ(now[1 + 90], 3);
            EXPECT_EQ(now[1 + 91], 0);
            // What the record does not carry stays as the card held it: the card's serial
            // number, the bytes no type uses and the rest of the sector.
            for (auto [from, to] : {std::pair{21, 29}, {45, 49}, {57, 89}, {105, 512}})
                EXPECT_EQ(Bytes(now.begin() + from, now.begin() + to), Bytes(before.begin() + from, before.begin() + to))
                    << from;
            EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kWritten});
            // The Set button's closing message (its result starts at 0) says it once more.
            dialog.ShowSetResult(true, 0);
            EXPECT_EQ(recorder.Texts(), (std::vector<std::string>{kWritten, kWritten}));
        } else {
            EXPECT_EQ(Bytes(now.begin(), now.begin() + 512), Bytes(before.begin(), before.begin() + 512));
            EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kNotACard});
        }
        // Behind the first sector nothing changed.
        EXPECT_EQ(Bytes(now.begin() + 512, now.end()), Bytes(before.begin() + 512, before.end()));
        EXPECT_TRUE(Commands().empty());
    }
}

TEST_F(Qorvel32PcCard, AGetReadsTheRecordBehindTheCardType) {
    struct Case {
        std::uint8_t type;
        bool factory;
        std::uint16_t maxShocks;  // in the card's record
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {19, true, 50, {kGot}},
        {18, true, 50, {kGot}},
        {16, true, 50, {kNotACard}},
        // Outside the factory the card leaves no model, but its record still stands for the
        // card's: nothing asks the link, nothing is told but the success.
        {19, false, 50, {kGot}},
        // More than type 10 takes: corrected, shown, and the get counts as failed.
        {19, true, 100, {kMaxShocksCorrected, kCardCorrected}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + (c.factory ? " factory " : " ") + std::to_string(c.maxShocks));
        aedsim::Block record = aed.model.parameters;
        SetDeviceWord(record, 2, c.maxShocks);
        SetDeviceWord(record, 48, 77);  // LCD contrast, which type 10 alone carries
        drives = {};
        MakeCard(c.type, Bytes(record.begin(), record.end()));
        recorder.Clear();
        theApp.m_bFactory = c.factory ? 1 : 0;
        attached = c.factory;  // outside the factory the empty model is asked of a device not there
        auto dialog = OpenDialog();
        ModalUser user({[](QWidget& w) { ModalUser::Click(w, "&OK"); }, [](QWidget& w) { ModalUser::Click(w, "&OK"); }});
        dialog->ClickButton(qorvel::maindialog::IDC_GET);
        EXPECT_EQ(user.Titles(), (std::vector<std::string>{"Get Option Parameters", "PCMCIA drives"}));
        // The card's messages alone: with no link open the device is not identified.
        EXPECT_EQ(recorder.Texts(), c.messages);
        EXPECT_EQ(dialog->m_bGetFailed, c.messages.front() == kGot ? 0 : 1);
        if (c.type != 16) {
            const std::uint16_t shown = std::min<std::uint16_t>(c.maxShocks, 99);
            EXPECT_EQ(Word(F::kMaxShocks), shown);
            EXPECT_EQ(dialog->GetDlgItemText(qorvel::maindialog::IDC_MAX_SHOCKS), std::to_string(shown));
            // Only the factory takes the card's model and serial number; the type is the card's.
            EXPECT_EQ(theDoc.m_opParms.ModelNumberValue(), c.factory ? 34400 : 0);
            EXPECT_EQ(theDoc.GetAedType(-1), 10);
            EXPECT_EQ(theDoc.m_opParms.U32(F::kLcdContrast), 77u);
            EXPECT_EQ(dialog->GetDlgItemText(qorvel::maindialog::IDC_LCD_CONTRAST), "77");
        }
        EXPECT_EQ(CardBytes(), before);  // a get writes nothing
        dialog->DestroyWindow();
    }
}

// A card that does not take the whole sector was not written: its message, never the success.
TEST_F(Qorvel32PcCard, ACardThatCannotBeWrittenIsNoSuccess) {
    MakeCard(19);
    CQorvel9xDlg dialog(nullptr);
    theDoc.m_opParms.WriteModelText("34400");
    recorder.Clear();
    ModalUser user({[](QWidget& w) { ModalUser::Click(w, "&OK"); }});
    // Writes beyond the first 100 bytes of any file fail while the limit holds.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    int result = 0;
    const bool completed = dialog.SetAedParameters(&result, 1);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(completed);
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"Error Code 18\n\nCould not write to file on PCMCIA card."});
}

}  // namespace
