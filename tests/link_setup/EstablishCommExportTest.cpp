// A host loads libQorvel10.so with dlopen and calls its exported EstablishComm: the module opens
// the document's port (COM1 until something sets it) and finds the simulator program behind it.
#include "tests/support/AedsimProcess.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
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

}  // namespace
