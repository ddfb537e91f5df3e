// The library's entry points: the only symbols the module exports.
#include "Qorvel10/CQorvel10App.h"
#include "Qorvel10/CQorvel10x.h"
#include "Qorvel10/RegistrationScript.h"
#include "platform/com/ComObject.h"
#include "platform/com/Registrar.h"
#include "platform/com/TypeLib.h"
#include "platform/version/VersionBlock.h"

#include <filesystem>

#define QORVEL_EXPORT extern "C" __attribute__((visibility("default")))

namespace qorvel10 {
namespace {

using namespace platform::com;

std::string ThisModulePath() {
    auto path = platform::version::ModuleFileName(reinterpret_cast<const void*>(&ThisModulePath));
    std::error_code ec;
    auto absolute = std::filesystem::absolute(path, ec);
    return (ec ? path : absolute).string();
}

TypeLibInfo TypeLibrary() {
    return {LIBID_QORVEL10Lib, 1, 0, "Qorvel10 1.0 Type Library", ThisModulePath(),
            {{IID_IQorvel10x, "IQorvel10x"}}};
}

// Applies the registration script for registering or removing, with the module's path.
HRESULT UpdateRegistry(bool registering, platform::registry::Scope scope) {
    return ApplyRegistrationScript(kRegistrationScript,
                                   {{"MODULE", ThisModulePath()},
                                    {"CLSID", ToString(CLSID_Qorvel10x)},
                                    {"LIBID", ToString(LIBID_QORVEL10Lib)}},
                                   registering, scope);
}

// Library load and unload: the application object's start and end.
struct ModuleLifetime {
    ModuleLifetime() { theApp.InitInstance(); }
    ~ModuleLifetime() { theApp.ExitInstance(); }
} lifetime;

}  // namespace
}  // namespace qorvel10

using namespace qorvel10;

QORVEL_EXPORT HRESULT DllCanUnloadNow() {
    return Module().CanUnload() ? S_OK : S_FALSE;
}

QORVEL_EXPORT HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (clsid != CLSID_Qorvel10x) return CLASS_E_CLASSNOTAVAILABLE;
    static ClassFactory<CQorvel10x> factory(Module());
    return factory.QueryInterface(iid, object);
}

// Registers for the current user: the class, its ProgIDs and the type library.
QORVEL_EXPORT HRESULT DllRegisterServer() {
    HRESULT hr = UpdateRegistry(true, platform::registry::Scope::User);
    if (FAILED(hr)) return SELFREG_E_CLASS;
    return RegisterTypeLib(TypeLibrary(), platform::registry::Scope::User);
}

// Removes the registration wherever the classes root holds it; a scope that holds nothing of
// it is not written, so a user's removal succeeds beside a machine file only root may change.
QORVEL_EXPORT HRESULT DllUnregisterServer() {
    HRESULT result = S_OK;
    for (auto scope : {platform::registry::Scope::User, platform::registry::Scope::Machine}) {
        if (FAILED(UpdateRegistry(false, scope)) || FAILED(UnRegisterTypeLib(TypeLibrary(), scope)))
            result = SELFREG_E_CLASS;
    }
    return result;
}

// Opens the device link of the module's document (the port is COM1 until something sets it).
QORVEL_EXPORT int EstablishComm(int resetBaud) { return theApp.DeviceLink().EstablishComm(resetBaud); }
