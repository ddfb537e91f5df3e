// This module's get from and set onto a PC card, on folders that stand in for drives: the card's
// type decides, the record lies behind the type byte, and what lies behind the first sector
// stays as it was. No link is opened.
#include "tests/qorvel32_transactions/Qorvel32TransactionFixture.h"

#include "Qorvel32/PcCardDrives.h"
#include "common/maindialog/MainDialogIds.h"
#include "platform/drives/FakeDrives.h"
#include "tests/support/ModalUser.h"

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
        theDoc.m_opParms.WriteModelText("34400");
        SetWord(F::kCprTime, 150);
        // The record as the card is to hold it.
        Bytes expected(512, 0);
        theDoc.PackParameterBlock(expected, 1);
        expected[0] = 18;
        ModalUser user({[](QWidget& w) { ModalUser::Click(w, "&OK"); }});
        int result = 0;
        EXPECT_EQ(dialog.SetAedParameters(&result, 1), c.written);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(user.Titles(), std::vector<std::string>{"PCMCIA drives"});
        const Bytes now = CardBytes();
        ASSERT_EQ(now.size(), kCardSize);
        if (c.written) {
            EXPECT_EQ(Bytes(now.begin(), now.begin() + 512), expected);
            EXPECT_EQ(now[1 + 32], 150);  // the CPR time in the device's layout
            EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kWritten});
            // The closing message says it once more.
            dialog.ShowSetResult(true, result);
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
        bool read;
    };
    Bytes record(aed.model.parameters.begin(), aed.model.parameters.end());
    record[2] = 50;  // maximum shocks
    for (const Case& c : {Case{19, true, true}, Case{18, true, true}, Case{16, true, false}, Case{19, false, true}}) {
        SCOPED_TRACE(std::to_string(c.type) + (c.factory ? " factory" : ""));
        drives = {};
        MakeCard(c.type, record);
        recorder.Clear();
        theApp.m_bFactory = c.factory ? 1 : 0;
        attached = c.factory;  // outside the factory the empty model is asked of a device not there
        auto dialog = OpenDialog();
        ModalUser user({[](QWidget& w) { ModalUser::Click(w, "&OK"); }, [](QWidget& w) { ModalUser::Click(w, "&OK"); }});
        dialog->ClickButton(qorvel::maindialog::IDC_GET);
        EXPECT_EQ(user.Titles(), (std::vector<std::string>{"Get Option Parameters", "PCMCIA drives"}));
        const auto texts = recorder.Texts();
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts[0], c.read ? kGot : kNotACard);
        EXPECT_EQ(dialog->m_bGetFailed, c.read ? 0 : 1);
        if (c.read) {
            EXPECT_EQ(Word(F::kMaxShocks), 50);
            EXPECT_EQ(dialog->GetDlgItemText(qorvel::maindialog::IDC_MAX_SHOCKS), "50");
            // Only the factory takes the card's model and serial number.
            EXPECT_EQ(theDoc.m_opParms.ModelNumberValue(), c.factory ? 34400 : 0);
        }
        EXPECT_EQ(CardBytes(), before);  // a get writes nothing
        EXPECT_TRUE(Commands().empty());  // nor does it talk to a device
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
