// This module's get from and set onto a PC card, on folders that stand in for drives: the card's
// type decides, the record lies behind the type byte, a set writes the card's parameter image and
// what lies behind the first sector stays as it was. The card carries no model: it is read as the
// AED read before it.
#include "tests/qorvel32_transactions/Qorvel32TransactionFixture.h"

#include "Qorvel32/PcCardDrives.h"
#include "common/maindialog/MainDialogIds.h"
#include "common/parameters/IdentityRecord.h"
#include "platform/drives/FakeDrives.h"
#include "tests/support/MeterWatch.h"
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
constexpr const char* kNoLink = "Error Code 84\n\nConnection with the AED\nwas not established.";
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
    // A get of the simulated AED (type 10, parameter version 3) through the dialog, from its
    // memory; the card stays the place of what follows.
    void ReadTheAed(CQorvel9xDlg& dialog) {
        theDoc.m_dataLocation = kLocationInternalMemory;
        recorder.Clear();
        ModalUser user({[](QWidget& w) { ModalUser::Click(w, "&OK"); }});
        dialog.ClickButton(qorvel::maindialog::IDC_GET);
        ASSERT_EQ(recorder.Texts(), std::vector<std::string>{kGot});
        theDoc.m_dataLocation = kLocationPcCard;
    }
    static std::string Differences(const Bytes& expected, const Bytes& got) {
        std::string out;
        for (std::size_t i = 0; i < expected.size() && i < got.size(); ++i)
            if (expected[i] != got[i])
                out += " [" + std::to_string(i) + "] " + std::to_string(expected[i]) + " vs " + std::to_string(got[i]);
        return out;
    }

    platform::drives::FakeDrives drives;
    std::filesystem::path card;
    Bytes before;
};

// Sets a record of type 10 into the document whose every field holds a value no other field
// holds, none of them zero (the configuration words also where the version reports none), so
// that a field written to the wrong place, or not written, shows. The AED identified sent an
// identity record, so the set judges no value of it.
void FillTypeTenRecord(std::uint16_t version) {
    theDoc.m_deviceIdentity = qorvel::parameters::identity_record::Make(1, 0);
    auto& r = theDoc.m_opParms;
    r.Clear();
    r.WriteModelText("00034400");
    const std::string serial = "00012345";
    std::copy(serial.begin(), serial.end(), r.MutableSerialField().begin());
    const std::pair<F::Offset, std::uint16_t> words[] = {
        {F::kSecondShockEnergy, 300}, {F::kMaxShocks, 45},        {F::kSameEnergyAfterConversion, 11},
        {F::kDaylightSaving, 12},     {F::kElectrodeTest, 13},    {F::kVoiceRecording, 14},
        {F::kContinueCprPrompt, 5},   {F::kAsystolePrompt, 15},   {F::kCprTime, 150},
        {F::kEnergyProtocol, 1},      {F::kVfVtRate, 200},        {F::kSvtRate, 310},
        {F::kEcgMonitoringDuringCpr, 16}, {F::kCheckBreathingPrompt, 17}, {F::kManualButton, 0x017B},
        {F::kConfigWord1, 0x1A2B},    {F::kConfigWord2, 0x3C4D},  {F::kInitialPrompt, 3},
        {F::kCprPromptSet, 9},        {F::kSelfTestTime, 21},     {F::kRemainInManualMode, 2},
        {F::kPromptSoundLevel, 6},    {F::kParameterVersion, version},
    };
    for (const auto& [field, value] : words) r.SetU16(field, value);
    r.SetU32(F::kLcdContrast, 77);
    r.SetU32(F::kWhiteScreen, 0xF1F2F3F4);
}

// The card's first sector as the set must write the record of FillTypeTenRecord, written out
// from the card's format and the device layout: the card type 18, then the record at byte 1 with
// nothing in the model and serial fields (neither mode writes an identity onto a card) nor in the
// parameter version, the configuration words whatever the version, the prompt fields from
// version 3 and the sound level from 4; zero in every other byte up to 511.
Bytes ExpectedTypeTenImage(std::uint16_t version) {
    Bytes image(512, 0);
    image[0] = 18;
    auto word = [&image](std::size_t at, std::uint16_t v) {
        image[1 + at] = static_cast<std::uint8_t>(v & 0xFF);
        image[1 + at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    auto dword = [&word](std::size_t at, std::uint32_t v) {
        word(at, static_cast<std::uint16_t>(v & 0xFFFF));
        word(at + 2, static_cast<std::uint16_t>(v >> 16));
    };
    word(0, 300);    // second-shock energy
    word(2, 45);     // maximum shocks
    word(4, 11);     // same energy after conversion
    word(6, 12);     // daylight saving
    word(8, 13);     // electrode test
    word(10, 14);    // voice recording
    word(28, 5);     // continue-CPR prompt
    word(30, 15);    // asystole prompt
    word(32, 150);   // CPR time
    word(34, 1);     // energy protocol
    word(36, 200);   // VF/VT rate
    word(38, 310);   // SVT rate
    word(40, 16);    // ECG monitoring during CPR
    word(42, 17);    // check breathing prompt
    dword(48, 77);   // LCD contrast
    dword(52, 0xF1F2F3F4);  // white screen
    image[1 + 88] = 0x7B;   // manual button, its low byte
    image[1 + 89] = 0xFF;   // and 0xFF beside it
    word(92, 0x1A2B);  // configuration words
    word(94, 0x3C4D);
    if (version >= 3) {
        word(96, 3);    // initial prompt on lid opening
        word(98, 9);    // CPR prompt set
        word(100, 21);  // self-test time
        word(102, 2);   // remain in manual mode
    }
    if (version >= 4) word(104, 6);  // prompt sound level
    return image;
}

// A card whose every byte but its type is 0xA5: the set writes exactly the card's parameter image
// over its first sector, in normal and in factory mode, for each parameter version; a card of
// type 19 becomes one of type 18, and nothing behind the first sector changes.
TEST_F(Qorvel32PcCard, ASetWritesTheParameterImageOverTheFirstSector) {
    for (const bool factory : {false, true}) {
        for (std::uint16_t version = 0; version <= 4; ++version) {
            SCOPED_TRACE(std::string(factory ? "factory" : "normal") + " mode, version " + std::to_string(version));
            drives = {};
            MakeCard(19, Bytes(kCardSize - 1, 0xA5));
            theApp.m_bFactory = factory ? 1 : 0;
            CQorvel9xDlg dialog(nullptr);
            FillTypeTenRecord(version);
            recorder.Clear();
            ModalUser user({[](QWidget& w) { ModalUser::Click(w, "&OK"); }});
            // The card road leaves the result as the caller gave it.
            constexpr int kGiven = 0x5A;
            int result = kGiven;
            EXPECT_TRUE(dialog.SetAedParameters(&result, 1));
            EXPECT_EQ(result, kGiven);
            EXPECT_EQ(user.Titles(), std::vector<std::string>{"PCMCIA drives"});
            EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kWritten});
            const Bytes now = CardBytes();
            ASSERT_EQ(now.size(), kCardSize);
            const Bytes expected = ExpectedTypeTenImage(version);
            const Bytes sector(now.begin(), now.begin() + 512);
            EXPECT_EQ(sector, expected) << Differences(expected, sector);
            EXPECT_EQ(Bytes(now.begin() + 512, now.end()), Bytes(before.begin() + 512, before.end()));
            // Outside the factory the record keeps its identity; the factory's goes to no card, and
            // the record is left without it.
            EXPECT_EQ(theDoc.m_opParms.ModelText(), factory ? "" : "00034400");
            EXPECT_EQ(theDoc.m_opParms.SerialText(), factory ? "" : "00012345");
            EXPECT_TRUE(Commands().empty());
        }
    }
    theApp.m_bFactory = 0;
}

// Only a parameter card is written: one of type 16 keeps every byte, and the set says why.
TEST_F(Qorvel32PcCard, ASetWritesOnlyAParameterCard) {
    for (const std::uint8_t type : {std::uint8_t{18}, std::uint8_t{16}}) {
        SCOPED_TRACE(int{type});
        drives = {};
        MakeCard(type);
        CQorvel9xDlg dialog(nullptr);
        FillTypeTenRecord(3);
        recorder.Clear();
        ModalUser user({[](QWidget& w) { ModalUser::Click(w, "&OK"); }});
        int result = 0;
        EXPECT_EQ(dialog.SetAedParameters(&result, 1), type == 18);
        const Bytes now = CardBytes();
        if (type == 18) {
            EXPECT_EQ(Bytes(now.begin(), now.begin() + 512), ExpectedTypeTenImage(3));
            EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kWritten});
            // The Set button's closing message (its result starts at 0) says it once more.
            dialog.ShowSetResult(true, 0);
            EXPECT_EQ(recorder.Texts(), (std::vector<std::string>{kWritten, kWritten}));
        } else {
            EXPECT_EQ(now, before);
            EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kNotACard});
        }
        EXPECT_EQ(Bytes(now.begin() + 512, now.end()), Bytes(before.begin() + 512, before.end()));
    }
}

// A card carries no model and no parameter version: its record is read as the AED read before
// it (here a type-10 AED of version 3), whatever model its own bytes hold (here a type-8 one), so
// that the fields of that type come from the card; a version the card holds is its own. In the
// factory the record takes the card's model and serial bytes, and an empty model still stands
// for the AED read. Nothing asks the link; a record beyond the type's limits is corrected and the
// get fails.
TEST_F(Qorvel32PcCard, AGetReadsTheCardAsTheAedReadBeforeIt) {
    struct Case {
        const char* what;
        std::uint8_t type;
        bool factory;
        std::string model;        // in the card's bytes 13 to 20
        std::uint16_t version;    // in its bytes 91 and 92
        std::uint16_t maxShocks;  // in its record
        std::vector<std::string> messages;
        std::uint16_t versionRead;
    };
    const Case cases[] = {
        {"normal, type 19", 19, false, "00034300", 0, 50, {kGot}, 3},
        {"normal, type 18, no model", 18, false, "", 0, 50, {kGot}, 3},
        {"normal, a version of its own", 19, false, "", 4, 50, {kGot}, 4},
        {"factory, no model", 19, true, "", 0, 50, {kGot}, 3},
        {"factory, the card's model", 18, true, "00034400", 0, 50, {kGot}, 3},
        {"not a parameter card", 16, false, "", 0, 50, {kNotACard}, 0},
        // More than type 10 takes: corrected, shown, and the get counts as failed.
        {"normal, too many shocks", 19, false, "", 0, 100, {kMaxShocksCorrected, kCardCorrected}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        theApp.m_bFactory = c.factory ? 1 : 0;
        auto dialog = OpenDialog();
        ReadTheAed(*dialog);
        attached = false;

        aedsim::Block record{};
        SetDeviceWord(record, 0, 300);
        SetDeviceWord(record, 2, c.maxShocks);
        SetDeviceWord(record, 32, 90);   // CPR time
        SetDeviceWord(record, 36, 170);  // VF/VT rate
        SetDeviceWord(record, 38, 330);  // SVT rate
        SetDeviceWord(record, 48, 77);   // LCD contrast, which type 10 alone carries
        SetDeviceWord(record, 100, 9);   // self-test time, a prompt field from version 3
        std::copy(c.model.begin(), c.model.end(), record.begin() + 12);
        SetDeviceWord(record, 90, c.version);
        drives = {};
        MakeCard(c.type, Bytes(record.begin(), record.end()));
        recorder.Clear();
        const std::size_t commands = Commands().size();
        ModalUser user({[](QWidget& w) { ModalUser::Click(w, "&OK"); }, [](QWidget& w) { ModalUser::Click(w, "&OK"); }});
        dialog->ClickButton(qorvel::maindialog::IDC_GET);
        EXPECT_EQ(user.Titles(), (std::vector<std::string>{"Get Option Parameters", "PCMCIA drives"}));
        EXPECT_EQ(recorder.Texts(), c.messages);
        EXPECT_EQ(Commands().size(), commands);
        EXPECT_EQ(dialog->m_bGetFailed, c.messages.front() == kGot ? 0 : 1);
        if (c.type != 16) {
            const std::uint16_t shown = std::min<std::uint16_t>(c.maxShocks, 99);
            EXPECT_EQ(Word(F::kMaxShocks), shown);
            EXPECT_EQ(dialog->GetDlgItemText(qorvel::maindialog::IDC_MAX_SHOCKS), std::to_string(shown));
            EXPECT_EQ(theDoc.m_opParms.ModelText(), c.factory ? c.model : "");
            EXPECT_EQ(theDoc.GetAedType(-1), 10);
            EXPECT_EQ(theDoc.m_opParms.U32(F::kLcdContrast), 77u);
            EXPECT_EQ(dialog->GetDlgItemText(qorvel::maindialog::IDC_LCD_CONTRAST), "77");
            EXPECT_EQ(Word(F::kParameterVersion), c.versionRead);
            EXPECT_EQ(Word(F::kSelfTestTime), 9);
        }
        EXPECT_EQ(CardBytes(), before);  // a get writes nothing
        dialog->DestroyWindow();
        attached = true;
    }
    theApp.m_bFactory = 0;
}

// Before any AED has been identified the record shown is the dialog's own start: a card get then
// identifies the AED attached, once, and reads the card as that AED; with none attached it says
// so once and reads the card as the record shown (the dialog's start, type 9).
TEST_F(Qorvel32PcCard, BeforeAnyAedACardGetAsksTheOneAttached) {
    for (const bool present : {true, false}) {
        SCOPED_TRACE(present ? "an AED attached" : "no AED");
        theDoc.m_modelText.clear();
        attached = present;
        auto dialog = OpenDialog();
        aedsim::Block record = aed.model.parameters;  // a type-10 AED's record, without its model
        std::fill(record.begin() + 12, record.begin() + 28, 0);
        SetDeviceWord(record, 48, 77);  // LCD contrast
        drives = {};
        MakeCard(19, Bytes(record.begin(), record.end()));
        recorder.Clear();
        const std::size_t commands = Commands().size();
        ModalUser user({[](QWidget& w) { ModalUser::Click(w, "&OK"); }, [](QWidget& w) { ModalUser::Click(w, "&OK"); }});
        dialog->ClickButton(qorvel::maindialog::IDC_GET);
        if (present) {
            EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kGot});
            EXPECT_EQ(Commands().size(), commands + 1);
            EXPECT_EQ(Commands().back(), 0x0C);  // the identification, and nothing else
            EXPECT_EQ(theDoc.GetAedType(-1), 10);
            EXPECT_EQ(theDoc.m_opParms.U32(F::kLcdContrast), 77u);
        } else {
            EXPECT_EQ(recorder.Texts(), (std::vector<std::string>{kNoLink, kGot}));
            EXPECT_EQ(theDoc.GetAedType(-1), 9);
        }
        EXPECT_EQ(dialog->m_bGetFailed, 0);
        dialog->DestroyWindow();
    }
    attached = true;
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

// The card's meter: a Cancel while its Cancel is on ends the set before anything is written (the
// card keeps every byte, nothing is shown, and the result is the cancel's, which no second
// attempt follows); once the card is being written the meter takes no Cancel, and the set ends
// with its success.
TEST_F(Qorvel32PcCard, ACancelInTheCardsMeterEndsTheSetBeforeAnythingIsWritten) {
    struct Case {
        qvtest::MeterMoment moment;
        std::size_t meter;  // 1: the utility block's, 2: the write's
        bool written;
    };
    const Case cases[] = {
        {{"Reading Utility Block..."}, 1, false},
        {{"Received Utility Block."}, 1, false},
        {{"Creating Parameter Card..."}, 2, false},
        {{"Completed!"}, 2, true},
    };
    qvtest::MeterWatch meters{theComm};
    meters.Install();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment.status);
        drives = {};
        MakeCard(18, Bytes(kCardSize - 1, 0xA5));
        CQorvel9xDlg dialog(nullptr);
        FillTypeTenRecord(3);
        recorder.Clear();
        meters.cancelClicks = meters.cancelsTaken = 0;
        meters.CancelAt(meters.meterOwners.size() + c.meter, c.moment);
        ModalUser user({[](QWidget& w) { ModalUser::Click(w, "&OK"); }});
        int result = 0;
        const bool completed = dialog.SetAedParameters(&result, 1);

        EXPECT_EQ(meters.cancelClicks, 1) << "the meter never showed it";
        EXPECT_EQ(meters.cancelsTaken, c.written ? 0 : 1);
        EXPECT_EQ(completed, c.written);
        EXPECT_EQ(result, c.written ? 0 : 110);
        EXPECT_EQ(recorder.Texts(), c.written ? std::vector<std::string>{kWritten} : std::vector<std::string>{});
        const Bytes now = CardBytes();
        EXPECT_EQ(now == before, !c.written);
        EXPECT_EQ(now[0], 18);
        EXPECT_EQ(theComm.m_bMeterShown, 0);
    }
}

}  // namespace
