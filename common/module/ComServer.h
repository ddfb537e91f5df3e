#pragma once
// The library entry points' work, the same in both modules: the class object of the module's
// one class, the unload test, and the registration of the class and its type library from the
// module's registration script.
#include "platform/com/ComModule.h"
#include "platform/com/ComObject.h"
#include "platform/com/Guid.h"
#include "platform/com/Registry.h"
#include "platform/com/TypeLib.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qorvel::module {

// What a module registers: its script (keys below the classes root, with %MODULE%, %CLSID%
// and %LIBID% in it), its class and its type library.
struct ServerRegistration {
    std::string_view script;
    platform::com::CLSID clsid;
    platform::com::GUID libid;
    std::string typeLibDescription;
    std::vector<std::pair<platform::com::IID, std::string>> interfaces;
};

// The absolute path of the binary this code was linked into.
std::string ThisBinaryPath();

// S_OK when neither an object, a server lock nor a call in progress keeps the module in use.
platform::com::HRESULT CanUnloadNow(const platform::com::ComModule& module);

// The class object of T when clsid names the module's class.
template <class T>
platform::com::HRESULT GetClassObject(platform::com::ComModule& module, const platform::com::CLSID& served,
                                      const platform::com::CLSID& clsid, const platform::com::IID& iid,
                                      void** object) {
    if (!object) return platform::com::E_POINTER;
    *object = nullptr;
    if (clsid != served) return platform::com::CLASS_E_CLASSNOTAVAILABLE;
    static platform::com::ClassFactory<T> factory(module);
    return factory.QueryInterface(iid, object);
}

// Registers the class and its type library in one scope; nothing is written elsewhere when
// that scope cannot be written (SELFREG_E_CLASS or SELFREG_E_TYPELIB, and the file and the
// reason on standard error).
platform::com::HRESULT RegisterServer(const ServerRegistration& registration, platform::registry::Scope scope);
// Removes the registration wherever the classes root holds it; a scope that holds nothing of
// it is not written, so a user's removal succeeds beside a machine file only root may change.
// A scope that cannot be changed is named on standard error with the reason.
platform::com::HRESULT UnregisterServer(const ServerRegistration& registration);

}  // namespace qorvel::module
