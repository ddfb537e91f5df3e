// The identifier pages as this module builds them, on its own host and link against the
// simulated earlier-generation AED: at most 51 characters of the user information are sent, and
// the module's own wording says that none is stored.
#include "Qorvel32/CFileClass.h"
#include "Qorvel32/CQorvel32App.h"
#include "Qorvel32/ModuleCommandHost.h"
#include "Qorvel32/ModuleLink.h"
#include "common/identifiers/CUserInfo.h"
#include "platform/serial/MemoryPort.h"
#include "platform/serial/PortName.h"
#include "platform/serial/TermiosPort.h"
#include "platform/ui/GuiApplication.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TempDir.h"
#include "tools/aedsim/SimulatedAed.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

using namespace qorvel32;

class Qorvel32IdentifierPages : public ::testing::Test {
protected:
    void SetUp() override {
        theComm.SetMeterFactory(nullptr);
        theComm.SetWindowSystemCheck([] { return false; });
        theComm.SetPortOpener([this](std::string_view, int& error) { return port.OpenHandle(error); });
        theDoc.m_programPath = dir.Path().string();
        theDoc.m_paramFilePath = (dir / "Parama1.tmp").string();
        theDoc.m_errorFilePath = (dir / "Errora1.tmp").string();
        theDoc.m_port = 1;
        theApp.SetSilentMode(0);
        aed.model.model = "00034400";
        aed.model.codeFamily = "H6";
        aed.model.codeNumber = "30";
        aed.model.capability = {1, 'C', 'A', 'P'};
        aed.model.capabilityAt = aedsim::DeviceModel::kCapabilityAt37;
        aed.model.requiredHostVersion.reset();
    }
    void TearDown() override {
        theComm.EndComm();
        theComm.SetPortOpener([](std::string_view name, int& error) -> std::unique_ptr<platform::serial::Port> {
            auto path = platform::serial::ResolvePortName(name);
            if (!path) {
                error = ENOENT;
                return nullptr;
            }
            return platform::serial::TermiosPort::Open(*path, error);
        });
        theComm.SetWindowSystemCheck(nullptr);
        theDoc.m_programPath.clear();
    }

    platform::serial::MemoryPort port{platform::time::SystemClock()};
    aedsim::SimulatedAed aed{port};
    qvtest::TempDir dir;
    qvtest::MessageRecorder recorder;
    qorvel::identifiers::CUserInfo page{CommandHost()};
};

TEST_F(Qorvel32IdentifierPages, TheUserInformationIsSentUpTo51Characters) {
    page.m_strUserInfo = std::string(52, 'Q');
    page.OnSet();
    aedsim::Block stored{};
    std::fill_n(stored.begin(), 51, std::uint8_t{'Q'});
    EXPECT_EQ(aed.model.userInfo, stored);
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"AED identification information\nsuccessfully set."});
}

// Get then Set through the edit gives the device back its 8-bit text byte for byte.
TEST_F(Qorvel32IdentifierPages, GetThenSetGivesTheDeviceItsOwnBytes) {
    ASSERT_TRUE(platform::ui::EnsureGuiApplication());
    ASSERT_TRUE(page.Create());
    aedsim::Block stored{};
    const std::string_view text = "Stra\xDF" "e 4\r\n\xC4rzte";
    std::copy(text.begin(), text.end(), stored.begin());
    aed.model.userInfo = stored;
    page.ClickButton(qorvel::identifiers::CUserInfo::IDC_GET);
    page.ClickButton(qorvel::identifiers::CUserInfo::IDC_SET);
    EXPECT_EQ(aed.model.userInfo, stored);
}

// Typed text goes to the device in the Western code page and reads back as typed; a character
// it cannot carry is refused and nothing is sent.
TEST_F(Qorvel32IdentifierPages, TheTypedTextIsTheWesternCodePage) {
    ASSERT_TRUE(platform::ui::EnsureGuiApplication());
    ASSERT_TRUE(page.Create());
    using qorvel::identifiers::CUserInfo;
    page.SetDlgItemText(CUserInfo::IDC_USER_INFO, "5\u20AC \u2013 ok");
    page.ClickButton(CUserInfo::IDC_SET);
    aedsim::Block stored{};
    const std::string_view bytes = "\x35\x80\x20\x96\x20\x6F\x6B";
    std::copy(bytes.begin(), bytes.end(), stored.begin());
    EXPECT_EQ(aed.model.userInfo, stored);
    page.ClickButton(CUserInfo::IDC_RESET_WINDOW);
    page.ClickButton(CUserInfo::IDC_GET);
    EXPECT_EQ(page.GetDlgItemText(CUserInfo::IDC_USER_INFO), "5\u20AC \u2013 ok");
    EXPECT_EQ(page.m_strUserInfo, bytes);

    const std::size_t commands = aed.model.commands.size();
    page.SetDlgItemText(CUserInfo::IDC_USER_INFO, "5\u20AC \u2212 ok");
    recorder.Clear();
    page.ClickButton(CUserInfo::IDC_SET);
    EXPECT_EQ(aed.model.commands.size(), commands);
    EXPECT_EQ(aed.model.userInfo, stored);
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"AED identification information\nwas not set: the AED cannot "
                                                         "store\nthe character \"\u2212\".\n\nNothing was sent."});
}

// Typed text is sent up to its 51st character, a line break (CR LF) not cut in two, and only
// what is sent is judged: a character the code page cannot carry after the 51st, which the edit
// holds but the module does not send, refuses nothing.
TEST_F(Qorvel32IdentifierPages, TypedTextIsSentAndJudgedUpTo51Characters) {
    ASSERT_TRUE(platform::ui::EnsureGuiApplication());
    ASSERT_TRUE(page.Create());
    using qorvel::identifiers::CUserInfo;
    struct Case {
        std::string typed;
        std::string sent;
    };
    Case euros{"5\u20AC \u2013 ok", "\x35\x80\x20\x96\x20\x6F\x6B"};
    for (int i = 0; i < 44; ++i) euros.typed += "\u20AC", euros.sent += '\x80';
    euros.typed += "\u2212";
    ASSERT_EQ(euros.sent.size(), 51u);
    for (const Case& c : {euros, Case{std::string(50, 'x') + "\r\n", std::string(50, 'x')}}) {
        SCOPED_TRACE(c.typed);
        page.SetDlgItemText(CUserInfo::IDC_USER_INFO, c.typed);
        recorder.Clear();
        page.ClickButton(CUserInfo::IDC_SET);
        aedsim::Block stored{};
        std::copy(c.sent.begin(), c.sent.end(), stored.begin());
        EXPECT_EQ(aed.model.userInfo, stored);
        EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"AED identification information\nsuccessfully set."});
    }
}

TEST_F(Qorvel32IdentifierPages, NothingStoredIsToldInTheModulesWords) {
    aed.model.userInfo.fill(255);
    page.OnGet();
    EXPECT_EQ(recorder.Texts(),
              std::vector<std::string>{"No user defined device information is\ncurrently stored in the AED."});
}

}  // namespace
