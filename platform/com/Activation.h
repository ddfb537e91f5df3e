#pragma once
// In-process activation: a class is found by its CLSID (or ProgID) in the class registrations,
// its server library is loaded and asked for the class factory. Classes registered as running
// objects by this process are found first.
#include "platform/com/Unknown.h"

#include <cstdint>
#include <string_view>

namespace platform::com {

HRESULT CoInitialize();
void CoUninitialize();

// HKCR\<progid>\CLSID.
HRESULT CLSIDFromProgID(std::string_view progid, CLSID* clsid);

HRESULT CoGetClassObject(const CLSID& clsid, unsigned context, const IID& iid, void** object);
HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, unsigned context, const IID& iid,
                         void** object);

// Makes a class object of this process available to activation until it is revoked.
HRESULT CoRegisterClassObject(const CLSID& clsid, IUnknown* classObject, std::uint32_t* cookie);
HRESULT CoRevokeClassObject(std::uint32_t cookie);

}  // namespace platform::com
