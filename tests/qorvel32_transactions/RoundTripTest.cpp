// Get, then set with nothing changed, against an AED of each device type and parameter version
// that holds a distinctive record: the device's stored 128 bytes stay as they were. Through the
// main dialog's buttons (opened fresh, and after reading another AED first), and through a PC
// card of each card type with no AED attached, read after the AED. One table over the device
// types; the automation runs' round trip over the same table is the end-to-end one
// (tests/qorvel32).
#include "tests/qorvel32_transactions/Qorvel32TransactionFixture.h"

#include "Qorvel32/PcCardDrives.h"
#include "common/maindialog/MainDialogIds.h"
#include "platform/drives/FakeDrives.h"
#include "tests/support/EarlierRecords.h"
#include "tests/support/ModalUser.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

using namespace qorvel32;
using qvtest::EarlierDevice;
using qvtest::EarlierRecord;
using qvtest::ModalUser;
using namespace qorvel::maindialog;
using Bytes = std::vector<std::uint8_t>;

constexpr const char* kGot = "Getting parameters was\nsuccessful.";
constexpr const char* kWritten = "The setting of parameters was\nsuccessful.";
constexpr std::size_t kCardSize = 4096 + 512;

std::string Differences(const Bytes& before, const Bytes& after) {
    if (before.size() != after.size()) return "sizes differ";
    std::ostringstream out;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i]) out << " [" << i << "] " << int{before[i]} << " -> " << int{after[i]};
    return out.str();
}
Bytes BytesOf(const EarlierRecord& r) { return Bytes(r.begin(), r.end()); }

ModalUser::Action Ok() {
    return [](QWidget& w) { ModalUser::Click(w, "&OK"); };
}

class Qorvel32RoundTrip : public qvtest::Qorvel32TransactionTest, public ::testing::WithParamInterface<EarlierDevice> {
protected:
    void TearDown() override {
        theCardSearch.drives = nullptr;
        Qorvel32TransactionTest::TearDown();
    }
    // The simulated AED becomes the device given, holding the record given.
    void Become(const EarlierDevice& d, const EarlierRecord& record) {
        aed.model = aedsim::EarlierGenerationAed();
        aed.model.model = std::string(d.model);
        aed.model.serial = std::string(qvtest::kEarlierSerial);
        aed.model.codeFamily = std::string(d.code.substr(0, 2));
        aed.model.codeNumber = std::string(d.code.substr(3, 2));
        std::copy(record.begin(), record.end(), aed.model.parameters.begin());
    }
    // The Get button with the location choice left as it is; the windows that came up.
    std::vector<std::string> PressGet(CQorvel9xDlg& dialog, bool card) {
        ModalUser user(card ? std::vector<ModalUser::Action>{Ok(), Ok()} : std::vector<ModalUser::Action>{Ok()});
        dialog.ClickButton(IDC_GET);
        return user.Titles();
    }
    std::vector<std::string> PressSet(CQorvel9xDlg& dialog, bool card) {
        ModalUser user(card ? std::vector<ModalUser::Action>{Ok(), Ok(), Ok()}
                            : std::vector<ModalUser::Action>{Ok(), Ok()});
        dialog.ClickButton(IDC_SET);
        return user.Titles();
    }
    // Reads the other AED through the dialog first, so that what a record left behind shows.
    void ReadOtherAedFirst(CQorvel9xDlg& dialog) {
        Become(qvtest::kOtherEarlierDevice, qvtest::OtherRecord());
        recorder.Clear();
        EXPECT_EQ(PressGet(dialog, false), std::vector<std::string>{"Get Option Parameters"});
        ASSERT_EQ(recorder.Texts(), std::vector<std::string>{kGot});
        ASSERT_EQ(Word(OpParmsDoc::kConfigWord1), 0x5E6F);
    }
    // A drive whose card file holds the type, the record and bytes that are never zero.
    std::filesystem::path MakeCard(std::uint8_t type, const EarlierRecord& record) {
        const std::filesystem::path root = cwd / ("card" + std::to_string(type));
        std::filesystem::create_directories(root);
        Bytes bytes(kCardSize);
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i % 249 + 3);
        bytes[0] = type;
        std::copy(record.begin(), record.end(), bytes.begin() + 1);
        const std::filesystem::path card = root / "KTV_DATA.ATA";
        std::ofstream(card, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        drives = {};
        drives.Add(root, platform::drives::DriveKind::Removable, 1u << 30);
        theCardSearch.drives = &drives;
        return card;
    }
    static Bytes FileBytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    std::ptrdiff_t SetsSince(std::size_t from, std::uint8_t code) {
        const std::vector<std::uint8_t> commands = Commands();
        return std::count(commands.begin() + static_cast<std::ptrdiff_t>(from), commands.end(), code);
    }

    platform::drives::FakeDrives drives;
};

// Through the main dialog: Get, then Set with nothing touched; the device holds every field it
// held, and zero in the bytes the module sends as zero. Type 9 is not programmable: its Set
// button stays off and nothing is written.
TEST_P(Qorvel32RoundTrip, TheMainDialogWritesBackWhatItRead) {
    const EarlierDevice& d = GetParam();
    const EarlierRecord record = qvtest::DistinctiveRecord(d);
    for (const bool stale : {false, true}) {
        SCOPED_TRACE(stale ? "after another AED" : "fresh dialog");
        auto dialog = OpenDialog();
        if (stale) ReadOtherAedFirst(*dialog);
        Become(d, record);
        recorder.Clear();
        const std::size_t commandsBefore = Commands().size();
        EXPECT_EQ(PressGet(*dialog, false), std::vector<std::string>{"Get Option Parameters"});
        EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kGot});
        if (d.type == 9) {
            EXPECT_FALSE(dialog->IsDlgItemEnabled(IDC_SET));
        } else {
            ASSERT_TRUE(dialog->IsDlgItemEnabled(IDC_SET));
            recorder.Clear();
            EXPECT_EQ(PressSet(*dialog, false), (std::vector<std::string>{"Selectable Options", "Set Option Parameters"}));
            EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kWritten});
            EXPECT_EQ(SetsSince(commandsBefore, 0x12), 1);
        }
        const Bytes expected = BytesOf(d.type == 9 ? record : qvtest::AfterLinkSet(record, d, false));
        EXPECT_EQ(BytesOf(aed.model.parameters), expected) << Differences(expected, BytesOf(aed.model.parameters));
        dialog->DestroyWindow();
    }
}

// What a card set writes into the first sector for the record of the AED d as a get read it: the
// parameter card's type 18, the fields the module packs for d's type and version where the AED
// holds them (on a card the configuration words of every later type, whatever the version), and
// zero in every other byte (the model, serial number and version included: a card carries none)
// up to the sector's end.
Bytes CardImageOf(const EarlierRecord& held, const EarlierDevice& d) {
    EarlierRecord record = qvtest::AfterLinkSet(held, d, false);
    if (d.type >= 8) std::copy(held.begin() + 92, held.begin() + 96, record.begin() + 92);
    std::fill(record.begin() + 12, record.begin() + 28, 0);
    record[90] = record[91] = 0;
    Bytes image(512, 0);
    image[0] = 18;
    std::copy(record.begin(), record.end(), image.begin() + 1);
    return image;
}

// A PC card of each parameter card type holding an AED's record as the AED does (its model,
// serial number and version, and fillers in every byte no field holds), read with no AED
// attached after that AED was read: the card is read as that AED, without a word about the link,
// and a set with nothing edited leaves every byte where the card's parameter image holds the
// record's fields, zero in the others up to 511, and the rest of the card as it was. A second get
// and set then change nothing at all. Type 9 is not programmable: its card stays as it was.
TEST_P(Qorvel32RoundTrip, APcCardWritesBackWhatItRead) {
    const EarlierDevice& d = GetParam();
    const EarlierRecord record = qvtest::DistinctiveRecord(d);
    for (const std::uint8_t cardType : {std::uint8_t{19}, std::uint8_t{18}}) {
        SCOPED_TRACE("card type " + std::to_string(cardType));
        auto dialog = OpenDialog();
        Become(d, record);
        recorder.Clear();
        EXPECT_EQ(PressGet(*dialog, false), std::vector<std::string>{"Get Option Parameters"});
        ASSERT_EQ(recorder.Texts(), std::vector<std::string>{kGot});
        attached = false;
        const std::filesystem::path card = MakeCard(cardType, record);
        const Bytes before = FileBytes(card);
        theDoc.m_dataLocation = kLocationPcCard;
        Bytes expected = before;
        if (d.type != 9) {
            const Bytes image = CardImageOf(record, d);
            std::copy(image.begin(), image.end(), expected.begin());
        }
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            recorder.Clear();
            const std::size_t commands = Commands().size();
            EXPECT_EQ(PressGet(*dialog, true), (std::vector<std::string>{"Get Option Parameters", "PCMCIA drives"}));
            EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kGot});
            EXPECT_EQ(Commands().size(), commands);
            EXPECT_EQ(theDoc.GetAedType(-1), d.type);
            if (d.type == 9) {
                EXPECT_FALSE(dialog->IsDlgItemEnabled(IDC_SET));
            } else {
                ASSERT_TRUE(dialog->IsDlgItemEnabled(IDC_SET));
                recorder.Clear();
                EXPECT_EQ(PressSet(*dialog, true),
                          (std::vector<std::string>{"Selectable Options", "Set Option Parameters", "PCMCIA drives"}));
                // The card's own message, then the Set button's closing one.
                EXPECT_EQ(recorder.Texts(), (std::vector<std::string>{kWritten, kWritten}));
            }
            const Bytes after = FileBytes(card);
            EXPECT_EQ(after, expected) << Differences(expected, after);
        }
        dialog->DestroyWindow();
        attached = true;
        theDoc.m_dataLocation = kLocationInternalMemory;
    }
}

// A card holding a later type's record as a card set writes it (no model, serial number or
// version; the configuration words whatever the version), read where the record's own version
// says otherwise than the card: in a fresh process, whose record holds the start version 0, with
// the AED attached identified for the type; and after reading an AED of the type reporting
// another version than the card's record. A card get and a card set with nothing edited leave
// the card's file as it was, every byte.
TEST_F(Qorvel32RoundTrip, ACardGetAndSetKeepTheCardWhateverVersionTheRecordHeld) {
    struct Case {
        const char* card;      // the device whose record the card holds
        const char* readFirst; // the AED read over the link first; none: a fresh process
    };
    const Case cases[] = {
        {"type10v2", nullptr},    {"type10v3", nullptr},    {"type10v4", nullptr},
        {"type8v2", "type8v1"},   {"type8v3", "type8v1"},   {"type8v4", "type8v1"},
        {"type11v3", "type11v1"}, {"type12v2", "type12v4"}, {"type8v3", "type8v4"},
    };
    for (const Case& c : cases) {
        const EarlierDevice& onCard = qvtest::EarlierDeviceNamed(c.card);
        SCOPED_TRACE(std::string(c.card) + (c.readFirst ? std::string(" after ") + c.readFirst : " in a fresh process"));
        theDoc.m_modelText.clear();
        theDoc.m_opParms.Clear();
        theApp.InitTempFiles();
        auto dialog = OpenDialog();
        if (c.readFirst) {
            const EarlierDevice& first = qvtest::EarlierDeviceNamed(c.readFirst);
            Become(first, qvtest::DistinctiveRecord(first));
            recorder.Clear();
            EXPECT_EQ(PressGet(*dialog, false), std::vector<std::string>{"Get Option Parameters"});
            ASSERT_EQ(recorder.Texts(), std::vector<std::string>{kGot});
            ASSERT_EQ(Word(OpParmsDoc::kParameterVersion), first.version);
        } else {
            Become(onCard, qvtest::DistinctiveRecord(onCard));
            ASSERT_EQ(Word(OpParmsDoc::kParameterVersion), 0);
        }
        const std::filesystem::path card = MakeCard(18, EarlierRecord{});
        const Bytes image = CardImageOf(qvtest::DistinctiveRecord(onCard), onCard);
        {
            std::fstream file(card, std::ios::binary | std::ios::in | std::ios::out);
            file.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        }
        const Bytes before = FileBytes(card);
        theDoc.m_dataLocation = kLocationPcCard;

        recorder.Clear();
        EXPECT_EQ(PressGet(*dialog, true), (std::vector<std::string>{"Get Option Parameters", "PCMCIA drives"}));
        EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kGot});
        EXPECT_EQ(theDoc.GetAedType(-1), onCard.type);
        ASSERT_TRUE(dialog->IsDlgItemEnabled(IDC_SET));
        recorder.Clear();
        EXPECT_EQ(PressSet(*dialog, true),
                  (std::vector<std::string>{"Selectable Options", "Set Option Parameters", "PCMCIA drives"}));
        EXPECT_EQ(recorder.Texts(), (std::vector<std::string>{kWritten, kWritten}));
        const Bytes after = FileBytes(card);
        EXPECT_EQ(after, before) << Differences(before, after);
        dialog->DestroyWindow();
        theDoc.m_dataLocation = kLocationInternalMemory;
    }
}

// An AED's record carried on a PC card that held another device's record, read back with no AED
// attached: the card is read as the AED read last, and a set of what it read gives that AED back
// every field. In the factory a card carries no model and serial number, so what it gave cannot
// be set into an AED's memory, nor onto a card: the set is refused as an invalid model, and
// nothing is sent or written.
class Qorvel32CardCarry : public Qorvel32RoundTrip {};

TEST_P(Qorvel32CardCarry, AnAedsRecordGoesThroughAPcCardAndBack) {
    const EarlierDevice& d = GetParam();
    const EarlierRecord record = qvtest::DistinctiveRecord(d);
    const EarlierDevice& previous = qvtest::EarlierDeviceNamed(d.type >= 8 ? "type6" : "type10v4");
    for (const bool factory : {false, true}) {
        SCOPED_TRACE(factory ? "factory" : "normal mode");
        theApp.m_bFactory = factory ? 1 : 0;
        Become(d, record);
        auto dialog = OpenDialog();
        recorder.Clear();
        EXPECT_EQ(PressGet(*dialog, false), std::vector<std::string>{"Get Option Parameters"});
        ASSERT_EQ(recorder.Texts(), std::vector<std::string>{kGot});

        const std::filesystem::path card = MakeCard(18, qvtest::DistinctiveRecord(previous));
        theDoc.m_dataLocation = kLocationPcCard;
        recorder.Clear();
        PressSet(*dialog, true);
        ASSERT_EQ(recorder.Texts(), (std::vector<std::string>{kWritten, kWritten}));

        attached = false;
        recorder.Clear();
        const std::size_t commands = Commands().size();
        EXPECT_EQ(PressGet(*dialog, true), (std::vector<std::string>{"Get Option Parameters", "PCMCIA drives"}));
        EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kGot});
        EXPECT_EQ(Commands().size(), commands);
        EXPECT_EQ(theDoc.GetAedType(-1), d.type);
        attached = true;
        if (factory) {
            const Bytes onCard = FileBytes(card);
            recorder.Clear();
            EXPECT_TRUE(PressSet(*dialog, true).empty());
            EXPECT_EQ(recorder.Texts(),
                      std::vector<std::string>{"Error Code 88\n\nThis model of AED is not supported \n\nor invalid model number."});
            EXPECT_EQ(FileBytes(card), onCard);
        }

        theDoc.m_dataLocation = kLocationInternalMemory;
        recorder.Clear();
        const std::size_t sets = Commands().size();
        PressSet(*dialog, false);
        if (factory) {
            EXPECT_EQ(recorder.Texts(),
                      std::vector<std::string>{"Error Code 88\n\nThis model of AED is not supported \n\nor invalid model number."});
            EXPECT_EQ(SetsSince(sets, 0x13), 0);
            EXPECT_EQ(BytesOf(aed.model.parameters), BytesOf(record));
        } else {
            EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kWritten});
            const Bytes expected = BytesOf(qvtest::AfterLinkSet(record, d, false));
            EXPECT_EQ(BytesOf(aed.model.parameters), expected) << Differences(expected, BytesOf(aed.model.parameters));
        }
        dialog->DestroyWindow();
    }
    theApp.m_bFactory = 0;
}

// Type 9 is not programmable: its Set button stays off after a get.
std::vector<EarlierDevice> ProgrammableDevices() {
    std::vector<EarlierDevice> devices;
    std::ranges::copy_if(qvtest::kEarlierDevices, std::back_inserter(devices), [](const EarlierDevice& d) { return d.type != 9; });
    return devices;
}

INSTANTIATE_TEST_SUITE_P(EachProgrammableType, Qorvel32CardCarry, ::testing::ValuesIn(ProgrammableDevices()),
                         [](const ::testing::TestParamInfo<EarlierDevice>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(EachDeviceType, Qorvel32RoundTrip, ::testing::ValuesIn(qvtest::kEarlierDevices),
                         [](const ::testing::TestParamInfo<EarlierDevice>& info) { return std::string(info.param.name); });

}  // namespace
