#include "common/module/ComServer.h"

#include "platform/com/Registrar.h"
#include "platform/version/VersionBlock.h"

#include <filesystem>
#include <map>

namespace qorvel::module {

using namespace platform::com;

namespace {

TypeLibInfo TypeLibrary(const ServerRegistration& r) {
    return {r.libid, 1, 0, r.typeLibDescription, ThisBinaryPath(), r.interfaces};
}

HRESULT UpdateRegistry(const ServerRegistration& r, bool registering, platform::registry::Scope scope) {
    return ApplyRegistrationScript(r.script,
                                   {{"MODULE", ThisBinaryPath()},
                                    {"CLSID", ToString(r.clsid)},
                                    {"LIBID", ToString(r.libid)}},
                                   registering, scope);
}

}  // namespace

std::string ThisBinaryPath() {
    auto path = platform::version::ModuleFileName(reinterpret_cast<const void*>(&ThisBinaryPath));
    std::error_code ec;
    auto absolute = std::filesystem::absolute(path, ec);
    return (ec ? path : absolute).string();
}

HRESULT CanUnloadNow(const ComModule& module) { return module.CanUnload() ? S_OK : S_FALSE; }

HRESULT RegisterServer(const ServerRegistration& registration, platform::registry::Scope scope) {
    if (FAILED(UpdateRegistry(registration, true, scope))) return SELFREG_E_CLASS;
    return RegisterTypeLib(TypeLibrary(registration), scope);
}

HRESULT UnregisterServer(const ServerRegistration& registration) {
    HRESULT result = S_OK;
    for (auto scope : {platform::registry::Scope::User, platform::registry::Scope::Machine}) {
        if (FAILED(UpdateRegistry(registration, false, scope)) ||
            FAILED(UnRegisterTypeLib(TypeLibrary(registration), scope)))
            result = SELFREG_E_CLASS;
    }
    return result;
}

}  // namespace qorvel::module
