/*
 * Registers and unregisters the module's class and type library, and reports whether the module
 * may be unloaded. Registration fills the module's script with this binary's path and the class
 * and library identifiers, applies it in one registry scope, and then registers the type library
 * there. Removal repeats both steps in the user scope and then the machine scope. Failures go to
 * standard error with the registry file and the reason.
 */
#include "common/module/ComServer.h"

#include "platform/com/Registrar.h"
#include "platform/version/VersionBlock.h"

#include <cstdio>
#include <filesystem>
#include <map>

namespace qorvel::module {

using namespace platform::com;

namespace {

TypeLibInfo TypeLibrary(const ServerRegistration& r) {
    // Describes the type library as version 1.0, located in this binary, with the module's
    // interfaces.
    return {r.libid, 1, 0, r.typeLibDescription, ThisBinaryPath(), r.interfaces};
}

HRESULT UpdateRegistry(const ServerRegistration& r, bool registering, platform::registry::Scope scope,
                       std::error_code* error) {
    // The three names in this table are the placeholders the script uses. With registering false,
    // the same script drives removal.
    return ApplyRegistrationScript(r.script,
                                   {{"MODULE", ThisBinaryPath()},
                                    {"CLSID", ToString(r.clsid)},
                                    {"LIBID", ToString(r.libid)}},
                                   registering, scope, error);
}

// The caller (the registration command) shows only the status code: the file and the reason
// go to standard error.
void ReportRegistryFailure(platform::registry::Scope scope, const std::error_code& error) {
    const auto file = platform::registry::RegistryFile(scope);
    std::fprintf(stderr, "%s: cannot change the class registrations%s\n", ThisBinaryPath().c_str(),
                 platform::registry::FailureDescription(file, error).c_str());
}

}  // namespace

std::string ThisBinaryPath() {
    // Passing the address of this function identifies the binary it was linked into, rather than
    // the host process's executable.
    auto path = platform::version::ModuleFileName(reinterpret_cast<const void*>(&ThisBinaryPath));
    std::error_code ec;
    auto absolute = std::filesystem::absolute(path, ec);
    // When the path cannot be made absolute, the path as reported is returned unchanged.
    return (ec ? path : absolute).string();
}

HRESULT CanUnloadNow(const ComModule& module) { return module.CanUnload() ? S_OK : S_FALSE; }

HRESULT RegisterServer(const ServerRegistration& registration, platform::registry::Scope scope) {
    std::error_code error;
    if (FAILED(UpdateRegistry(registration, true, scope, &error))) {
        ReportRegistryFailure(scope, error);
        // A script failure stops before the type library is touched, and it is reported as
        // SELFREG_E_CLASS whatever code the script step gave.
        return SELFREG_E_CLASS;
    }
    const HRESULT result = RegisterTypeLib(TypeLibrary(registration), scope, &error);
    // The type library's own failure code is returned as it came.
    if (FAILED(result)) ReportRegistryFailure(scope, error);
    return result;
}

HRESULT UnregisterServer(const ServerRegistration& registration) {
    HRESULT result = S_OK;
    // Both scopes are tried even when the first fails, and a failure in either makes the result
    // SELFREG_E_CLASS. Because of the short-circuit, the type library is not removed in a scope
    // whose script step failed.
    for (auto scope : {platform::registry::Scope::User, platform::registry::Scope::Machine}) {
        std::error_code error;
        if (FAILED(UpdateRegistry(registration, false, scope, &error)) ||
            FAILED(UnRegisterTypeLib(TypeLibrary(registration), scope, &error))) {
            ReportRegistryFailure(scope, error);
            result = SELFREG_E_CLASS;
        }
    }
    return result;
}

}  // namespace qorvel::module
