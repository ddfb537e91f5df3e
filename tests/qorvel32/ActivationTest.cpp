// The real Qorvel32 module, registered in a temporary registry and created as a host would.
#include "Qorvel10/IQorvel10x.h"
#include "Qorvel32/IQorvel9.h"
#include "platform/com/Activation.h"
#include "platform/com/Registry.h"
#include "tests/settings/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {
using namespace platform::com;

// The exported entry points, looked up by name; any may be null when the symbol is absent, which
// the test checks before calling them.
struct ModuleEntries {
    DllRegisterServerFn registerServer;
    DllRegisterServerFn unregisterServer;
    DllCanUnloadNowFn canUnloadNow;
};

// Each test gets its own registry, settings and working folders. Members are built in declaration
// order, so each TempDir exists before the ScopedEnv that points at its path.
class Qorvel32Activation : public ::testing::Test {
protected:
    // Loading the module reads the settings file: it must land in the test's folder.
    ModuleEntries LoadModule() {
        // RTLD_NOW resolves every symbol at load, and RTLD_LOCAL keeps the module's symbols from
        // serving later loads.
        void* library = ::dlopen(QORVEL32_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(library, nullptr) << ::dlerror();
        return {reinterpret_cast<DllRegisterServerFn>(::dlsym(library, "DllRegisterServer")),
                reinterpret_cast<DllRegisterServerFn>(::dlsym(library, "DllUnregisterServer")),
                reinterpret_cast<DllCanUnloadNowFn>(::dlsym(library, "DllCanUnloadNow"))};
    }

    qvtest::TempDir registry;
    qvtest::ScopedEnv registryEnv{"QORVEL_REGISTRY_DIR", registry.Path().string()};
    qvtest::TempDir config;
    qvtest::ScopedEnv configEnv{"QORVEL_CONFIG_DIR", config.Path().string()};
    qvtest::TempDir cwd{true};
    // Built once from the class's CLSID string; the test looks for this key both after
    // registration and after removal.
    const std::string classKey = "CLSID\\" + ToString(qorvel32::CLSID_Qorvel9);
};

TEST_F(Qorvel32Activation, RegistersForTheMachineIsCreatedByProgIdAndClsidThenUnregisters) {
    ModuleEntries module = LoadModule();
    ASSERT_TRUE(module.registerServer && module.unregisterServer && module.canUnloadNow);
    // The file exists before any entry point is called, so loading the module alone read (and
    // created) the settings.
    EXPECT_TRUE(std::filesystem::exists(config / "Qorvel.ini")) << "the settings were read at load";

    ASSERT_EQ(module.registerServer(), S_OK);
    // Registration goes only to the machine hive; user.reg must not even be created.
    EXPECT_FALSE(std::filesystem::exists(registry / "user.reg")) << "nothing goes to the user's registrations";
    auto hive = platform::registry::Hive::Load(registry / "machine.reg").value();
    EXPECT_EQ(hive.GetValue(classKey, ""), "Qorvel9 Class");
    // The server path is stored absolute, so a relative module path is resolved at registration.
    EXPECT_EQ(hive.GetValue(classKey + "\\InprocServer32", ""),
              std::filesystem::absolute(QORVEL32_MODULE_PATH).string());
    EXPECT_EQ(hive.GetValue(classKey + "\\InprocServer32", "ThreadingModel"), "Apartment");
    EXPECT_EQ(hive.GetValue(classKey + "\\ProgID", ""), "Qorvel32.Qorvel9.1");
    EXPECT_EQ(hive.GetValue(classKey + "\\VersionIndependentProgID", ""), "Qorvel32.Qorvel9");
    EXPECT_EQ(hive.GetValue(classKey + "\\TypeLib", ""), ToString(qorvel32::LIBID_QORVEL32Lib));
    EXPECT_EQ(hive.GetValue("Qorvel32.Qorvel9", ""), "Qorvel9 Class");
    EXPECT_EQ(hive.GetValue("Qorvel32.Qorvel9\\CurVer", ""), "Qorvel32.Qorvel9.1");
    EXPECT_EQ(hive.GetValue("TypeLib\\" + ToString(qorvel32::LIBID_QORVEL32Lib) + "\\1.0", ""),
              "Qorvel32 1.0 Type Library");
    EXPECT_EQ(hive.GetValue("Interface\\" + ToString(qorvel32::IID_IQorvel9), ""), "IQorvel9");

    // Both the version-independent and the versioned ProgID must lead to the same CLSID.
    for (const char* progid : {"Qorvel32.Qorvel9", "Qorvel32.Qorvel9.1"}) {
        CLSID clsid{};
        ASSERT_EQ(CLSIDFromProgID(progid, &clsid), S_OK) << progid;
        EXPECT_EQ(clsid, qorvel32::CLSID_Qorvel9);
    }

    qorvel32::IQorvel9* object = nullptr;
    ASSERT_EQ(CoCreateInstance(qorvel32::CLSID_Qorvel9, nullptr, CLSCTX_ALL, qorvel32::IID_IQorvel9,
                               reinterpret_cast<void**>(&object)),
              S_OK);
    // The module counts live objects: it refuses to unload while one exists and allows it once the
    // last is released.
    EXPECT_EQ(module.canUnloadNow(), S_FALSE) << "an object is alive";
    // Set to a non-null value so that the following check proves a failed QueryInterface clears
    // its out pointer.
    void* other = reinterpret_cast<void*>(1);
    EXPECT_EQ(object->QueryInterface(qorvel10::IID_IQorvel10x, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    object->Release();
    EXPECT_EQ(module.canUnloadNow(), S_OK);

    ASSERT_EQ(module.unregisterServer(), S_OK);
    hive = platform::registry::Hive::Load(registry / "machine.reg").value();
    EXPECT_FALSE(hive.KeyExists(classKey));
    // Removal deletes only this class's keys; the shared CLSID key stays for other classes.
    EXPECT_TRUE(hive.KeyExists("CLSID")) << "the classes' key is kept";
    EXPECT_FALSE(hive.KeyExists("Qorvel32.Qorvel9"));
    EXPECT_FALSE(hive.KeyExists("Qorvel32.Qorvel9.1"));
    EXPECT_FALSE(hive.KeyExists("TypeLib\\" + ToString(qorvel32::LIBID_QORVEL32Lib)));
    // Once unregistered, creation fails as for an unknown class.
    EXPECT_EQ(CoCreateInstance(qorvel32::CLSID_Qorvel9, nullptr, CLSCTX_ALL, qorvel32::IID_IQorvel9,
                               reinterpret_cast<void**>(&object)),
              REGDB_E_CLASSNOTREG);
}

TEST_F(Qorvel32Activation, AMachineRegistrationThatCannotBeWrittenFailsAndWritesNothingElse) {
    // The machine's lock is a folder, so that it cannot be taken even when the test runs as root.
    std::filesystem::create_directory(registry / "machine.reg.lock");
    ModuleEntries module = LoadModule();
    // The failed machine write is reported as SELFREG_E_CLASS.
    EXPECT_EQ(module.registerServer(), SELFREG_E_CLASS);
    // There is no fallback to the user's registrations, and no partial machine hive is left
    // behind.
    EXPECT_FALSE(std::filesystem::exists(registry / "user.reg"));
    EXPECT_FALSE(std::filesystem::exists(registry / "machine.reg"));
    CLSID clsid{};
    // With nothing written, the ProgID does not resolve.
    EXPECT_NE(CLSIDFromProgID(qorvel32::kQorvel9ProgId, &clsid), S_OK);
}

}  // namespace
