// The password file and the dialog that writes it: the file's bytes, its replacement as a new
// read-only file, what a symbolic link or a folder that cannot be written leaves, and the
// dialog offscreen (entries that differ, OK, Cancel, the main dialog's command).
#include "Qorvel32/CChangePasswordDlg.h"
#include "Qorvel32/CFileClass.h"
#include "Qorvel32/CQorvel32App.h"
#include "Qorvel32/CQorvel9xDlg.h"
#include "Qorvel32/ModuleMainDialogCommands.h"
#include "Qorvel32/PasswordFile.h"
#include "Qorvel32/data/MainDialogData.h"
#include "platform/doc/ReplacementFile.h"
#include "platform/ui/GuiApplication.h"
#include "tests/settings/ScopedEnv.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ModalUser.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TempDir.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <linux/capability.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using namespace qorvel32;
namespace fs = std::filesystem;

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string, so later
// size checks fail instead of throwing.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Uses lstat, so a symbolic link reports its own mode and not its target's.
unsigned ModeOf(const fs::path& path) {
    struct stat st {};
    // 0xFFFF is returned when lstat fails; it can never equal a masked mode (at most 07777), so a
    // missing file fails every mode check.
    if (::lstat(path.c_str(), &st) != 0) return 0xFFFF;
    // Keeps the permission bits plus setuid, setgid and sticky, and drops the file-type bits, so a
    // regular read-only file compares equal to 0400.
    return st.st_mode & 07777;
}

// The folder's entries other than the password file: a replacement never stays behind.
std::vector<std::string> Others(const fs::path& folder) {
    std::vector<std::string> names;
    // Only the name is compared, so a leftover temporary file or folder of any other name shows up
    // in the result.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename() != "Password.txt") names.push_back(entry.path().filename().string());
    return names;
}

// A superuser writes into any folder; without the override it is held to the folder's mode
// like anyone else. Capabilities belong to the thread, and the permitted set keeps it, so it is
// raised again at the end of the scope.
class FolderPermissionsHold {
public:
    FolderPermissionsHold() {
        // Only a process with effective uid 0 has anything to drop; for others the constructor
        // leaves dropped_ false and Holds still returns true.
        if (::geteuid() != 0) return;
        // Fills header_ and both data words for the calling thread; if capget fails nothing is
        // changed and Holds reports false for root.
        if (::syscall(SYS_capget, &header_, data_) != 0) return;
        saved_[0] = data_[0];
        saved_[1] = data_[1];
        // Capabilities 0 to 31 live in the first word, so both DAC bits are cleared from data_[0]
        // only; the permitted set is left intact so the destructor may raise them again.
        data_[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        // dropped_ records whether the lowered set was actually applied, which decides both Holds
        // and whether the destructor restores anything.
        dropped_ = ::syscall(SYS_capset, &header_, data_) == 0;
    }
    ~FolderPermissionsHold() {
        if (dropped_) ::syscall(SYS_capset, &header_, saved_);
    }
    // True when folder modes bind this process: any non-root user, or root whose override was
    // dropped.
    bool Holds() const { return ::geteuid() != 0 || dropped_; }

private:
    // Version 3 of the header uses two data structs for 64 capability bits; pid 0 addresses the
    // calling thread.
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data_[2]{};
    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
};

class TempFolder {
public:
    TempFolder() {
        std::string name = (fs::temp_directory_path() / "qvpassXXXXXX").string();
        // mkdtemp replaces the six X's in the buffer itself, so the unique name is taken from the
        // returned pointer.
        path_ = ::mkdtemp(name.data());
    }
    ~TempFolder() {
        // Tests leave the folder read and execute only, which would stop remove_all from deleting
        // its entries, so owner rights are added back first.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(path_);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

TEST(PasswordFileBytes, MarkLengthClockReversedScrambledCharactersAndComplement) {
    const std::string longest(255, 'k');
    const std::string tooLong = std::string(255, 'm') + "TAIL";
    struct Case {
        std::string password;
        std::uint8_t clock;
        std::uint8_t scramble;
        std::size_t stored;  // characters kept
    };
    // The cases cover an empty password under two clocks, three characters under two scrambling
    // bytes, exactly 255 characters, and 259 characters, of which only 255 are kept.
    const Case cases[] = {{"", 0x00, 0x5A, 0},          {"", 0xA5, 0x5A, 0},         {"Ab1", 0x37, 0x5A, 3},
                          {"Ab1", 0x37, 0x33, 3},      {longest, 0xFF, 0x5A, 255}, {tooLong, 0x01, 0x5A, 255},
                          {tooLong, 0x01, 0xFF, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.password.size()) + " characters, scrambled with " + std::to_string(c.scramble));
        const std::string bytes = PasswordFileBytes(c.password, c.clock, c.scramble);
        // Four bytes besides the characters: the 0x1A mark, the kept length, the clock byte and
        // the clock's complement at the end.
        ASSERT_EQ(bytes.size(), c.stored + 4);
        EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x1A);
        EXPECT_EQ(static_cast<unsigned char>(bytes[1]), c.stored);
        EXPECT_EQ(static_cast<unsigned char>(bytes[2]), c.clock);
        // The last byte complements the clock, so the two always sum to 255, e.g. clock 0x37 gives
        // 0xC8.
        EXPECT_EQ(static_cast<unsigned char>(bytes[2]) + static_cast<unsigned char>(bytes[3 + c.stored]), 255);
        // The kept characters are stored in reverse order: stored byte i, XORed back, is character
        // stored-1-i, so for the 259-character case the first 255 are kept and "TAIL" is dropped.
        for (std::size_t i = 0; i < c.stored; ++i)
            ASSERT_EQ(static_cast<unsigned char>(bytes[3 + i]) ^ c.scramble,
                      static_cast<unsigned char>(c.password[c.stored - 1 - i]))
                << i;
    }
    // The exact bytes peers read, worked out by hand: '1', 'b', 'A' XORed with the byte, then the
    // complement of the clock byte 0x37.
    EXPECT_EQ(PasswordFileBytes("Ab1", 0x37, kDefaultPasswordScramble),
              std::string("\x1A\x03\x37\x6B\x38\x1B\xC8", 7));
    // With scrambling byte 0x33: '1' 0x31 gives 0x02, 'b' 0x62 gives 0x51, 'A' 0x41 gives 0x72,
    // and 0xFF minus 0x37 is 0xC8.
    EXPECT_EQ(PasswordFileBytes("Ab1", 0x37, 0x33), std::string("\x1A\x03\x37\x02\x51\x72\xC8", 7));
    // A different last character changes the first stored byte only.
    const std::string a = PasswordFileBytes("Ab1", 9, kDefaultPasswordScramble),
                      b = PasswordFileBytes("Ab2", 9, kDefaultPasswordScramble);
    // Because the characters are reversed, the password's last character lands in byte 3.
    EXPECT_NE(a[3], b[3]);
    EXPECT_EQ(a.substr(4), b.substr(4));
}

TEST(PasswordFile, ReplacesTheFileWholeAndLeavesItReadOnly) {
    TempFolder folder;
    const fs::path path = folder.Path() / "Password.txt";
    // Each password is written over the previous one at the same path, so each pass after the
    // first replaces a file that is already read-only.
    for (const std::string& password : {std::string(), std::string(255, 'x'), std::string("Secret")}) {
        SCOPED_TRACE(password.size());
        ASSERT_TRUE(WritePasswordFile(path, password, 0x5A));
        const std::string bytes = ReadBytes(path);
        ASSERT_EQ(bytes.size(), password.size() + 4);
        EXPECT_EQ(bytes[0], 0x1A);
        EXPECT_EQ(static_cast<unsigned char>(bytes[1]), password.size());
        // The clock byte cannot be chosen through WritePasswordFile, so the one found in the file
        // is fed back to rebuild the expected bytes.
        EXPECT_EQ(bytes, PasswordFileBytes(password, static_cast<std::uint8_t>(bytes[2]), 0x5A));
        EXPECT_EQ(ModeOf(path), 0400u);
        // No temporary file from the replacement may remain beside the password file.
        EXPECT_TRUE(Others(folder.Path()).empty());
    }
}

TEST(PasswordFile, TheNewFileIsOwnerOnlyWhileItIsWritten) {
    TempFolder folder;
    const fs::path path = folder.Path() / "Password.txt";
    WriteBytes(path, "old");
    fs::permissions(path, fs::perms::owner_read);
    platform::ReplacementFile file(path);
    ASSERT_TRUE(file.Valid());
    // The replacement starts as 0600 in the target's own folder, which keeps the later rename
    // within one filesystem.
    EXPECT_EQ(ModeOf(file.Path()), 0600u);
    EXPECT_EQ(fs::path(file.Path()).parent_path(), folder.Path());
    // The final mode 0400 is passed with the bytes, yet the old file stays untouched until
    // CommitAs.
    ASSERT_TRUE(file.WriteAll(PasswordFileBytes("pw", 1, 0x5A), 0400));
    EXPECT_EQ(ReadBytes(path), "old") << "the old file is replaced only by the rename";
    ASSERT_TRUE(file.CommitAs(path));
    EXPECT_EQ(ModeOf(path), 0400u);
    EXPECT_EQ(ReadBytes(path), PasswordFileBytes("pw", 1, 0x5A));
}

TEST(PasswordFile, ASymbolicLinkAtThePathIsReplacedAndItsTargetKept) {
    TempFolder folder;
    const fs::path target = folder.Path() / "elsewhere";
    WriteBytes(target, "target text");
    const fs::path path = folder.Path() / "Password.txt";
    fs::create_symlink(target, path);
    // The link itself is replaced by a regular file and nothing is written through it to its
    // target.
    ASSERT_TRUE(WritePasswordFile(path, "pw", 0x5A));
    EXPECT_EQ(ReadBytes(target), "target text");
    EXPECT_FALSE(fs::is_symlink(path));
    // Six bytes are the two characters of "pw" plus the four fixed bytes.
    EXPECT_EQ(ReadBytes(path).size(), 6u);
    EXPECT_EQ(ModeOf(path), 0400u);
}

TEST(PasswordFile, AFolderThatCannotBeWrittenKeepsTheOldFile) {
    TempFolder folder;
    const fs::path path = folder.Path() / "Password.txt";
    ASSERT_TRUE(WritePasswordFile(path, "old one", 0x5A));
    const std::string old = ReadBytes(path);
    // Read and execute only: the old file stays readable but no new entry can be created in the
    // folder.
    fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    {
        // Scoped so that root's override returns before the checks after the block; GTEST_SKIP
        // returns from the test, leaving TempFolder's destructor to restore the folder's mode.
        FolderPermissionsHold hold;
        if (!hold.Holds()) GTEST_SKIP() << "this process writes into any folder";
        EXPECT_FALSE(WritePasswordFile(path, "new one", 0x5A));
    }
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(ModeOf(path), 0400u);
    EXPECT_TRUE(Others(folder.Path()).empty());
}

class ChangePassword : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::ui::EnsureGuiApplication());
        // theDoc is global, so its path is saved here and restored in TearDown to keep other tests
        // from writing into this test's temporary folder.
        savedPath_ = theDoc.m_passwordFilePath;
        // folder is a fixture member constructed before SetUp runs, so its path already exists
        // here.
        theDoc.m_passwordFilePath = (folder.Path() / "Password.txt").string();
        theApp.SetSilentMode(0);
    }
    void TearDown() override { theDoc.m_passwordFilePath = savedPath_; }

    fs::path PasswordPath() const { return theDoc.m_passwordFilePath; }

    TempFolder folder;
    qvtest::MessageRecorder recorder;

private:
    std::string savedPath_;
};

TEST_F(ChangePassword, TheDialogMasksBothEntriesAndLimitsThemTo255Characters) {
    CChangePasswordDlg dialog;
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.GetWindowText(), "Change Password");
    for (int id : {CChangePasswordDlg::IDC_NEW_PASSWORD, CChangePasswordDlg::IDC_RETYPE_PASSWORD}) {
        auto* edit = qobject_cast<QLineEdit*>(dialog.GetDlgItem(id));
        ASSERT_NE(edit, nullptr) << id;
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        // 255 matches the most characters the file's length byte can count.
        EXPECT_EQ(edit->maxLength(), 255);
        EXPECT_TRUE(edit->text().isEmpty());
    }
    dialog.DestroyWindow();
}

TEST_F(ChangePassword, EntriesThatDifferAreRefusedAndTheFirstIsSelectedAgain) {
    CChangePasswordDlg dialog;
    ASSERT_TRUE(dialog.Create());
    dialog.SetDlgItemText(CChangePasswordDlg::IDC_NEW_PASSWORD, "alpha");
    dialog.SetDlgItemText(CChangePasswordDlg::IDC_RETYPE_PASSWORD, "alpho");
    // Button id 1 is pressed with entries that differ; the dialog shows error 48, writes nothing
    // and selects the first entry for retyping.
    dialog.ClickButton(1);
    ASSERT_EQ(recorder.Boxes().size(), 1u);
    EXPECT_EQ(recorder.Boxes()[0].text, "Error Code 48\n\nNew passwords do not match.\nPlease re-enter them.");
    EXPECT_EQ(recorder.Boxes()[0].style & platform::ui::MB_ICONMASK, platform::ui::MB_ICONEXCLAMATION);
    EXPECT_FALSE(fs::exists(PasswordPath()));
    auto* edit = qobject_cast<QLineEdit*>(dialog.GetDlgItem(CChangePasswordDlg::IDC_NEW_PASSWORD));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->selectedText(), "alpha");
    EXPECT_TRUE(dialog.Window()->isVisible()) << "the dialog stays open";
    dialog.DestroyWindow();
}

// Fills the first and second line edits found in the modal window, failing if the window does not
// hold exactly two.
void Type(QWidget& window, const char* first, const char* second) {
    const auto edits = window.findChildren<QLineEdit*>();
    ASSERT_EQ(edits.size(), 2);
    edits[0]->setText(first);
    edits[1]->setText(second);
}

// Entries that differ only in letter case pass the comparison, and the first entry's casing is
// what gets stored.
TEST_F(ChangePassword, OkWithEntriesAlikeButForCaseStoresTheFirstAndEndsWithOne) {
    qvtest::ModalUser user({[](QWidget& w) {
        Type(w, "PassWord", "password");
        qvtest::ModalUser::Click(w, "&OK");
    }});
    CChangePasswordDlg dialog;
    EXPECT_EQ(dialog.DoModal(), 1);
    // This dialog run on its own shows no message box on success.
    EXPECT_TRUE(recorder.Boxes().empty());
    const std::string bytes = ReadBytes(PasswordPath());
    EXPECT_EQ(bytes, PasswordFileBytes("PassWord", static_cast<std::uint8_t>(bytes.at(2)), kDefaultPasswordScramble));
    EXPECT_EQ(ModeOf(PasswordPath()), 0400u);
}

// Only one message is expected: the mismatch box, which the recorder answers so the Cancel click
// that follows reaches the dialog.
TEST_F(ChangePassword, CancelWritesNothingAndEndsWithZero) {
    // The mismatch box is answered by the recorder; the user then cancels.
    qvtest::ModalUser user({[](QWidget& w) {
        Type(w, "one", "two");
        qvtest::ModalUser::Click(w, "&OK");
        qvtest::ModalUser::Click(w, "&Cancel");
    }});
    CChangePasswordDlg dialog;
    EXPECT_EQ(dialog.DoModal(), 0);
    EXPECT_EQ(recorder.Texts().size(), 1u);
    EXPECT_FALSE(fs::exists(PasswordPath()));
}

TEST_F(ChangePassword, AFileThatCannotBeWrittenShowsCannotChangeAndKeepsTheOldOne) {
    ASSERT_TRUE(WritePasswordFile(PasswordPath(), "old", 0x5A));
    const std::string old = ReadBytes(PasswordPath());
    fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    // Not scoped: the override stays dropped until the test body ends, which is before the
    // fixture's TempFolder restores and removes the folder.
    FolderPermissionsHold hold;
    if (!hold.Holds()) GTEST_SKIP() << "this process writes into any folder";
    CChangePasswordDlg dialog;
    ASSERT_TRUE(dialog.Create());
    dialog.SetDlgItemText(CChangePasswordDlg::IDC_NEW_PASSWORD, "new");
    dialog.SetDlgItemText(CChangePasswordDlg::IDC_RETYPE_PASSWORD, "new");
    // The direct call returns 0 and adds no message, since the recorder later holds only the text
    // that came from pressing the button.
    EXPECT_EQ(dialog.WritePasswordFile(), 0);
    dialog.ClickButton(1);
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"Error Code 49\n\nCannot change password."});
    EXPECT_TRUE(dialog.Window()->isVisible());
    EXPECT_EQ(ReadBytes(PasswordPath()), old);
    dialog.DestroyWindow();
}

TEST_F(ChangePassword, TheMainDialogsPasswordCommandRunsTheDialog) {
    qvtest::ModalUser user({[](QWidget& w) {
        EXPECT_EQ(w.windowTitle().toStdString(), "Change Password");
        // Both entries left empty store a zero-length password, so the file holds only the four
        // fixed bytes.
        Type(w, "", "");
        qvtest::ModalUser::Click(w, "&OK");
    }});
    // No parent window is passed; the command returns IDOK after the dialog's OK.
    EXPECT_EQ(ModuleMainDialogCommands().RunChangePassword(nullptr), platform::ui::IDOK);
    const std::string bytes = ReadBytes(PasswordPath());
    ASSERT_EQ(bytes.size(), 4u);
    EXPECT_EQ(ModeOf(PasswordPath()), 0400u);
}

// The scrambling byte comes from the settings file read at the module's load; without the key
// it is 0x5A, and the key is not added to the file.
TEST_F(ChangePassword, TheScramblingByteIsTheSettingsFiles) {
    qvtest::TempDir config;
    qvtest::ScopedEnv env("QORVEL_CONFIG_DIR", config.Path().string());
    const std::string base = "[Qorvel]\nProgram-Path=/p\nDataLocation=1\nCardSocket=1\nUartType=1\n";
    const struct {
        std::string key;  // the line in the file, if any
        unsigned scramble;
    } cases[] = {{"", 0x5A}, {"PasswordScramble=51\n", 51}, {"PasswordScramble=255\n", 255},
                 {"PasswordScramble=0\n", 0x5A}, {"PasswordScramble=256\n", 0x5A}, {"PasswordScramble=x\n", 0x5A}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        config.Write("Qorvel.ini", base + c.key);
        // Settings are read again for each case, and the file must come out unchanged, with no key
        // added.
        theApp.ReadSettings();
        EXPECT_EQ(config.Read("Qorvel.ini"), base + c.key) << "the file keeps the keys it has";
        CChangePasswordDlg dialog;
        ASSERT_TRUE(dialog.Create());
        // Only the first entry is set; WritePasswordFile still writes it, so the direct call does
        // not compare the two entries.
        dialog.SetDlgItemText(CChangePasswordDlg::IDC_NEW_PASSWORD, "Ab1");
        EXPECT_EQ(dialog.WritePasswordFile(), 1);
        dialog.DestroyWindow();
        const std::string bytes = ReadBytes(PasswordPath());
        ASSERT_EQ(bytes.size(), 7u);
        // Byte 3 holds the last character '1' and byte 5 the first character 'A', each XORed with
        // the byte expected for the case.
        EXPECT_EQ(static_cast<unsigned char>(bytes[3]), '1' ^ c.scramble);
        EXPECT_EQ(static_cast<unsigned char>(bytes[5]), 'A' ^ c.scramble);
    }
}

// The module's start and its main dialog's Password button, as a user meets them: the file in
// the current directory is left read-only for its owner (stat prints 400), also when it is
// replaced, and scrambled with the settings file's byte.
TEST_F(ChangePassword, AfterAChangeThroughTheMainDialogStatPrints400) {
    qvtest::TempDir config;
    qvtest::ScopedEnv env("QORVEL_CONFIG_DIR", config.Path().string());
    config.Write("Qorvel.ini", "[Qorvel]\nPasswordScramble=51\n");
    qvtest::TempDir cwd(true);
    // InitInstance reads the settings, taking the scrambling byte 51, and places the password file
    // in the current directory, as the next assertion checks.
    ASSERT_TRUE(theApp.InitInstance());
    ASSERT_EQ(fs::path(theDoc.m_passwordFilePath), cwd / "Password.txt");
    CQorvel9xDlg main(nullptr);
    ASSERT_TRUE(main.Create());
    // Two rounds, so the second replaces a file the first left read-only.
    for (const char* password : {"Sesame", "Open"}) {
        SCOPED_TRACE(password);
        recorder.Clear();
        {
            // The modal helper is scoped so its titles are checked and it is gone before the next
            // round's click.
            qvtest::ModalUser user({[password](QWidget& w) {
                Type(w, password, password);
                qvtest::ModalUser::Click(w, "&OK");
            }});
            main.ClickButton(IDC_PASSWORD);
            EXPECT_EQ(user.Titles(), std::vector<std::string>{"Change Password"});
        }
        EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"Password changed!"});
        // stat prints the mode in octal without leading zeros, so owner read-only shows as 400.
        const auto stat = qvtest::RunProcess({"/usr/bin/stat", "-c", "%a", "Password.txt"}, {}, cwd.Path().string());
        EXPECT_EQ(stat.status, 0) << stat.errors;
        EXPECT_EQ(stat.output, "400\n");
        const std::string bytes = ReadBytes(cwd / "Password.txt");
        EXPECT_EQ(bytes, PasswordFileBytes(password, static_cast<std::uint8_t>(bytes.at(2)), 51));
    }
    main.DestroyWindow();
    // InitInstance left 51 in the global document, so it is reset to keep later tests on the
    // default byte.
    theDoc.m_passwordScramble = kDefaultPasswordScramble;
}

}  // namespace
