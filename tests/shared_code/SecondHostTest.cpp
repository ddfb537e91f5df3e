// The shared device-parameter code built against a second module host whose data differ from
// the current module's: the host's tables, not the code, decide names, keys and values.
#include "Qorvel10/CFileClass.h"
#include "Qorvel10/CQorvel10App.h"
#include "common/parameters/ParameterDocument.h"
#include "common/parameters/ParameterHost.h"
#include "common/parameters/ParameterTables.h"
#include "common/parameters/Settings.h"
#include "common/parameters/TempFiles.h"
#include "platform/doc/Archive.h"
#include "platform/doc/File.h"
#include "platform/profile/Profile.h"
#include "tests/settings/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace qp = qorvel::parameters;
using qp::OpParms;

// In the settings table, the host's own section and key names decide where each setting lives.
// With Socket absent the read gives 1 and writes Socket=1 back, as the settings test shows.
const qp::SettingRow kRows[] = {
    {qp::kSettingProgramPath, "Other", "Folder", qp::SettingKind::ProgramPath},
    {qp::kSettingPort, "Link", "ComPort", qp::SettingKind::Port},
    {qp::kSettingCardSocket, "Other", "Socket", qp::SettingKind::Byte, &qp::DocumentSettings::m_cardSocket, 1, 2},
    {qp::kSettingMoreComPorts, "Other", "More", qp::SettingKind::MoreComPorts},
};

// InitTempFiles writes these start values: 42 into the word for maximum shocks and 77 into the
// long for LCD contrast.
const qp::FieldValue kStart[] = {
    {OpParms::kMaxShocks, qp::FieldWidth::Word, 42},
    {OpParms::kLcdContrast, qp::FieldWidth::Long, 77},
};

// The only field compared is the CPR time. A difference makes CompareParameters return 9 and load
// text 1, which this host's LoadText turns into Pause.
const qp::CompareRow kCompare[] = {
    {0, false, false, 0, OpParms::kCprTime, qp::CompareWidth::Word, 0, 1, 9},
};

// Serialize writes each line as the value, a tab, the label and CRLF: the maximum shocks as a
// number, then the model text.
const qp::TextFileLine kLines[] = {
    {qp::TextLineKind::U16, OpParms::kMaxShocks, "#shocks"},
    {qp::TextLineKind::Model, 0, "#model"},
};

// Types 1 to 7 have defaults; only the CPR time differs between them.
const qp::DefaultsColumn kDefaultsColumns[] = {{OpParms::kCprTime, qp::FieldWidth::Word}};
// There is one cell per type, 1 to 7, so type 7 gets the CPR time 123 and the model 7777, and type
// 8 has no column.
const qp::DefaultValue kDefaultsCells[] = {1, 2, 3, 4, 5, 6, 123};
const std::string_view kModels[] = {"1111", "2222", "3333", "4444", "5555", "6666", "7777"};

const qp::ParameterTables kTables{
    .settings = {.fileName = "Qorvel.ini", .rows = kRows, .missingPortDetects = false},
    .parameterFileStem = "Other",
    .errorFileStem = "Fault",
    .recordStartValues = kStart,
    .defaultMasksAtStart = false,
    .deviceTypes = {.rows = {}, .factoryFallbackType = 7},
    .typeDefaults = {.everyType = {}, .columns = kDefaultsColumns, .cells = kDefaultsCells, .modelTexts = kModels},
    .compareRows = kCompare,
    .textFileLines = kLines,
    .selectableOptions = nullptr,
};

// The host records each message as text and answers 1. Its calls in progress are fixed at 5, and
// it holds its own document and identified AED.
class SecondHost final : public qp::ParameterHost {
public:
    int ShowMessage(unsigned id, unsigned, unsigned) override {
        messages.push_back(std::to_string(id));
        return 1;
    }
    int ShowMessageText(std::string_view text, unsigned, unsigned) override {
        messages.emplace_back(text);
        return 1;
    }
    std::string LoadText(unsigned id) const override { return id == 1 ? "Pause" : ""; }
    bool IsFactoryMode() const override { return factory; }
    long CallsInProgress() const override { return 5; }
    qp::CAedInfo& IdentifiedAed() override { return aed; }
    bool IsFeatureSupported(int) const override { return false; }
    int OpenDeviceLink(int) override { return 0; }
    void OnAutoDetect() override { ++detections; }
    qp::ParameterDocument& Document() override { return doc; }
    const qp::ParameterTables& Tables() const override { return kTables; }

    bool factory = false;
    int detections = 0;
    std::vector<std::string> messages;
    qp::CAedInfo aed;
    // The document takes the host by reference and is declared last, so the members above are
    // already built when it is constructed.
    qp::ParameterDocument doc{*this};
};

class SecondHostTest : public ::testing::Test {
protected:
    qvtest::TempDir config;
    // Settings are read from QORVEL_CONFIG_DIR, pointed at the config directory. It is declared
    // after config, so that path exists when the variable is set and the variable is restored
    // before the directory goes.
    qvtest::ScopedEnv env{"QORVEL_CONFIG_DIR", config.Path().string()};
    qvtest::TempDir cwd{true};
    SecondHost host;
};

TEST_F(SecondHostTest, TemporaryFilesAndStartValuesComeFromTheHost) {
    // The CPR time is set before the call so the test can show that a field absent from the start
    // table keeps its value.
    host.doc.m_opParms.SetCprTime(555);

    qp::InitTempFiles(host);
    EXPECT_EQ(host.doc.m_paramFilePath, (std::filesystem::current_path() / "Other5.tmp").string());
    EXPECT_EQ(host.doc.m_errorFilePath, (std::filesystem::current_path() / "Fault5.tmp").string());
    EXPECT_EQ(host.doc.m_opParms.MaxShocks(), 42);
    EXPECT_EQ(host.doc.m_opParms.LcdContrast(), 77u);
    EXPECT_EQ(host.doc.m_opParms.CprTime(), 555) << "a field the table does not name is kept";
    // With defaultMasksAtStart false, mask 1 stays 0, while the module's own host, called next,
    // sets its default mask.
    EXPECT_EQ(host.aed.Mask1(), 0u) << "this host sets no default masks";

    // The current module's host, in the same process, names its own files.
    qorvel10::theApp.InitTempFiles();
    EXPECT_EQ(std::filesystem::path(qorvel10::theDoc.m_paramFilePath).filename().string().substr(0, 5), "Param");
    EXPECT_EQ(qorvel10::theApp.m_aedInfo.Mask1(), qp::CAedInfo::kDefaultMask1);
}

TEST_F(SecondHostTest, SettingsKeysAndRulesComeFromTheHost) {
    // The [CommPort] Port entry is ignored: this host reads the port from [Link] ComPort, so 6
    // wins over 2.
    config.Write("Qorvel.ini", "[CommPort]\nPort=2\n[Link]\nComPort=6\n[Other]\nFolder=/x\nMore=-1\n");
    qp::ReadSettings(host);
    EXPECT_EQ(host.doc.m_port, 6);
    EXPECT_EQ(host.doc.m_programPath, "/x");
    EXPECT_EQ(host.doc.m_cardSocket, 1);
    // More=-1 is kept whole as 0xFFFFFFFF.
    EXPECT_EQ(host.doc.m_moreComPorts, 0xFFFFFFFFu) << "this host keeps the whole value";
    // The file is rewritten unchanged except for the added Socket=1 line for the setting that was
    // missing.
    EXPECT_EQ(config.Read("Qorvel.ini"),
              "[CommPort]\nPort=2\n[Link]\nComPort=6\n[Other]\nFolder=/x\nMore=-1\nSocket=1\n");

    // A missing port stays 1 without a message or a detection where the host's rules say so.
    config.Write("Qorvel.ini", "[Other]\nFolder=/x\nSocket=2\n");
    // The file now has no port key at all, and the earlier [CommPort] section is gone too, because
    // the second Write replaced the whole file.
    qp::ReadSettings(host);
    EXPECT_EQ(host.doc.m_port, 1);
    EXPECT_EQ(host.doc.m_cardSocket, 2);
    EXPECT_EQ(host.detections, 0);
    EXPECT_TRUE(host.messages.empty());

    // WriteSetting with a code the table lacks writes the host's port key.
    host.doc.m_port = 4;
    // Code 55 is not in kRows, and the write still goes to the host's port key.
    qp::WriteSetting(host, 55);
    EXPECT_EQ(platform::profile::GetPrivateProfileInt("Link", "ComPort", 0, "Qorvel.ini"), 4);
    // This reads 0 because the file written at the start of this step has no [CommPort] section.
    EXPECT_EQ(platform::profile::GetPrivateProfileInt("CommPort", "Port", 0, "Qorvel.ini"), 0);
}

TEST_F(SecondHostTest, TypesDefaultsComparisonAndTextFileComeFromTheHost) {
    // With no device-type rows, 9300 maps to type 0 outside factory mode and to the fallback type
    // 7 in factory mode.
    EXPECT_EQ(host.doc.GetAedType(9300), 0);
    host.factory = true;
    EXPECT_EQ(host.doc.GetAedType(9300), 7);
    EXPECT_TRUE(host.doc.SetDefaultParameters(7));
    EXPECT_EQ(host.doc.m_opParms.CprTime(), 123);
    EXPECT_EQ(host.doc.m_opParms.ModelText(), "7777");
    // Type 8 has no defaults, so the call fails and shows message 8098, which this host stores as
    // its decimal text.
    EXPECT_FALSE(host.doc.SetDefaultParameters(8));
    EXPECT_EQ(host.messages.back(), "8098");

    qp::ParameterDocument other(host);
    other.m_opParms = host.doc.m_opParms;
    other.m_opParms.SetMaxShocks(1);
    // The maximum shocks differ but are not in the compare table, so the result is 0.
    EXPECT_EQ(host.doc.CompareParameters(other), 0) << "max shocks is not in this host's table";
    other.m_opParms.SetCprTime(1);
    EXPECT_EQ(host.doc.CompareParameters(other), 9);
    EXPECT_EQ(host.doc.m_strCompare, "Pause");

    const auto path = cwd / "p.txt";
    {
        platform::File file;
        ASSERT_TRUE(file.Open(path, platform::File::ModeWrite | platform::File::ModeCreate));
        platform::Archive ar(file, platform::Archive::Store);
        // Storing through the archive writes the text file lines. The braces close the archive and
        // the file before the contents are read back.
        host.doc.Serialize(ar);
    }
    EXPECT_EQ(cwd.Read("p.txt"), std::to_string(host.doc.m_opParms.MaxShocks()) + "\t#shocks\r\n7777\t#model\r\n");
}

}  // namespace
