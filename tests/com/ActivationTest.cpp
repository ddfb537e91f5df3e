// The real Qorvel10 module, registered in a temporary registry and created as a host would.
#include "Qorvel10/IQorvel10x.h"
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

// The module's three exported entry points, found by name; registering and unregistering share one
// function type.
struct ModuleEntries {
    DllRegisterServerFn registerServer;
    DllRegisterServerFn unregisterServer;
    DllCanUnloadNowFn canUnloadNow;
};

// Every symbol is bound when the library opens (RTLD_NOW) and kept out of the global namespace
// (RTLD_LOCAL). The handle is not kept and no dlclose is called, so the module stays loaded for
// the rest of the process. The callers assert that all three pointers are set before calling them.
ModuleEntries LoadModule() {
    void* library = ::dlopen(QORVEL10_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(library, nullptr) << ::dlerror();
    return {reinterpret_cast<DllRegisterServerFn>(::dlsym(library, "DllRegisterServer")),
            reinterpret_cast<DllRegisterServerFn>(::dlsym(library, "DllUnregisterServer")),
            reinterpret_cast<DllCanUnloadNowFn>(::dlsym(library, "DllCanUnloadNow"))};
}

// A foreign interface id that the module does not implement.
constexpr IID kForeign{0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};

// QORVEL_REGISTRY_DIR points the registry files at a fresh temporary folder, so registration
// writes dir/user.reg and leaves the real files alone.
TEST(Activation, RegisterCreateByProgIdAndClsidThenUnregister) {
    qvtest::TempDir dir;
    qvtest::ScopedEnv env("QORVEL_REGISTRY_DIR", dir.Path().string());
    ModuleEntries module = LoadModule();
    ASSERT_TRUE(module.registerServer && module.unregisterServer && module.canUnloadNow);

    CLSID clsid{};
    // The prog id must not resolve before registration, so the later lookups show what
    // registerServer added.
    EXPECT_NE(CLSIDFromProgID(qorvel10::kQorvel10ProgId, &clsid), S_OK) << "not registered yet";
    ASSERT_EQ(module.registerServer(), S_OK);

    // The hive is read straight from the file to check the keys and values registerServer wrote.
    auto hive = platform::registry::Hive::Load(dir / "user.reg").value();
    const std::string classKey = "CLSID\\" + ToString(qorvel10::CLSID_Qorvel10x);
    EXPECT_EQ(hive.GetValue(classKey + "\\InprocServer32", "ThreadingModel"), "Apartment");
    // CurVer leads from the version-independent prog id to the versioned one. The next lookups
    // check that both names give the same class id.
    EXPECT_EQ(hive.GetValue("Qorvel10.Qorvel10x\\CurVer", ""), "Qorvel10.Qorvel10x.1");
    EXPECT_EQ(hive.GetValue(classKey + "\\VersionIndependentProgID", ""), "Qorvel10.Qorvel10x");
    EXPECT_TRUE(hive.KeyExists("TypeLib\\" + ToString(qorvel10::LIBID_QORVEL10Lib) + "\\1.0"));

    ASSERT_EQ(CLSIDFromProgID("Qorvel10.Qorvel10x", &clsid), S_OK);
    EXPECT_EQ(clsid, qorvel10::CLSID_Qorvel10x);
    ASSERT_EQ(CLSIDFromProgID("Qorvel10.Qorvel10x.1", &clsid), S_OK);
    EXPECT_EQ(clsid, qorvel10::CLSID_Qorvel10x);

    qorvel10::IQorvel10x* object = nullptr;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, qorvel10::IID_IQorvel10x,
                               reinterpret_cast<void**>(&object)),
              S_OK);
    ASSERT_NE(object, nullptr);
    // canUnloadNow answers S_FALSE while any object is alive, and S_OK only after the last Release
    // below.
    EXPECT_EQ(module.canUnloadNow(), S_FALSE) << "an object is alive";

    int major = -1, minor = -1;
    EXPECT_EQ(object->GetComVersion(&major, &minor), S_OK);
    EXPECT_EQ(major, 10);
    EXPECT_EQ(minor, 5);

    // The out pointer starts non-null, so the check shows that E_NOINTERFACE also clears it.
    void* foreign = reinterpret_cast<void*>(1);
    EXPECT_EQ(object->QueryInterface(kForeign, &foreign), E_NOINTERFACE);
    EXPECT_EQ(foreign, nullptr);
    IUnknown* unknown = nullptr;
    // The IUnknown pointer holds a reference of its own, so both Releases are needed before the
    // module reports it can unload.
    EXPECT_EQ(object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    unknown->Release();
    object->Release();
    EXPECT_EQ(module.canUnloadNow(), S_OK);

    IUnknown* aggregated = nullptr;
    // Any non-null outer pointer asks for aggregation. The address of clsid serves only as that
    // non-null value, and the module refuses with CLASS_E_NOAGGREGATION.
    EXPECT_EQ(CoCreateInstance(clsid, reinterpret_cast<IUnknown*>(&clsid), CLSCTX_ALL, IID_IUnknown,
                               reinterpret_cast<void**>(&aggregated)),
              CLASS_E_NOAGGREGATION);

    ASSERT_EQ(module.unregisterServer(), S_OK);
    hive = platform::registry::Hive::Load(dir / "user.reg").value();
    EXPECT_FALSE(hive.KeyExists(classKey));
    EXPECT_FALSE(hive.KeyExists("Qorvel10.Qorvel10x"));
    EXPECT_FALSE(hive.KeyExists("TypeLib\\" + ToString(qorvel10::LIBID_QORVEL10Lib)));
    // Once unregistered, the class id no longer resolves, and creation fails with
    // REGDB_E_CLASSNOTREG and a null object.
    EXPECT_EQ(CoCreateInstance(qorvel10::CLSID_Qorvel10x, nullptr, CLSCTX_ALL, qorvel10::IID_IQorvel10x,
                               reinterpret_cast<void**>(&object)),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
}

TEST(Activation, AClassWhoseLibraryIsMissingIsNotCreated) {
    qvtest::TempDir dir;
    qvtest::ScopedEnv env("QORVEL_REGISTRY_DIR", dir.Path().string());
    // Only the server path is registered, and it names a file that does not exist, so creation
    // reports CO_E_DLLNOTFOUND.
    ASSERT_TRUE(platform::registry::Edit(platform::registry::Scope::User, [&](auto& h) {
        h.SetValue("CLSID\\" + ToString(qorvel10::CLSID_Qorvel10x) + "\\InprocServer32", "",
                   (dir / "gone.so").string());
    }));
    IUnknown* object = nullptr;
    EXPECT_EQ(CoCreateInstance(qorvel10::CLSID_Qorvel10x, nullptr, CLSCTX_ALL, IID_IUnknown,
                               reinterpret_cast<void**>(&object)),
              CO_E_DLLNOTFOUND);
}

// A user removes the registration while the machine's file, which only root may change, exists.
// The machine's lock is a folder here, so that it cannot be taken even when the test runs as root.
TEST(Activation, UnregisterByAUserSucceedsWhenTheMachineHoldsNothingOfTheModule) {
    // Each case gives what unregisterServer must return, depending on whether the machine's file
    // also holds this class.
    struct Case {
        const char* name;
        bool machineHoldsTheClass;
        HRESULT result;
    };
    const std::string classKey = "CLSID\\" + ToString(qorvel10::CLSID_Qorvel10x);
    for (const Case c : {Case{"machine holds nothing of it", false, S_OK},
                         Case{"machine holds the class", true, SELFREG_E_CLASS}}) {
        SCOPED_TRACE(c.name);
        qvtest::TempDir dir;
        qvtest::ScopedEnv env("QORVEL_REGISTRY_DIR", dir.Path().string());
        ModuleEntries module = LoadModule();
        ASSERT_EQ(module.registerServer(), S_OK);
        ASSERT_TRUE(platform::registry::Edit(platform::registry::Scope::Machine, [&](auto& h) {
            // An unrelated class keeps the machine's file non-empty in both cases.
            h.SetValue("CLSID\\{00000000-0000-0000-0000-0000000000AA}\\InprocServer32", "", "/opt/other.so");
            if (c.machineHoldsTheClass) h.SetValue(classKey + "\\InprocServer32", "", QORVEL10_MODULE_PATH);
        }));
        // Any lock left by the edit is replaced by a folder.
        std::filesystem::remove(dir / "machine.reg.lock");
        std::filesystem::create_directory(dir / "machine.reg.lock");
        // The machine's text is taken before unregistering and compared afterwards, to show that
        // its file was never rewritten.
        const std::string machine = dir.Read("machine.reg");

        // S_OK when the machine holds nothing of the module, SELFREG_E_CLASS when it holds the
        // class. The user's keys go in both cases.
        EXPECT_EQ(module.unregisterServer(), c.result);
        auto user = platform::registry::Hive::Load(dir / "user.reg").value();
        EXPECT_FALSE(user.KeyExists(classKey)) << "the user's registration is removed either way";
        EXPECT_FALSE(user.KeyExists("TypeLib\\" + ToString(qorvel10::LIBID_QORVEL10Lib)));
        EXPECT_EQ(dir.Read("machine.reg"), machine);
    }
}

}  // namespace
