// A host loads libQorvel10.so with dlopen and calls its exported EstablishComm: the module opens
// the document's port (COM1 until something sets it) and finds the simulator program behind it.
#include "Qorvel10/IQorvel10x.h"
#include "platform/ui/GuiApplication.h"
#include "tests/support/AedsimProcess.h"
#include "tests/support/TempDir.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

TEST(EstablishCommExport, FindsTheSimulatorProgramOnCom1) {
    // A message box would wait for someone offscreen: a hang must fail the test instead.
    ::alarm(120);
    qvtest::TempDir dir(true);  // the identification files go to the current directory
    const std::string link = (dir / "com1").string();
    qvtest::AedsimProcess aed(AEDSIM_PATH, link, {"--baud", "115200", "--model", "00009500"});
    ASSERT_TRUE(aed.Ready());
    ::setenv("QORVEL_COM1", link.c_str(), 1);
    qvtest::TempDir config;
    ::setenv("QORVEL_CONFIG_DIR", config.Path().c_str(), 1);

    void* module = ::dlopen(QORVEL10_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << ::dlerror();
    using EstablishCommFn = int (*)(int);
    auto establish = reinterpret_cast<EstablishCommFn>(::dlsym(module, "EstablishComm"));
    ASSERT_NE(establish, nullptr);
    EXPECT_EQ(establish(1), 1);

    // Both identification files were deleted again.
    EXPECT_FALSE(std::filesystem::exists(dir / "Command.tmp"));
    EXPECT_FALSE(std::filesystem::exists(dir / "Version.tmp"));

    aed.Terminate();
    ::unsetenv("QORVEL_COM1");
    ::unsetenv("QORVEL_CONFIG_DIR");
    ::alarm(0);
}

// A host whose timer calls EstablishComm while the module's run waits for the slow AED's reply
// (the wait dispatches the host's events) gets 0 at once: the port the run uses is not opened
// again under it, and the run ends as it would have without the call.
TEST(EstablishCommExport, ACallWhileARunWorksWithTheAedIsRefused) {
    ::alarm(120);
    ASSERT_TRUE(platform::ui::EnsureGuiApplication());
    qvtest::TempDir dir(true);
    const std::string link = (dir / "com1").string();
    const auto commands = dir / "commands.log";
    qvtest::AedsimProcess aed(AEDSIM_PATH, link,
                              {"--current-generation", "--reply-delay", "1500", "--command-log", commands.string()});
    ASSERT_TRUE(aed.Ready());
    ::setenv("QORVEL_COM1", link.c_str(), 1);
    qvtest::TempDir config;
    ::setenv("QORVEL_CONFIG_DIR", config.Path().c_str(), 1);

    void* module = ::dlopen(QORVEL10_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << ::dlerror();
    using EstablishCommFn = int (*)(int);
    using GetClassObjectFn = platform::com::HRESULT (*)(const platform::com::CLSID&, const platform::com::IID&, void**);
    auto establish = reinterpret_cast<EstablishCommFn>(::dlsym(module, "EstablishComm"));
    auto getClassObject = reinterpret_cast<GetClassObjectFn>(::dlsym(module, "DllGetClassObject"));
    ASSERT_NE(establish, nullptr);
    ASSERT_NE(getClassObject, nullptr);
    platform::com::IClassFactory* factory = nullptr;
    ASSERT_EQ(getClassObject(qorvel10::CLSID_Qorvel10x, platform::com::IID_IClassFactory,
                             reinterpret_cast<void**>(&factory)),
              platform::com::S_OK);
    qorvel10::IQorvel10x* server = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, qorvel10::IID_IQorvel10x, reinterpret_cast<void**>(&server)),
              platform::com::S_OK);
    factory->Release();

    int nested = -1;
    QTimer::singleShot(700, [&] { nested = establish(1); });
    int errCode = -1;
    std::array<unsigned char, 60> info{};
    const std::string line = "1 got.txt 1";
    ASSERT_EQ(server->Start3(reinterpret_cast<unsigned char*>(const_cast<char*>(line.c_str())),
                             reinterpret_cast<unsigned char**>(info.data()), 0, &errCode),
              platform::com::S_OK);
    server->Release();

    EXPECT_EQ(nested, 0) << "the call came while the run waited, or was let in";
    EXPECT_EQ(errCode, 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "got.txt"));
    std::ifstream log(commands);
    const std::string received((std::istreambuf_iterator<char>(log)), {});
    EXPECT_EQ(received, "0c\n11\n0c\n") << "the AED took the run's commands alone";

    aed.Terminate();
    ::unsetenv("QORVEL_COM1");
    ::unsetenv("QORVEL_CONFIG_DIR");
    ::alarm(0);
}

}  // namespace
