#include "platform/com/Guid.h"
#include "platform/com/Registrar.h"
#include "platform/com/Registry.h"
#include "platform/profile/SettingsDirectory.h"
#include "tests/settings/ScopedEnv.h"
#include "tests/support/HeldLock.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <pwd.h>
#include <string>
#include <thread>
#include <vector>

namespace {
using namespace platform;
using registry::Hive;
using registry::Scope;

TEST(Registry, ValuesSurviveASaveWithQuotesBackslashesAndLineBreaks) {
    qvtest::TempDir dir;
    Hive hive;
    hive.SetValue("CLSID\\{AB}\\InprocServer32", "", "/opt/q \"x\"\\lib.so");
    hive.SetValue("CLSID\\{AB}\\InprocServer32", "ThreadingModel", "Apartment");
    hive.SetValue("Note", "Text", "two\nlines");
    ASSERT_TRUE(hive.Save(dir / "user.reg"));

    Hive back = Hive::Load(dir / "user.reg").value();
    EXPECT_EQ(back.GetValue("clsid\\{ab}\\inprocserver32", ""), "/opt/q \"x\"\\lib.so");
    EXPECT_EQ(back.GetValue("CLSID\\{AB}\\InprocServer32", "threadingmodel"), "Apartment");
    EXPECT_EQ(back.GetValue("Note", "Text"), "two\nlines");
    EXPECT_TRUE(back.KeyExists("CLSID\\{AB}")) << "keys on the way exist too";
    EXPECT_FALSE(back.GetValue("CLSID\\{AB}", "").has_value());
}

TEST(Registry, DeletingAKeyTakesItsSubkeysButNotItsNeighbours) {
    Hive hive;
    hive.SetValue("A\\B\\C", "", "1");
    hive.SetValue("A\\BB", "", "2");
    hive.DeleteKey("a\\b");
    EXPECT_FALSE(hive.KeyExists("A\\B\\C"));
    EXPECT_FALSE(hive.KeyExists("A\\B"));
    EXPECT_EQ(hive.GetValue("A\\BB", ""), "2");
    EXPECT_TRUE(hive.HasSubKeys("A"));
}

TEST(Registry, ClassesRootPrefersTheUsersEntry) {
    qvtest::TempDir dir;
    qvtest::ScopedEnv env("QORVEL_REGISTRY_DIR", dir.Path().string());
    ASSERT_TRUE(registry::Edit(Scope::Machine, [](Hive& h) {
        h.SetValue("P.Q\\CLSID", "", "machine");
        h.SetValue("Only.Machine", "", "m");
    }));
    ASSERT_TRUE(registry::Edit(Scope::User, [](Hive& h) { h.SetValue("P.Q\\CLSID", "", "user"); }));
    EXPECT_EQ(registry::QueryClassesRoot("P.Q\\CLSID"), "user");
    EXPECT_EQ(registry::QueryClassesRoot("Only.Machine"), "m");
    EXPECT_FALSE(registry::QueryClassesRoot("Missing").has_value());
}

// A folder in the file's place cannot be read by anyone, root included (a file of mode 000
// can be read by root, under which the tests may run).
TEST(Registry, AFileThatCannotBeReadIsAnErrorAndStaysAsItIs) {
    qvtest::TempDir dir;
    qvtest::ScopedEnv env("QORVEL_REGISTRY_DIR", dir.Path().string());
    ASSERT_TRUE(registry::Edit(Scope::Machine, [](Hive& h) { h.SetValue("P.Q\\CLSID", "", "machine"); }));
    std::filesystem::create_directory(dir / "user.reg");
    dir.Write("user.reg/inside", "kept");

    std::error_code error;
    EXPECT_FALSE(Hive::Load(dir / "user.reg", &error));
    EXPECT_EQ(error, std::errc::is_a_directory);

    error.clear();
    EXPECT_FALSE(registry::Edit(Scope::User, [](Hive& h) { h.SetValue("A", "", "1"); }, &error));
    EXPECT_EQ(error, std::errc::is_a_directory);
    EXPECT_FALSE(std::filesystem::exists(dir / "user.reg.lock")) << "nothing was tried beyond the read";

    // The user's file might hold a registration that overrides the machine's: no answer.
    error.clear();
    EXPECT_FALSE(registry::QueryClassesRoot("P.Q\\CLSID", "", &error));
    EXPECT_EQ(error, std::errc::is_a_directory);

    EXPECT_TRUE(std::filesystem::is_directory(dir / "user.reg"));
    EXPECT_EQ(dir.Read("user.reg/inside"), "kept");
}

// An edit replaces the file whole, so it leaves alone, as the settings file's rules do, a file
// that replacing would change otherwise than asked: a symbolic link (it would become a file and
// its target keep the old registrations), a file without any write permission (which root could
// replace all the same) and one holding lines that are neither registrations nor comments
// (what the reader made of them may not be what their writer meant).
// It says why; the registrations stay readable, and an edit that changes nothing succeeds.
TEST(Registry, AnEditLeavesAFileItMayNotReplaceAsItIs) {
    namespace fs = std::filesystem;
    const std::string registrations = "[P.Q\\CLSID]\n@=\"{AB}\"\n";
    struct Case {
        const char* name;
        std::function<void(const qvtest::TempDir&)> make;
        std::error_code error;
    };
    const Case cases[] = {
        {"a symbolic link",
         [&](const qvtest::TempDir& dir) {
             dir.Write("elsewhere.reg", registrations);
             fs::create_symlink(dir / "elsewhere.reg", dir / "user.reg");
         },
         registry::EditError::SymbolicLink},
        {"no write permission",
         [&](const qvtest::TempDir& dir) {
             dir.Write("user.reg", registrations);
             fs::permissions(dir / "user.reg", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         std::make_error_code(std::errc::permission_denied)},
        {"a line that is not a registration",
         [&](const qvtest::TempDir& dir) { dir.Write("user.reg", registrations + "InprocServer32 /opt/q.so\n"); },
         registry::EditError::NotRegistrations},
        {"a value before any key",
         [&](const qvtest::TempDir& dir) { dir.Write("user.reg", "@=\"x\"\n" + registrations); },
         registry::EditError::NotRegistrations},
        {"a value without its closing quote",
         [&](const qvtest::TempDir& dir) { dir.Write("user.reg", registrations + "\"A\"=\"1\n"); },
         registry::EditError::NotRegistrations},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::TempDir dir;
        qvtest::ScopedEnv env("QORVEL_REGISTRY_DIR", dir.Path().string());
        c.make(dir);
        const auto file = dir / "user.reg";
        const auto kind = fs::symlink_status(file);
        const std::string text = dir.Read("user.reg");

        std::error_code error;
        EXPECT_FALSE(registry::Edit(Scope::User, [](Hive& h) { h.SetValue("New", "", "1"); }, &error));
        EXPECT_EQ(error, c.error) << error.message();
        EXPECT_EQ(fs::symlink_status(file).type(), kind.type());
        EXPECT_EQ(fs::symlink_status(file).permissions(), kind.permissions());
        EXPECT_EQ(dir.Read("user.reg"), text);
        EXPECT_FALSE(fs::exists(dir / "user.reg.lock")) << "nothing was tried beyond the read";

        EXPECT_EQ(registry::QueryClassesRoot("P.Q\\CLSID"), "{AB}");
        EXPECT_TRUE(registry::Edit(Scope::User, [](Hive& h) { h.SetValue("P.Q\\CLSID", "", "{AB}"); }));
    }
    // What the reasons say, after the file's name.
    EXPECT_EQ(registry::FailureReason("user.reg", registry::EditError::SymbolicLink),
              "it is a symbolic link, which is not replaced");
    EXPECT_EQ(registry::FailureReason("user.reg", registry::EditError::NotRegistrations),
              "it holds lines that are neither registrations nor comments");
}

// A file an edit may replace keeps its permissions; blanks at a line's end and comments are no
// reason to leave it alone.
TEST(Registry, AnEditKeepsTheFilesPermissions) {
    namespace fs = std::filesystem;
    qvtest::TempDir dir;
    qvtest::ScopedEnv env("QORVEL_REGISTRY_DIR", dir.Path().string());
    dir.Write("user.reg", "; mine\n[A]\n@=\"1\"  \n");
    fs::permissions(dir / "user.reg", fs::perms::owner_read | fs::perms::owner_write);
    std::error_code error;
    ASSERT_TRUE(registry::Edit(Scope::User, [](Hive& h) { h.SetValue("B", "", "2"); }, &error)) << error.message();
    EXPECT_EQ(fs::status(dir / "user.reg").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    const Hive after = Hive::Load(dir / "user.reg").value();
    EXPECT_EQ(after.GetValue("A", ""), "1");
    EXPECT_EQ(after.GetValue("B", ""), "2");
}

// What each line gives when read: blanks around a line, a byte-order mark in front of the file
// and a note after a value take nothing away. Only a line that gives no key or value (and is
// neither blank nor a comment), or a value before any key, would be lost when the file is
// saved: it is noted, and an edit then leaves the file as it is. Otherwise the edit keeps
// every line as it was, the new key coming after them.
TEST(Registry, OnlyALineAnEditWouldLoseMakesItLeaveTheFileAlone) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<std::string> value;  // [A]'s "N"
        int unreadLine;
    };
    const Case cases[] = {
        {"a note after a value", "[A]\n\"N\"=\"/opt/q.so\" ; note\n", "/opt/q.so", 0},
        {"text after a value", "[A]\n\"N\"=\"1\" \"2\"\n", "1", 0},
        {"a line of blanks", "[A]\n \t \n\"N\"=\"1\"\n", "1", 0},
        {"blanks around a key", "  [A] \t\n\"N\"=\"1\"\n", "1", 0},
        {"blanks around a value", "[A]\n\t\"N\"=\"1\"  \n", "1", 0},
        {"an indented comment", "[A]\n  ; mine\n\"N\"=\"1\"\n", "1", 0},
        {"a byte-order mark", "\xEF\xBB\xBF[A]\n\"N\"=\"1\"\n", "1", 0},
        {"CR LF line ends", "[A]\r\n\"N\"=\"1\"\r\n", "1", 0},
        {"a line that is no registration", "[A]\n\"N\"=\"1\"\nInprocServer32 /opt/q.so\n", "1", 3},
        {"a name without a value", "[A]\n\"M\"\n\"N\"=\"1\"\n", "1", 2},
        {"a value without its closing quote", "[A]\n\"N\"=\"1\n", std::nullopt, 2},
        {"a value before any key", "\"N\"=\"0\"\n[A]\n\"N\"=\"1\"\n", "1", 1},
        {"a byte-order mark after the first line", "[A]\n\xEF\xBB\xBF\"N\"=\"1\"\n", std::nullopt, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::TempDir dir;
        qvtest::ScopedEnv env("QORVEL_REGISTRY_DIR", dir.Path().string());
        dir.Write("user.reg", c.text);
        const Hive read = Hive::Load(dir / "user.reg").value();
        EXPECT_EQ(read.GetValue("A", "N"), c.value);
        EXPECT_EQ(read.UnreadLine(), c.unreadLine);

        std::error_code error;
        const bool edited = registry::Edit(Scope::User, [](Hive& h) { h.SetValue("B", "", "2"); }, &error);
        EXPECT_EQ(edited, c.unreadLine == 0) << error.message();
        if (!edited) {
            EXPECT_EQ(error, registry::EditError::NotRegistrations);
            EXPECT_EQ(dir.Read("user.reg"), c.text);
            continue;
        }
        EXPECT_EQ(dir.Read("user.reg"), c.text + "\n[B]\n@=\"2\"\n");
        const Hive after = Hive::Load(dir / "user.reg").value();
        EXPECT_EQ(after.GetValue("A", "N"), c.value);
        EXPECT_EQ(after.GetValue("B", ""), "2");
        EXPECT_EQ(after.UnreadLine(), 0);
    }
}

// The file is its owner's too: an edit changes only the lines of what it changes. Comments,
// blank lines and the notes after values stay where they stood; a removed value's note goes
// with it, a changed value keeps its indent and note. What the edit writes reads back as the
// hive it made.
TEST(Registry, AnEditKeepsTheLinesItDoesNotChangeWhereTheyStood) {
    const std::string owners =
        "; kept by its owner\n"
        "[A]\n"
        "; the server\n"
        "  @=\"/opt/old.so\"   ; installed by hand\n"
        "\"Mode\"=\"1\" ; as shipped\n"
        "; end of A\n"
        "\n"
        "[B]\n"
        "\"Gone\"=\"x\" ; goes with it\n"
        "; about B\n"
        "\n"
        "[C]\n"
        "@=\"c\"\n";
    const auto replaced = [&owners](std::string_view what, std::string_view with) {
        std::string text = owners;
        const auto at = text.find(what);
        EXPECT_NE(at, std::string::npos) << what;
        return text.replace(at, what.size(), with);
    };
    struct Case {
        const char* name;
        std::string text;
        std::function<void(Hive&)> change;
        std::string written;
    };
    const Case cases[] = {
        {"a changed value", owners, [](Hive& h) { h.SetValue("a", "", "/opt/new.so"); },
         replaced("\"/opt/old.so\"", "\"/opt/new.so\"")},
        {"a new value of a key that has a line", owners, [](Hive& h) { h.SetValue("A", "New", "n"); },
         replaced("; as shipped\n", "; as shipped\n\"New\"=\"n\"\n")},
        {"a removed value", owners, [](Hive& h) { h.DeleteValue("B", "gone"); },
         replaced("\"Gone\"=\"x\" ; goes with it\n", "")},
        {"a removed key", owners, [](Hive& h) { h.DeleteKey("B"); },
         replaced("\n[B]\n\"Gone\"=\"x\" ; goes with it\n", "")},
        {"a new key", owners, [](Hive& h) { h.SetValue("D\\E", "", "e"); }, owners + "\n[D\\E]\n@=\"e\"\n"},
        {"a new value of a key known through a key below it", "[P\\Q]\n@=\"q\"\n",
         [](Hive& h) { h.SetValue("P", "", "p"); }, "[P\\Q]\n@=\"q\"\n\n[P]\n@=\"p\"\n"},
        {"the only key below a key removed", "[P\\Q]\n@=\"q\"\n", [](Hive& h) { h.DeleteKey("P\\Q"); }, "\n[P]\n"},
        {"a value written twice changed", "[A]\n\"N\"=\"1\" ; first\n\"N\"=\"2\" ; second\n",
         [](Hive& h) { h.SetValue("A", "N", "3"); }, "[A]\n\"N\"=\"1\" ; first\n\"N\"=\"3\" ; second\n"},
        {"a value written twice removed", "[A]\n\"N\"=\"1\" ; first\n\"N\"=\"2\" ; second\n",
         [](Hive& h) { h.DeleteValue("A", "N"); }, "[A]\n"},
        {"a key opened twice", "[A]\n\"X\"=\"1\"\n[B]\n@=\"b\"\n[A]\n\"Y\"=\"2\"\n; after\n",
         [](Hive& h) { h.SetValue("A", "Z", "3"); },
         "[A]\n\"X\"=\"1\"\n[B]\n@=\"b\"\n[A]\n\"Y\"=\"2\"\n\"Z\"=\"3\"\n; after\n"},
        {"CR LF, a byte-order mark, no line end at the end",
         "\xEF\xBB\xBF; mine\r\n[A]\r\n@=\"1\" ; note\r\n\"M\"=\"m\"", [](Hive& h) { h.SetValue("A", "", "2"); },
         "\xEF\xBB\xBF; mine\r\n[A]\r\n@=\"2\" ; note\r\n\"M\"=\"m\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::TempDir dir;
        qvtest::ScopedEnv env("QORVEL_REGISTRY_DIR", dir.Path().string());
        dir.Write("user.reg", c.text);
        Hive changed = Hive::Load(dir / "user.reg").value();
        c.change(changed);

        std::error_code error;
        ASSERT_TRUE(registry::Edit(Scope::User, c.change, &error)) << error.message();
        EXPECT_EQ(dir.Read("user.reg"), c.written);
        EXPECT_TRUE(Hive::Load(dir / "user.reg").value() == changed);
    }
}

// The user's registrations lie where the settings do when no variable of their own names a
// folder: a relative XDG_CONFIG_HOME is ignored, and without HOME the home comes from the
// password database, never from the current folder.
TEST(Registry, TheUsersFileFollowsTheSettingsFolder) {
    namespace fs = std::filesystem;
    qvtest::ScopedEnv registryDir("QORVEL_REGISTRY_DIR", std::nullopt);
    qvtest::ScopedEnv configDir("QORVEL_CONFIG_DIR", std::nullopt);
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    const fs::path passwordHome = user->pw_dir;
    struct Case {
        std::optional<std::string> home;
        std::optional<std::string> xdg;
        fs::path folder;
    };
    const Case cases[] = {
        {"/home/tech", "/xdg", "/xdg/qorvel"},
        {"/home/tech", std::nullopt, "/home/tech/.config/qorvel"},
        {"/home/tech", "relative", "/home/tech/.config/qorvel"},
        {std::nullopt, std::nullopt, passwordHome / ".config" / "qorvel"},
        {"", "relative", passwordHome / ".config" / "qorvel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.home.value_or("(no HOME)") + " " + c.xdg.value_or("(no XDG_CONFIG_HOME)"));
        qvtest::ScopedEnv home("HOME", c.home);
        qvtest::ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        EXPECT_EQ(registry::RegistryFile(Scope::User), c.folder / "user.reg");
        EXPECT_EQ(profile::SettingsDirectory(), c.folder);
    }
}

// A folder in the lock's place: the lock cannot be taken, as in a folder we may not write.
TEST(Registry, WithoutTheLockOnlyAnEditThatChangesNothingSucceeds) {
    struct Case {
        const char* name;
        std::function<void(Hive&)> change;
        bool succeeds;
    };
    const Case cases[] = {
        {"set a new value", [](Hive& h) { h.SetValue("B", "", "2"); }, false},
        {"change a value", [](Hive& h) { h.SetValue("A", "", "other"); }, false},
        {"delete a key", [](Hive& h) { h.DeleteKey("A"); }, false},
        {"delete a missing key", [](Hive& h) { h.DeleteKey("Missing"); }, true},
        {"set a value as it is", [](Hive& h) { h.SetValue("a", "", "1"); }, true},
        // The file keeps the key's line as it was written: the case of its path is no change.
        {"re-create a key as it was, in other case",
         [](Hive& h) {
             h.DeleteKey("A");
             h.SetValue("a", "", "1");
         },
         true},
        {"change nothing", [](Hive&) {}, true},
    };
    qvtest::TempDir dir;
    qvtest::ScopedEnv env("QORVEL_REGISTRY_DIR", dir.Path().string());
    ASSERT_TRUE(registry::Edit(Scope::User, [](Hive& h) { h.SetValue("A", "", "1"); }));
    const std::string before = dir.Read("user.reg");
    std::filesystem::remove(dir / "user.reg.lock");
    std::filesystem::create_directory(dir / "user.reg.lock");
    for (const auto& c : cases) {
        std::error_code error;
        EXPECT_EQ(registry::Edit(Scope::User, c.change, &error), c.succeeds) << c.name;
        if (!c.succeeds) {
            EXPECT_EQ(error, std::errc::is_a_directory) << c.name;
        }
        EXPECT_EQ(dir.Read("user.reg"), before) << c.name;
    }
}

// Another program (another launcher, the registration command) holds the lock: an edit waits
// for it, and fails once its wait is over, naming the lock, rather than hanging.
TEST(Registry, AnEditWaitsForALockHeldElsewhereAndFailsWhenItIsNotLetGo) {
    qvtest::TempDir dir;
    qvtest::ScopedEnv env("QORVEL_REGISTRY_DIR", dir.Path().string());
    ASSERT_TRUE(registry::Edit(Scope::User, [](Hive& h) { h.SetValue("A", "", "1"); }));
    const std::string before = dir.Read("user.reg");
    const auto set = [](Hive& h) { h.SetValue("B", "", "2"); };
    {
        qvtest::HeldLock other(dir / "user.reg.lock");
        ASSERT_TRUE(other.Held());
        std::error_code error;
        EXPECT_FALSE(registry::Edit(Scope::User, set, &error, std::chrono::milliseconds(200)));
        EXPECT_EQ(error, registry::EditError::LockHeld);
        EXPECT_EQ(registry::FailureReason(dir / "user.reg", error),
                  "another program holds its lock " + (dir / "user.reg.lock").string());
        EXPECT_EQ(dir.Read("user.reg"), before);

        // Let go during the wait: the edit goes ahead.
        std::jthread release([&other] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            other.Release();
        });
        EXPECT_TRUE(registry::Edit(Scope::User, set, &error)) << error.message();
    }
    EXPECT_EQ(Hive::Load(dir / "user.reg")->GetValue("B", ""), "2");
    // Other failures keep the system's reason.
    EXPECT_EQ(registry::FailureReason(dir / "user.reg", std::make_error_code(std::errc::permission_denied)),
              std::strerror(EACCES));
}

// Writers that replace the same file at the same time each write a file of their own: every
// save succeeds, and what is left is one writer's whole text.
TEST(Registry, ConcurrentSavesNeverShareTheirReplacementFile) {
    qvtest::TempDir dir;
    constexpr int kWriters = 4;
    std::vector<Hive> hives(kWriters);
    for (int w = 0; w < kWriters; ++w)
        for (int k = 0; k < 300; ++k)
            hives[w].SetValue("Writer" + std::to_string(w) + "\\Key" + std::to_string(k), "Name", std::string(40, 'x'));
    std::atomic<int> failures{0};
    {
        std::vector<std::jthread> writers;
        for (int w = 0; w < kWriters; ++w)
            writers.emplace_back([&, w] {
                for (int i = 0; i < 40; ++i)
                    if (!hives[w].Save(dir / "user.reg")) ++failures;
            });
    }
    EXPECT_EQ(failures, 0);
    auto last = Hive::Load(dir / "user.reg");
    ASSERT_TRUE(last);
    EXPECT_TRUE(std::find(hives.begin(), hives.end(), *last) != hives.end());
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"user.reg"}) << "no replacement file is left behind";
}

constexpr const char* kScript = R"(HKCR
{
    Sample.Thing.1 = s 'Thing Class'
    {
        CLSID = s '%CLSID%'
    }
    NoRemove CLSID
    {
        ForceRemove %CLSID% = s 'Thing Class'
        {
            InprocServer32 = s '%MODULE%'
            {
                val ThreadingModel = s 'Apartment'
            }
            'TypeLib' = s '{00000000-1111-2222-3333-444444444444}'
        }
    }
    Delete Obsolete.Thing
    NoRemove Shared { val Owner = s 'it''s ours' }
})";

TEST(Registrar, RegistersAndRemovesAsTheScriptSays) {
    qvtest::TempDir dir;
    qvtest::ScopedEnv env("QORVEL_REGISTRY_DIR", dir.Path().string());
    const std::map<std::string, std::string> replacements{
        {"CLSID", "{12345678-0000-0000-0000-000000000001}"}, {"MODULE", "/opt/lib 100%.so"}};
    // Leftovers that registration must clear: a stale subkey under the class and an obsolete key.
    ASSERT_TRUE(registry::Edit(Scope::User, [](Hive& h) {
        h.SetValue("CLSID\\{12345678-0000-0000-0000-000000000001}\\Stale", "", "x");
        h.SetValue("CLSID\\{OTHER}", "", "kept");
        h.SetValue("Obsolete.Thing", "", "old");
    }));

    ASSERT_EQ(com::ApplyRegistrationScript(kScript, replacements, true, Scope::User), com::S_OK);
    Hive hive = Hive::Load(registry::RegistryFile(Scope::User)).value();
    const std::string key = "CLSID\\{12345678-0000-0000-0000-000000000001}";
    EXPECT_EQ(hive.GetValue("Sample.Thing.1\\CLSID", ""), "{12345678-0000-0000-0000-000000000001}");
    EXPECT_EQ(hive.GetValue(key, ""), "Thing Class");
    EXPECT_EQ(hive.GetValue(key + "\\InprocServer32", ""), "/opt/lib 100%.so");
    EXPECT_EQ(hive.GetValue(key + "\\InprocServer32", "ThreadingModel"), "Apartment");
    EXPECT_EQ(hive.GetValue(key + "\\TypeLib", ""), "{00000000-1111-2222-3333-444444444444}");
    EXPECT_FALSE(hive.KeyExists(key + "\\Stale")) << "ForceRemove clears the class key first";
    EXPECT_FALSE(hive.KeyExists("Obsolete.Thing"));
    EXPECT_EQ(hive.GetValue("Shared", "Owner"), "it's ours");

    ASSERT_EQ(com::ApplyRegistrationScript(kScript, replacements, false, Scope::User), com::S_OK);
    hive = Hive::Load(registry::RegistryFile(Scope::User)).value();
    EXPECT_FALSE(hive.KeyExists("Sample.Thing.1"));
    EXPECT_FALSE(hive.KeyExists(key));
    EXPECT_TRUE(hive.KeyExists("CLSID")) << "NoRemove keeps the key";
    EXPECT_EQ(hive.GetValue("CLSID\\{OTHER}", ""), "kept");
    EXPECT_TRUE(hive.KeyExists("Shared"));
    EXPECT_FALSE(hive.GetValue("Shared", "Owner").has_value()) << "its own values go";
}

// Registering over the owner's lines and removing again: the comment and the notes stay where
// they stood, the note after the module's old path stays after its new one and goes with it.
TEST(Registrar, RegistrationKeepsTheOwnersLines) {
    qvtest::TempDir dir;
    qvtest::ScopedEnv env("QORVEL_REGISTRY_DIR", dir.Path().string());
    const std::map<std::string, std::string> replacements{
        {"CLSID", "{12345678-0000-0000-0000-000000000001}"}, {"MODULE", "/opt/lib 100%.so"}};
    const std::string owners =
        "; kept by its owner\n"
        "[CLSID\\{OTHER}]\n"
        "@=\"kept\" ; a note\n";
    const std::string server = "[CLSID\\{12345678-0000-0000-0000-000000000001}\\InprocServer32]\n";
    dir.Write("user.reg", owners + server + "@=\"/opt/old.so\" ; moved by hand\n");

    ASSERT_EQ(com::ApplyRegistrationScript(kScript, replacements, true, Scope::User), com::S_OK);
    const std::string registered = dir.Read("user.reg");
    EXPECT_TRUE(registered.starts_with(owners + server + "@=\"/opt/lib 100%.so\" ; moved by hand\n" +
                                       "\"ThreadingModel\"=\"Apartment\"\n\n"))
        << registered;
    EXPECT_EQ(Hive::Load(dir / "user.reg")->GetValue("Sample.Thing.1\\CLSID", ""),
              "{12345678-0000-0000-0000-000000000001}");

    ASSERT_EQ(com::ApplyRegistrationScript(kScript, replacements, false, Scope::User), com::S_OK);
    EXPECT_EQ(dir.Read("user.reg"), owners + "\n[Shared]\n") << "NoRemove keeps the key";
}

TEST(Registrar, ABrokenScriptChangesNothing) {
    qvtest::TempDir dir;
    qvtest::ScopedEnv env("QORVEL_REGISTRY_DIR", dir.Path().string());
    for (const char* script : {"HKCR { A = s 'unterminated }", "HKLM { A = s 'x' }", "HKCR { A = q 'x' }",
                               "HKCR { A { B = s 'x' }"}) {
        EXPECT_NE(com::ApplyRegistrationScript(script, {}, true, Scope::User), com::S_OK) << script;
    }
    EXPECT_FALSE(std::filesystem::exists(registry::RegistryFile(Scope::User)));
}

TEST(Guid, TextFormRoundTrips) {
    auto g = com::ParseGuid("{c7f8b605-5872-4322-97D2-33242ABAC3BB}");
    ASSERT_TRUE(g);
    EXPECT_EQ(com::ToString(*g), "{C7F8B605-5872-4322-97D2-33242ABAC3BB}");
    for (const char* bad : {"", "C7F8B605-5872-4322-97D2-33242ABAC3BB", "{C7F8B605-5872-4322-97D2-33242ABAC3BG}",
                            "{C7F8B605+5872-4322-97D2-33242ABAC3BB}"})
        EXPECT_FALSE(com::ParseGuid(bad)) << bad;
}

}  // namespace
