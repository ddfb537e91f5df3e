#pragma once
// The launcher's automation class "Qorvel.Application": an object with nothing to call that
// keeps the program alive while a client holds it.
#include "platform/com/ComModule.h"
#include "platform/com/Unknown.h"

#include <cstdint>
#include <string>
#include <system_error>

namespace qorvel {

class CQorvelDlg;

inline constexpr platform::com::CLSID CLSID_QorvelApplication{
    0x3B6C9CA7, 0x0BD4, 0x42FB, {0xB5, 0xF9, 0x6B, 0x3D, 0xB6, 0x12, 0xA0, 0x6D}};
inline constexpr const char* kQorvelApplicationProgId = "Qorvel.Application";

class CQorvelDlgAutoProxy : public platform::com::IUnknown {
public:
    using Interface = platform::com::IUnknown;
    static constexpr platform::com::IID InterfaceId = platform::com::IID_IUnknown;

protected:
    CQorvelDlgAutoProxy();
    ~CQorvelDlgAutoProxy();
};

// The host object that proxies attach to while a launch runs.
void SetProxyHost(CQorvelDlg* host);
// The launcher's module object: proxies keep it locked.
platform::com::ComModule& LauncherModule();

// Registers the class factory as running (started for automation) until the returned cookie is
// revoked, or writes the class's registration for the current user (false, with error telling
// why, when the user's registrations cannot be read or replaced; they are then left as they are).
std::uint32_t RegisterAutomationClassObject();
void RevokeAutomationClassObject(std::uint32_t cookie);
bool UpdateAutomationRegistration(const std::string& programPath, std::error_code& error);

}  // namespace qorvel
