#pragma once
// The module's one creatable class: the way into the module for a host.
#include "Qorvel32/IQorvel9.h"

namespace qorvel32 {

class CQorvel9 : public IQorvel9 {
public:
    using Interface = IQorvel9;
    static constexpr platform::com::IID InterfaceId = IID_IQorvel9;

    HRESULT Start(unsigned char* cmdline, int* errCode) override;
    HRESULT Start2(unsigned char* cmdline, unsigned char** aedInfo, int* errCode) override;
    HRESULT Start3(unsigned char* cmdline, unsigned char** aedInfo, int isfactory, int* errCode) override;

protected:
    CQorvel9() = default;
    ~CQorvel9() = default;
};

}  // namespace qorvel32
