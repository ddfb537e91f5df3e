/*
 * Holds the one host that automation proxies attach to, and the module object they lock, so a
 * client holding a proxy keeps the program alive. SetProxyHost must be called before proxies are
 * made, or they will not attach. With the automation switch the class factory is registered under
 * CLSID_QorvelApplication until its cookie is revoked. Otherwise the ProgID and CLSID keys are
 * written for the current user.
 */
#include "Qorvel/AutoProxy.h"

#include "Qorvel/QorvelHost.h"
#include "platform/com/Activation.h"
#include "platform/com/ComObject.h"
#include "platform/com/Registry.h"

namespace qorvel {
namespace {
CQorvelDlg* g_host = nullptr;
}

void SetProxyHost(CQorvelDlg* host) { g_host = host; }

platform::com::ComModule& LauncherModule() {
    static platform::com::ComModule module;
    return module;
}

CQorvelDlgAutoProxy::CQorvelDlgAutoProxy() {
    LauncherModule().Lock();
    // While no host is set, the proxy still locks the module but attaches to nothing.
    if (g_host) g_host->m_pAutoProxy = this;
}

CQorvelDlgAutoProxy::~CQorvelDlgAutoProxy() {
    // Detaches only if the host still points here, since a later proxy may have taken its place.
    if (g_host && g_host->m_pAutoProxy == this) g_host->m_pAutoProxy = nullptr;
    LauncherModule().Unlock();
}

std::uint32_t RegisterAutomationClassObject() {
    // Static, so the factory outlives its registration.
    static platform::com::ClassFactory<CQorvelDlgAutoProxy> factory(LauncherModule());
    std::uint32_t cookie = 0;
    platform::com::CoRegisterClassObject(CLSID_QorvelApplication, &factory, &cookie);
    return cookie;
}

void RevokeAutomationClassObject(std::uint32_t cookie) {
    // A cookie of 0 is taken to mean that nothing was registered.
    if (cookie) platform::com::CoRevokeClassObject(cookie);
}

bool UpdateAutomationRegistration(const std::string& programPath, std::error_code& error) {
    using platform::registry::Hive;
    std::string clsid = platform::com::ToString(CLSID_QorvelApplication);
    return platform::registry::Edit(platform::registry::Scope::User, [&](Hive& hive) {
        hive.SetValue(kQorvelApplicationProgId, "", kQorvelApplicationProgId);
        hive.SetValue(std::string(kQorvelApplicationProgId) + "\\CLSID", "", clsid);
        hive.SetValue("CLSID\\" + clsid, "", kQorvelApplicationProgId);
        hive.SetValue("CLSID\\" + clsid + "\\ProgID", "", kQorvelApplicationProgId);
        hive.SetValue("CLSID\\" + clsid + "\\LocalServer32", "", programPath);
    }, &error);
}

}  // namespace qorvel
