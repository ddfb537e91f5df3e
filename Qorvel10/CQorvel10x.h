#pragma once
// The module's one creatable class: the way into the module for a host.
#include "Qorvel10/IQorvel10x.h"

namespace qorvel10 {

class CQorvel10x : public IQorvel10x {
public:
    using Interface = IQorvel10x;
    static constexpr platform::com::IID InterfaceId = IID_IQorvel10x;

    HRESULT Start(unsigned char* cmdline, int* errCode) override;
    HRESULT Start2(unsigned char* cmdline, unsigned char** aedInfo, int* errCode) override;
    HRESULT Start3(unsigned char* cmdline, unsigned char** aedInfo, int isfactory, int* errCode) override;
    HRESULT GetComVersion(int* major, int* minor) override;

protected:
    CQorvel10x() = default;
    ~CQorvel10x() = default;
};

}  // namespace qorvel10
