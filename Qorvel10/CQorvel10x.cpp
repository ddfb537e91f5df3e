/*
 * Exposes the module's interface. The three start methods all pass through RunStartMethod with the
 * application and module objects, and differ only in which method, identity buffer and factory
 * flag they hand on. GetComVersion reports this binary's product version.
 */
#include "Qorvel10/CQorvel10x.h"

#include "Qorvel10/CQorvel10App.h"
#include "common/module/StartCall.h"
#include "common/version/VersionInfo.h"

namespace qorvel10 {

using qorvel::module::RunStartMethod;
using qorvel::module::StartMethod;

HRESULT CQorvel10x::Start(unsigned char* cmdline, int* errCode) {
    // Start has no identity buffer and never runs in factory mode.
    return RunStartMethod(theApp, Module(), StartMethod::Start, cmdline, nullptr, 0, errCode);
}

HRESULT CQorvel10x::Start2(unsigned char* cmdline, unsigned char** aedInfo, int* errCode) {
    // The caller passes the address of its 60-byte buffer itself.
    return RunStartMethod(theApp, Module(), StartMethod::Start2, cmdline, reinterpret_cast<unsigned char*>(aedInfo),
                          0, errCode);
}

HRESULT CQorvel10x::Start3(unsigned char* cmdline, unsigned char** aedInfo, int isfactory, int* errCode) {
    return RunStartMethod(theApp, Module(), StartMethod::Start3, cmdline, reinterpret_cast<unsigned char*>(aedInfo),
                          isfactory, errCode);
}

HRESULT CQorvel10x::GetComVersion(int* major, int* minor) {
    if (!major || !minor) return platform::com::E_POINTER;
    *major = 0;
    *minor = 0;
    // The outputs were zeroed first, so the caller gets 0, 0 if nothing is written.
    qorvel::GetProductVersionNumbers(major, minor);
    return platform::com::S_OK;
}

}  // namespace qorvel10
