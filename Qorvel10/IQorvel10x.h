#pragma once
// The interface of the Qorvel10 module as hosts see it (the module's type library):
// the slots follow the three IUnknown methods in this order.
#include "platform/com/Unknown.h"

namespace qorvel10 {

using platform::com::HRESULT;

inline constexpr platform::com::CLSID CLSID_Qorvel10x{
    0xC7F8B605, 0x5872, 0x4322, {0x97, 0xD2, 0x33, 0x24, 0x2A, 0xBA, 0xC3, 0xBB}};
inline constexpr platform::com::IID IID_IQorvel10x{
    0x4B339115, 0x551F, 0x445F, {0xAC, 0x2E, 0xBF, 0x1C, 0xC3, 0x1D, 0xAD, 0x9D}};
inline constexpr platform::com::GUID LIBID_QORVEL10Lib{
    0x24F4D7F3, 0xE11E, 0x451E, {0xB9, 0x63, 0x7C, 0x99, 0x29, 0x4D, 0xB1, 0x69}};

inline constexpr const char* kQorvel10ProgId = "Qorvel10.Qorvel10x";

struct IQorvel10x : platform::com::IUnknown {
    // Runs the command line (or the main dialog) and returns the run result.
    virtual HRESULT Start(unsigned char* cmdline, int* errCode) = 0;  // slot 3
    // As Start; copies the 60-byte identity block to the buffer whose address is aedInfo.
    virtual HRESULT Start2(unsigned char* cmdline, unsigned char** aedInfo, int* errCode) = 0;  // slot 4
    // As Start2, in factory mode when isfactory is 1.
    virtual HRESULT Start3(unsigned char* cmdline, unsigned char** aedInfo, int isfactory,
                           int* errCode) = 0;                              // slot 5
    virtual HRESULT GetComVersion(int* major, int* minor) = 0;             // slot 6

protected:
    ~IQorvel10x() = default;
};

}  // namespace qorvel10
