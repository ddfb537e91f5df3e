#pragma once
// The interface of the Qorvel32 module as hosts see it (the module's type library): the slots
// follow the three IUnknown methods in this order. There is no version query.
#include "platform/com/Unknown.h"

namespace qorvel32 {

using platform::com::HRESULT;

inline constexpr platform::com::CLSID CLSID_Qorvel9{
    0x9CDFEF30, 0xD4A0, 0x4F64, {0x9C, 0x27, 0x4E, 0x6F, 0xDB, 0x23, 0xA6, 0x0C}};
inline constexpr platform::com::IID IID_IQorvel9{
    0xBCA69E6C, 0x01B3, 0x4950, {0xA3, 0x94, 0x74, 0xB0, 0xDB, 0x0A, 0x4A, 0xF7}};
inline constexpr platform::com::GUID LIBID_QORVEL32Lib{
    0x212D5E31, 0x371B, 0x4369, {0x8E, 0x6B, 0x16, 0xE4, 0xD6, 0x09, 0xB3, 0xDF}};

inline constexpr const char* kQorvel9ProgId = "Qorvel32.Qorvel9";

struct IQorvel9 : platform::com::IUnknown {
    // Runs the command line (or the main dialog) and returns the run result.
    virtual HRESULT Start(unsigned char* cmdline, int* errCode) = 0;  // slot 3
    // As Start; copies the 60-byte identity block to the buffer whose address is aedInfo.
    virtual HRESULT Start2(unsigned char* cmdline, unsigned char** aedInfo, int* errCode) = 0;  // slot 4
    // As Start2, in factory mode when isfactory is 1.
    virtual HRESULT Start3(unsigned char* cmdline, unsigned char** aedInfo, int isfactory,
                           int* errCode) = 0;  // slot 5

protected:
    ~IQorvel9() = default;
};

}  // namespace qorvel32
