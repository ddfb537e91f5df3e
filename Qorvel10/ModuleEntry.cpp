// The library's entry points: the only symbols the module exports.
#include "Qorvel10/CQorvel10App.h"
#include "Qorvel10/CQorvel10x.h"
#include "Qorvel10/RegistrationScript.h"
#include "common/module/ComServer.h"
#include "common/module/ModuleCall.h"
#include "platform/ui/GuiApplication.h"

#define QORVEL_EXPORT extern "C" __attribute__((visibility("default")))

namespace qorvel10 {
namespace {

const qorvel::module::ServerRegistration& Registration() {
    static const qorvel::module::ServerRegistration registration{
        kRegistrationScript, CLSID_Qorvel10x, LIBID_QORVEL10Lib, "Qorvel10 1.0 Type Library",
        {{IID_IQorvel10x, "IQorvel10x"}}};
    return registration;
}

// Library load and unload: the application object's start and end.
struct ModuleLifetime {
    ModuleLifetime() { theApp.InitInstance(); }
    ~ModuleLifetime() { theApp.ExitInstance(); }
} lifetime;

}  // namespace
}  // namespace qorvel10

using namespace qorvel10;
using platform::com::CLSID;
using platform::com::HRESULT;
using platform::com::IID;

QORVEL_EXPORT HRESULT DllCanUnloadNow() { return qorvel::module::CanUnloadNow(Module()); }

QORVEL_EXPORT HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid, void** object) {
    return qorvel::module::GetClassObject<CQorvel10x>(Module(), CLSID_Qorvel10x, clsid, iid, object);
}

// Registers for the current user: the class, its ProgIDs and the type library.
QORVEL_EXPORT HRESULT DllRegisterServer() {
    return qorvel::module::RegisterServer(Registration(), platform::registry::Scope::User);
}

QORVEL_EXPORT HRESULT DllUnregisterServer() { return qorvel::module::UnregisterServer(Registration()); }

// Opens the device link of the module's document (the port is COM1 until something sets it).
// What it showed meanwhile, and a GUI application made for that, are gone when it returns.
QORVEL_EXPORT int EstablishComm(int resetBaud) {
    // Opening the port again would close the one an exchange of this module is using.
    if (theApp.BusyWithExchange()) return 0;
    platform::ui::GuiApplicationScope gui;
    const qorvel::module::ModuleCall call(theApp);
    return theApp.DeviceLink().EstablishComm(resetBaud);
}
