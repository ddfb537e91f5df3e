// The user-information and battery-identifier pages of the module against the simulated AED:
// what each button sends and shows, the questions before an identifier is overwritten, and the
// sheet that holds the pages.
#include "Qorvel10/CommandDialogs.h"
#include "Qorvel10/ModuleCommandHost.h"
#include "platform/ui/MessageBox.h"
#include "tests/command_dialogs/ModuleDevice.h"
#include "tests/link/FakeMeter.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>
#include <QWidget>


namespace {

using namespace qorvel10;
using namespace platform::ui;
using qvtest::ModuleDevice;
using qorvel::identifiers::CUserBattID;
using qorvel::identifiers::CUserInfo;

// Builds a 128-byte block filled with `fill` (255 by default) and overwrites its start with the
// text; the text must fit in the block.
aedsim::Block Area(std::string_view text, std::uint8_t fill = 255) {
    aedsim::Block b;
    b.fill(fill);
    std::copy(text.begin(), text.end(), b.begin());
    return b;
}

// The tests compare these message texts exactly, line breaks and double spaces included.
const std::string kNoUserInfo = "No user-defined device information is\ncurrently stored in the AED.";
const std::string kUserInfoSet = "AED identification information\nsuccessfully set.";
const std::string kNoBatteryId = "The current battery pack has\nnot been assigned an identifier.";
const std::string kInvalidId =
    "The battery pack identifier is invalid.  Only numeric\nvalues from 1 to 65000, inclusive, are acceptable.";
const std::string kStored = "The specified identifier has been successfully\nstored in the current battery pack.";
const std::string kWillBeOverwritten = "The current battery pack identifier\nwill be overwritten!";
const std::string kMaintained = "The current battery pack identifier\nwill be maintained.";
const std::string kUnreadable =
    "The current battery pack identifier could not be read.\nThe specified identifier was not stored.";
const std::string kTooShort = "Error Code 42\n\nAn error has occurred while verifying data received from AED.";

// The question before an overwrite names both numbers. For example, Overwrite(7, 42) names 7 as
// current and 42 as wanted.
std::string Overwrite(int current, int wanted) {
    return "The current battery pack already contains the identifier " + std::to_string(current) +
           ".\n\nDo you want to overwrite it with the identifier " + std::to_string(wanted) + "?";
}

// TextFromBlock takes every byte up to and including the last one that is neither 0 nor 255, and
// returns the count. Zeros and 255s before that byte are kept. For example, "a\xFF" "b" takes 3
// and "\0\0x" takes 3, while an all-255 or all-zero block takes 0.
TEST(UserInfoText, TheTextEndsAtTheLastByteThatIsNeitherZeroNor255) {
    struct Case { aedsim::Block block; int taken; };
    // Only the last byte is set, so the scan must reach byte 127 and take all 128 bytes.
    aedsim::Block last{};
    last[127] = 'z';
    const Case cases[] = {
        {Area("", 0), 0},
        {Area(""), 0},
        {Area("abc", 0), 3},
        {Area("a\xFF" "b"), 3},
        {Area(std::string_view("\0\0x", 3), 0), 3},
        {last, 128},
    };
    for (const Case& c : cases) {
        // Each page is built without a window. m_strUserInfo is seeded with ">" to show that the
        // taken bytes are appended rather than assigned.
        CUserInfo page(CommandHost());
        page.m_strUserInfo = ">";
        EXPECT_EQ(page.TextFromBlock(c.block, 0), c.taken);
        // Taken bytes are appended, whatever they are.
        EXPECT_EQ(page.m_strUserInfo, ">" + std::string(reinterpret_cast<const char*>(c.block.data()),
                                                         static_cast<std::size_t>(c.taken)));
    }
}

// TextToBlock writes at most 52 bytes and returns the count. It never splits a CR LF: after 51 x's
// the pair would need bytes 52 and 53, so both are left out. A byte such as 0xFC counts as one
// character.
TEST(UserInfoText, AtMost52CharactersGoIntoTheBlock) {
    struct Case { std::string text; std::string sent; };
    const std::string fiftyTwo(52, 'x');
    const Case cases[] = {
        {"", ""},
        {"Station 7", "Station 7"},
        {fiftyTwo, fiftyTwo},
        {fiftyTwo + "yz", fiftyTwo},
        {std::string(51, 'x') + "\r\n", std::string(51, 'x')},  // a line break is not cut in two
        {std::string(51, 'x') + "\xFC" "a", std::string(51, 'x') + "\xFC"},  // one byte a character
    };
    for (const Case& c : cases) {
        CUserInfo page(CommandHost());
        page.m_strUserInfo = c.text;
        // The block is zeroed first, so the tail check below shows that TextToBlock writes nothing
        // past the text.
        aedsim::Block block{};
        EXPECT_EQ(page.TextToBlock(block, 0), static_cast<int>(c.sent.size()));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data()), c.sent.size()), c.sent);
        EXPECT_TRUE(std::all_of(block.begin() + static_cast<long>(c.sent.size()), block.end(),
                                [](std::uint8_t b) { return b == 0; }));
    }
}

// The page is built per test with the module's command host. Most tests call its handlers directly
// without a window; others Create one.
class UserInfoPage : public ModuleDevice {
protected:
    CUserInfo page{CommandHost()};
};

// The text and the no-information message are decided separately: "\0late" yields both its bytes
// and the message, while "AB\0CD" on zeros yields its bytes silently.
TEST_F(UserInfoPage, GetShowsTheStoredTextOrSaysThereIsNone) {
    struct Case { aedsim::Block area; std::string text; std::vector<std::string> messages; };
    const Case cases[] = {
        {Area("Station 7"), "Station 7", {}},
        {Area(""), "", {kNoUserInfo}},
        {Area("", 0), "", {kNoUserInfo}},
        {Area(std::string_view("\0late", 5)), std::string("\0late", 5), {kNoUserInfo}},
        {Area(std::string_view("AB\0CD", 5), 0), std::string("AB\0CD", 5), {}},
    };
    for (const Case& c : cases) {
        recorder.Clear();
        aed.model.userInfo = c.area;
        // Seeding "left over" shows that Get replaces the text rather than appending to it.
        page.m_strUserInfo = "left over";
        page.OnGet();
        EXPECT_EQ(page.m_strUserInfo, c.text);
        EXPECT_EQ(recorder.Texts(), c.messages);
    }
    // Each Get sends one command, 42, so five cases give five.
    EXPECT_EQ(Commands(), std::vector<std::uint8_t>(std::size(cases), 42));
}

// Set sends two blocks: a command block, then a block holding the text.
TEST_F(UserInfoPage, SetSendsTheTextInASecondBlockAndShowsWhatTheDeviceHolds) {
    const std::string text(52, 'Q');
    page.m_strUserInfo = text;
    page.OnSet();
    const auto& sent = aed.Device().LastCommand();
    ASSERT_EQ(sent.size(), 2u);
    // The command block is 0x2B followed by zeros.
    EXPECT_EQ(sent[0], Area("\x2B", 0));
    EXPECT_EQ(sent[1], Area(text, 0));  // bytes 52 to 127 stay 0
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kUserInfoSet});
    // A success is shown with the information icon.
    EXPECT_EQ(recorder.Boxes()[0].style, static_cast<unsigned>(MB_ICONINFORMATION));
    // After the set, the page holds what the device's reply carried, which here equals what was
    // sent.
    EXPECT_EQ(page.m_strUserInfo, text);
    EXPECT_EQ(aed.model.userInfo, Area(text, 0));
}

// A reply status of 1 gives error 79. The page text still comes from the reply, up to its status
// word, so only its first three bytes are checked.
TEST_F(UserInfoPage, ASetTheDeviceRefusesIsReported) {
    aed.model.userInfo = Area("Old");
    aed.model.userInfoStatus = 1;
    page.m_strUserInfo = "New";
    page.OnSet();
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{
                                    "Error Code 79\n\nAED identification information\nwas not successfully set."});
    // The reply's text runs up to its status word.
    EXPECT_EQ(page.m_strUserInfo.substr(0, 3), "Old");
}

// A clear the device carries out reports success and leaves m_strUserInfo alone. One it ignores
// (keepUserInfoOnClear) reports error 80 and puts the device's text in the page.
TEST_F(UserInfoPage, ClearSaysWhetherTheDeviceStillHoldsText) {
    aed.model.userInfo = Area("Station 7");
    page.m_strUserInfo = "typed";
    page.OnClear();
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"AED identification information\nsuccessfully cleared."});
    EXPECT_EQ(aed.model.userInfo, Area(""));
    EXPECT_EQ(page.m_strUserInfo, "typed");  // not emptied first, and nothing came back

    recorder.Clear();
    aed.model.userInfo = Area("kept");
    aed.model.keepUserInfoOnClear = true;
    page.OnClear();
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{
                                    "Error Code 80\n\nAED identification information\nwas not successfully cleared."});
    EXPECT_EQ(page.m_strUserInfo, "kept");  // what the device still holds, in place of what was there
    // Each clear sends the single command 44; no separate get follows.
    EXPECT_EQ(Commands(), (std::vector<std::uint8_t>{44, 44}));
}

// The text a get showed, which a clear the device did not carry out sends back, stands once.
TEST_F(UserInfoPage, AClearNotCarriedOutShowsTheKeptTextOnce) {
    // With a window, the edit and m_strUserInfo must each hold the kept text once, not the shown
    // text plus the reply's copy.
    ASSERT_TRUE(page.Create());
    aed.model.userInfo = Area("Station 7");
    aed.model.keepUserInfoOnClear = true;
    page.OnGet();
    ASSERT_EQ(page.GetDlgItemText(CUserInfo::IDC_USER_INFO), "Station 7");
    page.ClickButton(CUserInfo::IDC_CLEAR);
    EXPECT_EQ(page.GetDlgItemText(CUserInfo::IDC_USER_INFO), "Station 7");
    EXPECT_EQ(page.m_strUserInfo, "Station 7");
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{
                                    "Error Code 80\n\nAED identification information\nwas not successfully cleared."});
    page.DestroyWindow();
}

// A clear that worked leaves the edit as the user left it, text typed since the last get too.
TEST_F(UserInfoPage, AClearThatWorkedKeepsWhatWasTypedSinceTheGet) {
    // The user's replacement text survives a successful clear, because that clear brings nothing
    // back into the edit.
    ASSERT_TRUE(page.Create());
    aed.model.userInfo = Area("Station 7");
    page.OnGet();
    ASSERT_EQ(page.GetDlgItemText(CUserInfo::IDC_USER_INFO), "Station 7");
    auto* edit = qobject_cast<QPlainTextEdit*>(page.GetDlgItem(CUserInfo::IDC_USER_INFO));
    ASSERT_NE(edit, nullptr);
    edit->clear();
    edit->insertPlainText("Station 8, ward B");
    page.ClickButton(CUserInfo::IDC_CLEAR);
    EXPECT_EQ(aed.model.userInfo, Area(""));
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"AED identification information\nsuccessfully cleared."});
    EXPECT_EQ(page.GetDlgItemText(CUserInfo::IDC_USER_INFO), "Station 8, ward B");
    page.DestroyWindow();
}

// A legacy attachment is refused before any command; error 83 is the last message.
TEST_F(UserInfoPage, ALegacyDeviceIsSentNothing) {
    aed.Attach(aedsim::Attachment::Legacy);
    page.OnGet();
    EXPECT_TRUE(aed.model.commands.empty());
    ASSERT_FALSE(recorder.Texts().empty());
    EXPECT_EQ(recorder.Texts().back(), "Error Code 83\n\nThis AED does not support\ncode updates.");
}

// The edit stops at the first zero byte, so "AB\0CD" shows "AB", and it cuts typed text at 52
// characters. Reset Window then empties both the edit and m_strUserInfo.
TEST_F(UserInfoPage, TheEditShowsTheTextUpToItsFirstZeroAndTakes52Characters) {
    ASSERT_TRUE(page.Create());
    aed.model.userInfo = Area(std::string_view("AB\0CD", 5));
    page.OnGet();
    EXPECT_EQ(page.GetDlgItemText(CUserInfo::IDC_USER_INFO), "AB");
    auto* edit = qobject_cast<QPlainTextEdit*>(page.GetDlgItem(CUserInfo::IDC_USER_INFO));
    ASSERT_NE(edit, nullptr);
    edit->clear();
    edit->insertPlainText(QString(60, 'w'));
    EXPECT_EQ(page.GetDlgItemText(CUserInfo::IDC_USER_INFO), std::string(52, 'w'));
    page.ClickButton(CUserInfo::IDC_SET);
    EXPECT_EQ(aed.model.userInfo, Area(std::string(52, 'w'), 0));
    page.ClickButton(CUserInfo::IDC_RESET_WINDOW);
    EXPECT_EQ(page.GetDlgItemText(CUserInfo::IDC_USER_INFO), "");
    EXPECT_EQ(page.m_strUserInfo, "");
}

// The device's text is 8-bit: Get then Set through the edit gives the device back its bytes,
// characters beyond ASCII and line breaks (CR LF) included.
TEST_F(UserInfoPage, GetThenSetGivesTheDeviceItsOwnBytes) {
    // Each text goes through Get, the edit and Set, and must reach the device byte for byte.
    // m_strUserInfo likewise ends up with the same bytes.
    ASSERT_TRUE(page.Create());
    for (std::string_view text : {"Gr\xFC\xDF" "e\r\nStation 7", "\xA0\xA9\xFF" "z", "one\r\n\r\nthree"}) {
        SCOPED_TRACE(std::string(text));
        aed.model.userInfo = Area(text, 0);
        page.ClickButton(CUserInfo::IDC_GET);
        page.ClickButton(CUserInfo::IDC_SET);
        EXPECT_EQ(aed.model.userInfo, Area(text, 0));
        EXPECT_EQ(page.m_strUserInfo, text);
    }
    // What the edit shows of such a text.
    aed.model.userInfo = Area("Gr\xFC\xDF" "e\r\nStation 7", 0);
    page.ClickButton(CUserInfo::IDC_GET);
    auto* edit = qobject_cast<QPlainTextEdit*>(page.GetDlgItem(CUserInfo::IDC_USER_INFO));
    ASSERT_NE(edit, nullptr);
    // The edit shows the 8-bit bytes as their characters, and CR LF as a single "\n".
    EXPECT_EQ(edit->toPlainText(), QString::fromUtf8("Gr\u00FC\u00DFe\nStation 7"));
}

// The device's 8-bit text is the Western code page of the system the pages were made for: the
// euro sign and the dashes typed go to the device as its bytes 0x80 and 0x96, and come back as
// those characters; a byte the code page has no character for goes back as it came.
TEST_F(UserInfoPage, TheTextIsTheWesternCodePageBothWays) {
    ASSERT_TRUE(page.Create());
    auto* edit = qobject_cast<QPlainTextEdit*>(page.GetDlgItem(CUserInfo::IDC_USER_INFO));
    ASSERT_NE(edit, nullptr);
    const std::string bytes = "\x35\x80\x20\x96\x20\x6F\x6B";
    edit->setPlainText(QString::fromUtf8("5\u20AC \u2013 ok"));
    page.ClickButton(CUserInfo::IDC_SET);
    EXPECT_EQ(aed.model.userInfo, Area(bytes, 0));
    ASSERT_FALSE(recorder.Texts().empty());
    EXPECT_EQ(recorder.Texts().back(), kUserInfoSet);

    // Reset Window empties the edit, so the Get that follows must rebuild the characters from the
    // device's bytes.
    page.ClickButton(CUserInfo::IDC_RESET_WINDOW);
    page.ClickButton(CUserInfo::IDC_GET);
    EXPECT_EQ(edit->toPlainText(), QString::fromUtf8("5\u20AC \u2013 ok"));
    // m_strUserInfo keeps the device's bytes while the edit keeps their characters.
    EXPECT_EQ(page.m_strUserInfo, bytes);

    // A byte without a character, 0x8D, amid others; the user then types at the end.
    aed.model.userInfo = Area("\x93" "A\x8D" "B\x94", 0);
    page.ClickButton(CUserInfo::IDC_GET);
    // 0x8D comes back as U+008D, the code point of the same value, so that Set can return the byte
    // unchanged.
    EXPECT_EQ(edit->toPlainText(), QString::fromUtf8("\u201C" "A\u008D" "B\u201D"));
    edit->moveCursor(QTextCursor::End);
    edit->insertPlainText("!");
    page.ClickButton(CUserInfo::IDC_SET);
    // Only the typed "!" is new; every other byte, 0x8D included, goes back as it was.
    EXPECT_EQ(aed.model.userInfo, Area("\x93" "A\x8D" "B\x94!", 0));
}

// A character the code page cannot carry is not sent as another: the Set says which one and
// sends nothing, and the device keeps its text.
TEST_F(UserInfoPage, ACharacterTheDeviceCannotHoldIsRefused) {
    ASSERT_TRUE(page.Create());
    auto* edit = qobject_cast<QPlainTextEdit*>(page.GetDlgItem(CUserInfo::IDC_USER_INFO));
    ASSERT_NE(edit, nullptr);
    aed.model.userInfo = Area("Station 7", 0);
    for (const char* character : {"\u0100", "\u20AD", "\U0001F600", "\u0080"}) {
        SCOPED_TRACE(character);
        edit->setPlainText(QString::fromUtf8("5\u20AC ") + QString::fromUtf8(character) + " ok");
        recorder.Clear();
        // Counted before and after, so that any command at all, not only a set, would fail the
        // case.
        const std::size_t commands = Commands().size();
        page.ClickButton(CUserInfo::IDC_SET);
        EXPECT_EQ(Commands().size(), commands);
        EXPECT_EQ(aed.model.userInfo, Area("Station 7", 0));
        EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"AED identification information\nwas not set: the AED "
                                                             "cannot store\nthe character \"" +
                                                             std::string(character) + "\".\n\nNothing was sent."});
    }
}

// Line breaks the edit cannot hold as they are, a lone CR (which it drops) and a lone LF (which
// it reads back as CR LF), reach the device as they came while the edit keeps the text it was
// given; what the user changes is sent as the edit reads.
TEST_F(UserInfoPage, LoneCrAndLfGoBackAsTheyCameWhileTheTextIsLeftAlone) {
    ASSERT_TRUE(page.Create());
    auto* edit = qobject_cast<QPlainTextEdit*>(page.GetDlgItem(CUserInfo::IDC_USER_INFO));
    ASSERT_NE(edit, nullptr);
    // The cases mix a lone CR, a lone LF, LF CR and a trailing CR; the last case adds 8-bit bytes.
    for (std::string_view text : {"one\rtwo\nthree", "\r", "\n", "a\n\rb\r\n\r", "\xA0\r\xFC\n!"}) {
        SCOPED_TRACE(std::string(text));
        aed.model.userInfo = Area(text, 0);
        page.ClickButton(CUserInfo::IDC_GET);
        page.ClickButton(CUserInfo::IDC_SET);
        EXPECT_EQ(aed.model.userInfo, Area(text, 0));
        // Twice: what the set's reply showed is the device's text again.
        page.ClickButton(CUserInfo::IDC_SET);
        EXPECT_EQ(aed.model.userInfo, Area(text, 0));
    }
    aed.model.userInfo = Area("one\rtwo\nthree", 0);
    page.ClickButton(CUserInfo::IDC_GET);
    // Changed and changed back: the text is the one given.
    edit->moveCursor(QTextCursor::End);
    edit->insertPlainText("!");
    // Deleting the "!" returns the edit to the text Get gave, so the original bytes go out, lone
    // CR and LF included.
    edit->textCursor().deletePreviousChar();
    page.ClickButton(CUserInfo::IDC_SET);
    EXPECT_EQ(aed.model.userInfo, Area("one\rtwo\nthree", 0));
    edit->moveCursor(QTextCursor::End);
    edit->insertPlainText("!");
    page.ClickButton(CUserInfo::IDC_SET);
    // Once the text really changes, it is sent as the edit reads it: the lone CR is gone and the
    // lone LF has become CR LF.
    EXPECT_EQ(aed.model.userInfo, Area("onetwo\r\nthree!", 0));
    // An emptied window sends nothing of the text before.
    page.ClickButton(CUserInfo::IDC_RESET_WINDOW);
    page.ClickButton(CUserInfo::IDC_SET);
    EXPECT_EQ(aed.model.userInfo, Area("", 0));
}

// The edit takes no more than the device holds, a line break counting as its two bytes: what
// it shows is what is sent, none of it dropped on the way.
TEST_F(UserInfoPage, TheEditTakesNoMoreThanTheDeviceHolds) {
    ASSERT_TRUE(page.Create());
    auto* edit = qobject_cast<QPlainTextEdit*>(page.GetDlgItem(CUserInfo::IDC_USER_INFO));
    ASSERT_NE(edit, nullptr);
    struct Case { QString typed; std::string kept; };
    // 50 x's plus a break fill the 52 bytes exactly, so "yz" is cut. After 51 x's the break would
    // need bytes 52 and 53, so it is dropped whole. Four breaks cost eight bytes, leaving room for
    // 40 y's.
    const Case cases[] = {
        {QString(50, 'x') + "\nyz", std::string(50, 'x') + "\r\n"},
        {QString(51, 'x') + "\nyz", std::string(51, 'x')},
        {"a\nb\nc\nd\n" + QString(50, 'y'), "a\r\nb\r\nc\r\nd\r\n" + std::string(40, 'y')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept);
        edit->clear();
        edit->insertPlainText(c.typed);
        EXPECT_EQ(page.GetDlgItemText(CUserInfo::IDC_USER_INFO), c.kept);
        page.ClickButton(CUserInfo::IDC_SET);
        EXPECT_EQ(aed.model.userInfo, Area(c.kept, 0));
    }
}

// ---------------------------------------------------------------- battery identifier

class BatteryIdPage : public ModuleDevice {
protected:
    // The battery-identifier page, built per test with the module's command host and driven
    // through its handlers.
    CUserBattID page{CommandHost()};
};

// Identifiers 1 to 65000 are shown. A stored 0, 65001 or 0xFFFFFFFF sets m_nBatteryId to 0,
// empties the text and says no identifier is assigned.
TEST_F(BatteryIdPage, GetShowsAValidIdentifierOrSaysThereIsNone) {
    struct Case { std::uint32_t stored; std::uint32_t id; std::string shown; std::vector<std::string> messages; };
    const Case cases[] = {
        {1234, 1234, "1234", {}},
        {1, 1, "1", {}},
        {65000, 65000, "65000", {}},
        {0, 0, "", {kNoBatteryId}},
        {65001, 0, "", {kNoBatteryId}},
        {0xFFFFFFFF, 0, "", {kNoBatteryId}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        recorder.Clear();
        aed.model.batteryId = c.stored;
        page.m_strBatteryId = "typed";
        page.OnGet();
        EXPECT_EQ(page.m_nBatteryId, c.id);
        EXPECT_EQ(page.m_strBatteryId, c.shown);
        EXPECT_EQ(recorder.Texts(), c.messages);
        // Every message a Get shows uses the information icon.
        for (const auto& box : recorder.Boxes()) EXPECT_EQ(box.style, static_cast<unsigned>(MB_ICONINFORMATION));
    }
}

// Set first checks the typed value (1 to 65000, digits only), then reads the current identifier
// with 45. It asks before replacing a valid one and writes with 46 only when allowed. A current 0
// or 70000 counts as none, so no question is asked.
TEST_F(BatteryIdPage, SetAsksBeforeItOverwritesAndSendsOnlyWhenAllowed) {
    struct Case {
        const char* name;
        std::uint32_t current;
        std::string typed;
        std::vector<int> answers;
        std::vector<std::uint8_t> commands;
        std::vector<std::string> messages;
        std::uint32_t after;
    };
    const Case cases[] = {
        {"zero", 7, "0", {}, {}, {kInvalidId}, 7},
        {"too large", 7, "65001", {}, {}, {kInvalidId}, 7},
        {"letters", 7, "abc", {}, {}, {kInvalidId}, 7},
        {"empty", 7, "", {}, {}, {kInvalidId}, 7},
        {"no identifier yet", 0, "42", {}, {45, 46}, {kStored}, 42},
        {"none valid yet", 70000, "42", {}, {45, 46}, {kStored}, 42},
        {"yes and ok", 7, "42", {IDYES, IDOK}, {45, 46}, {Overwrite(7, 42), kWillBeOverwritten, kStored}, 42},
        {"no", 7, "42", {IDNO}, {45}, {Overwrite(7, 42), kMaintained}, 7},
        {"yes and cancel", 7, "42", {IDYES, IDCANCEL}, {45}, {Overwrite(7, 42), kWillBeOverwritten, kMaintained}, 7},
        {"nobody answers", 65000, "1", {}, {45}, {Overwrite(65000, 1), kMaintained}, 65000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.Clear();
        aed.model.commands.clear();
        aed.model.batteryId = c.current;
        // Answers are queued in order. With none queued, the question counts as declined, as the
        // "nobody answers" case shows.
        for (int answer : c.answers) recorder.Answer({answer});
        page.m_strBatteryId = c.typed;
        page.OnSet();
        EXPECT_EQ(Commands(), c.commands);
        EXPECT_EQ(recorder.Texts(), c.messages);
        EXPECT_EQ(aed.model.batteryId, c.after);
    }
}

// Both questions default to their second button, No and Cancel, so pressing Enter keeps the old
// identifier.
TEST_F(BatteryIdPage, TheQuestionsAreAYesNoAndAnOkCancelWithTheSaferDefault) {
    aed.model.batteryId = 7;
    recorder.Answer({IDYES, IDOK});
    page.m_strBatteryId = "42";
    page.OnSet();
    ASSERT_EQ(recorder.Boxes().size(), 3u);
    EXPECT_EQ(recorder.Boxes()[0].style, static_cast<unsigned>(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
    EXPECT_EQ(recorder.Boxes()[1].style, static_cast<unsigned>(MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2));
    EXPECT_EQ(recorder.Boxes()[2].style, static_cast<unsigned>(MB_ICONINFORMATION));
    // The written block carries the identifier little-endian.
    EXPECT_EQ(aed.Device().LastCommand().at(1), Area("\x2A", 0));
    // After a successful set the page still shows "42".
    EXPECT_EQ(page.m_strBatteryId, "42");
}

// If reading the current identifier fails in any way, no write follows. The failure's own report
// comes first, then kUnreadable, and the device keeps 7.
TEST_F(BatteryIdPage, NothingIsWrittenWhenTheCurrentIdentifierCannotBeRead) {
    enum class Fault { NoReply, HeaderOnly, NoLink };
    struct Case { const char* name; Fault fault; std::vector<std::uint8_t> commands; };
    const Case cases[] = {
        {"no reply", Fault::NoReply, {45}},
        {"header only", Fault::HeaderOnly, {45}},
        {"no link", Fault::NoLink, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.Clear();
        aed.model.commands.clear();
        // Faults and the port are reset per case because each case sets only its own.
        aed.faults = {};
        portPresent = true;
        aed.model.batteryId = 7;
        if (c.fault == Fault::NoReply) aed.faults.emptyReplyTo = 45;
        if (c.fault == Fault::HeaderOnly) aed.faults.headerOnlyReplyTo = 45;
        if (c.fault == Fault::NoLink) portPresent = false;
        page.m_strBatteryId = "42";
        page.OnSet();
        EXPECT_EQ(Commands(), c.commands);
        ASSERT_FALSE(recorder.Texts().empty());
        EXPECT_EQ(recorder.Texts().back(), kUnreadable);
        EXPECT_GE(recorder.Texts().size(), 2u);  // the failure's own report comes first
        EXPECT_EQ(aed.model.batteryId, 7u);
    }
    // Without a link, OpenDeviceLink said so just before.
    const auto texts = recorder.Texts();
    // These are the last case's messages, so the one before kUnreadable is the connection error.
    EXPECT_EQ(texts.at(texts.size() - 2), "Error Code 84\n\nConnection with the AED\nwas not established.");
}

// The set's reply decides the verdict. A device that stores 41 instead makes the page show 41 and
// report the mismatch. With a stored 0 and status 1, the read first notes that no identifier is
// assigned, then the set reports error 81.
TEST_F(BatteryIdPage, TheReplyToTheSetDecidesTheVerdict) {
    aed.model.batteryIdStoredInstead = 41;
    page.m_strBatteryId = "42";
    page.OnSet();
    EXPECT_EQ(page.m_strBatteryId, "41");
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"The displayed identifier is stored in the current battery pack."
                                                         "\nIt does not match the specified identifier."});

    recorder.Clear();
    aed.model.batteryIdStoredInstead.reset();
    aed.model.batteryId = 0;
    aed.model.batteryIdStatus = 1;
    page.m_strBatteryId = "42";
    page.OnSet();
    EXPECT_EQ(recorder.Texts(), (std::vector<std::string>{kNoBatteryId, "Error Code 81\n\nThe specified identifier "
                                                                        "was not successfully\nstored in the current "
                                                                        "battery pack."}));
}

// A header-only reply to 46 gives only the too-short report: neither stored nor failed is said.
TEST_F(BatteryIdPage, AShortReplyToTheSetGivesNoVerdict) {
    aed.faults.headerOnlyReplyTo = 46;
    page.m_strBatteryId = "42";
    page.OnSet();
    EXPECT_EQ(Commands(), (std::vector<std::uint8_t>{45, 46}));
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kTooShort});
}

// A FakeMeter logs every status line. A fresh identification before each of the two exchanges has
// its own meter, so four meters are made and four destroyed.
TEST_F(BatteryIdPage, TheMeterShowsEveryStepOfBothExchangesAndIsGoneAfterwards) {
    qvtest::MeterLog meter;
    theComm.SetMeterFactory([&meter](qorvel::link::CComm&) { return std::make_unique<qvtest::FakeMeter>(meter); });
    page.m_strBatteryId = "42";
    page.OnSet();
    // Reset at once so later tests never reach the fake meter, which refers to the local log.
    theComm.SetMeterFactory(nullptr);
    // Each exchange follows a fresh identification of the device, which has a meter of its own.
    const std::vector<std::string> identification{"Sending command...", "Receiving AED Device ID...", "Completed!"};
    std::vector<std::string> expected = identification;
    for (const char* step : {"Checking current ID...", "Completed!", "Receiving Information...", "Completed!"})
        expected.emplace_back(step);
    expected.insert(expected.end(), identification.begin(), identification.end());
    for (const char* step : {"Sending command...", "Completed!", "Receiving Verification...", "Completed!"})
        expected.emplace_back(step);
    EXPECT_EQ(meter.statuses, expected);
    EXPECT_EQ(meter.created, 4);
    EXPECT_EQ(meter.destroyed, 4);
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kStored});
}

// ---------------------------------------------------------------- the sheet

class IdentifierSheet : public ModuleDevice {};

// The timer runs inside DoModal. It reads the caption and buttons, switches to the second page,
// presses Get there and then presses Done.
TEST_F(IdentifierSheet, ShowsBothPagesUnderDoneAndTheirButtonsWork) {
    aed.model.batteryId = 321;
    QVPropertySheet sheet("User Defined Identifiers");
    std::string caption, cancel, titles, shown;
    bool okShown = true, applyShown = true;
    int pages = 0;
    QTimer::singleShot(0, [&] {
        caption = sheet.GetWindowText();
        cancel = sheet.GetButtonText(QVPropertySheet::ID_CANCEL);
        okShown = sheet.IsButtonVisible(QVPropertySheet::ID_OK);
        applyShown = sheet.IsButtonVisible(QVPropertySheet::ID_APPLY_NOW);
        pages = sheet.GetPageCount();
        titles = sheet.GetPageTitle(0) + "|" + sheet.GetPageTitle(1);
        if (sheet.GetActiveIndex() == 0) {
            sheet.SetActivePage(1);
            sheet.m_batteryIdPage.ClickButton(CUserBattID::IDC_GET);
            shown = sheet.m_batteryIdPage.GetDlgItemText(CUserBattID::IDC_BATTERY_ID);
        }
        // "Done" ends the sheet; should it not, the sheet is ended all the same.
        sheet.ClickButton(QVPropertySheet::ID_CANCEL);
        // The fallback end keeps a Done that fails from leaving DoModal running forever.
        if (sheet.Window()->isVisible()) sheet.EndDialog(-2);
    });
    // DoModal returns ID_CANCEL because Done is the sheet's Cancel button.
    EXPECT_EQ(sheet.DoModal(), QVPropertySheet::ID_CANCEL);
    EXPECT_EQ(caption, "User Defined Identifiers");
    EXPECT_EQ(cancel, "Done");
    EXPECT_FALSE(okShown);
    EXPECT_FALSE(applyShown);
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(titles, "AED User Information|Battery Pack Identifier");
    EXPECT_EQ(shown, "321");
    // After DoModal, neither the sheet nor its page has a window left.
    EXPECT_FALSE(sheet.HasWindow());
    EXPECT_FALSE(sheet.m_batteryIdPage.HasWindow());
}

TEST_F(IdentifierSheet, TheMainDialogsButtonsOpenTheThreeDialogsModally) {
    std::vector<std::string> titles;
    // Notes the modal window that is open and closes it; any other window shown is closed too,
    // so that a dialog that is not found cannot hold the test.
    const auto closeWhatOpens = [&titles] {
        // Each timer is queued just before a Run call blocks in its modal loop, so it fires inside
        // that loop, records the title and closes everything shown.
        QTimer::singleShot(0, [&titles] {
            QWidget* modal = QApplication::activeModalWidget();
            titles.push_back(modal ? modal->windowTitle().toStdString() : "none");
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->isVisible()) window->close();
        });
    };
    closeWhatOpens();
    ModuleSubDialogs().RunBatterySettings(nullptr);
    closeWhatOpens();
    ModuleSubDialogs().RunMbat(nullptr);
    closeWhatOpens();
    ModuleSubDialogs().RunUserDefinedIdentifiers("User Defined Identifiers", nullptr);
    EXPECT_EQ(titles, (std::vector<std::string>{"Battery Settings", "MBat/Auto Test Fixture Control",
                                                 "User Defined Identifiers"}));
    // Opening the three dialogs sends nothing to the device.
    EXPECT_TRUE(aed.model.commands.empty());
}

}  // namespace
