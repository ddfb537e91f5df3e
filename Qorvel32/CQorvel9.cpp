/*
 * Each of the three COM start methods passes its arguments to the shared RunStartMethod, along
 * with the module's application object and COM module. The StartMethod value tells RunStartMethod
 * which entry was called, so the three differ only in the info buffer and factory flag they pass.
 */
#include "Qorvel32/CQorvel9.h"

#include "Qorvel32/CQorvel32App.h"
#include "common/module/StartCall.h"

namespace qorvel32 {

using qorvel::module::RunStartMethod;
using qorvel::module::StartMethod;

HRESULT CQorvel9::Start(unsigned char* cmdline, int* errCode) {
    // Start has no info buffer, so it passes null and a factory flag of 0.
    return RunStartMethod(theApp, Module(), StartMethod::Start, cmdline, nullptr, 0, errCode);
}

HRESULT CQorvel9::Start2(unsigned char* cmdline, unsigned char** aedInfo, int* errCode) {
    // The caller passes the address of its 60-byte buffer itself.
    return RunStartMethod(theApp, Module(), StartMethod::Start2, cmdline, reinterpret_cast<unsigned char*>(aedInfo),
                          0, errCode);
}

HRESULT CQorvel9::Start3(unsigned char* cmdline, unsigned char** aedInfo, int isfactory, int* errCode) {
    return RunStartMethod(theApp, Module(), StartMethod::Start3, cmdline, reinterpret_cast<unsigned char*>(aedInfo),
                          isfactory, errCode);
}

}  // namespace qorvel32
