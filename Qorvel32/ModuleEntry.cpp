// The library's entry points: the only symbols the module exports.
#include "Qorvel32/CQorvel32App.h"
#include "Qorvel32/CQorvel9.h"
#include "Qorvel32/RegistrationScript.h"
#include "common/module/ComServer.h"

#define QORVEL_EXPORT extern "C" __attribute__((visibility("default")))

namespace qorvel32 {
namespace {

const qorvel::module::ServerRegistration& Registration() {
    static const qorvel::module::ServerRegistration registration{
        kRegistrationScript, CLSID_Qorvel9, LIBID_QORVEL32Lib, "Qorvel32 1.0 Type Library",
        {{IID_IQorvel9, "IQorvel9"}}};
    return registration;
}

// Library load and unload: the application object's start (which reads the settings file) and
// end. The start may run before other files' dynamic initialisation: what it reads is constinit.
struct ModuleLifetime {
    ModuleLifetime() { theApp.InitInstance(); }
    ~ModuleLifetime() { theApp.ExitInstance(); }
} lifetime;

}  // namespace
}  // namespace qorvel32

using namespace qorvel32;
using platform::com::CLSID;
using platform::com::HRESULT;
using platform::com::IID;

QORVEL_EXPORT HRESULT DllCanUnloadNow() { return qorvel::module::CanUnloadNow(Module()); }

QORVEL_EXPORT HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid, void** object) {
    return qorvel::module::GetClassObject<CQorvel9>(Module(), CLSID_Qorvel9, clsid, iid, object);
}

// Registers for every user of the machine: the class, its ProgIDs and the type library. When
// the machine's registrations cannot be written this fails; nothing goes to the user's instead.
QORVEL_EXPORT HRESULT DllRegisterServer() {
    return qorvel::module::RegisterServer(Registration(), platform::registry::Scope::Machine);
}

QORVEL_EXPORT HRESULT DllUnregisterServer() { return qorvel::module::UnregisterServer(Registration()); }
