#pragma once
// The base interfaces of components: reference counting, interface queries, class factories.
// Interfaces are abstract classes whose virtual functions form the vtable in declaration order;
// they have no virtual destructor, so that the slots are exactly the declared methods.
#include "platform/com/Guid.h"
#include "platform/com/HResult.h"

#include <cstdint>

namespace platform::com {

struct IUnknown {
    virtual HRESULT QueryInterface(const IID& iid, void** object) = 0;  // slot 0
    virtual std::uint32_t AddRef() = 0;                                  // slot 1
    virtual std::uint32_t Release() = 0;                                 // slot 2

protected:
    ~IUnknown() = default;
};

struct IClassFactory : IUnknown {
    virtual HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) = 0;  // slot 3
    virtual HRESULT LockServer(int lock) = 0;                                           // slot 4

protected:
    ~IClassFactory() = default;
};

inline constexpr IID IID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IClassFactory{0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// Class contexts of an activation request.
enum : unsigned {
    CLSCTX_INPROC_SERVER = 0x1,
    CLSCTX_INPROC_HANDLER = 0x2,
    CLSCTX_LOCAL_SERVER = 0x4,
    CLSCTX_REMOTE_SERVER = 0x10,
    CLSCTX_ALL = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER,
};

// The entry point every in-process server exports.
using DllGetClassObjectFn = HRESULT (*)(const CLSID& clsid, const IID& iid, void** object);
using DllCanUnloadNowFn = HRESULT (*)();
using DllRegisterServerFn = HRESULT (*)();

}  // namespace platform::com
