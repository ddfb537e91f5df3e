#pragma once
// Glue that turns a class implementing one interface into a reference-counted component,
// and the class factory that makes it. T must declare:
//   using Interface = <its interface>;      static constexpr IID InterfaceId = ...;
#include "platform/com/ComModule.h"
#include "platform/com/Unknown.h"

#include <new>

namespace platform::com {

template <class T>
class ComObject final : public T {
public:
    template <class... Args>
    explicit ComObject(ComModule& module, Args&&... args)
        : T(static_cast<Args&&>(args)...), module_(module) {
        module_.ObjectCreated();
    }

    HRESULT QueryInterface(const IID& iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == T::InterfaceId) {
            *object = static_cast<typename T::Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Apartment-threaded: every call arrives on one thread, so plain counting is enough.
    std::uint32_t AddRef() override { return ++refs_; }
    std::uint32_t Release() override {
        std::uint32_t left = --refs_;
        if (left == 0) delete this;  // the component owns itself once handed out
        return left;
    }

    // A new object with one reference held by the caller through interface iid.
    static HRESULT Create(ComModule& module, const IID& iid, void** object) {
        if (!object) return E_POINTER;
        *object = nullptr;
        auto* created = new (std::nothrow) ComObject(module);
        if (!created) return E_OUTOFMEMORY;
        created->AddRef();
        HRESULT hr = created->QueryInterface(iid, object);
        created->Release();
        return hr;
    }

private:
    ~ComObject() { module_.ObjectDestroyed(); }

    ComModule& module_;
    std::uint32_t refs_ = 0;
};

// The class factory of T; one static instance per module, never deleted.
template <class T>
class ClassFactory final : public IClassFactory {
public:
    explicit ClassFactory(ComModule& module) : module_(module) {}

    HRESULT QueryInterface(const IID& iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *object = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    std::uint32_t AddRef() override { return 2; }
    std::uint32_t Release() override { return 1; }

    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override {
        if (object) *object = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        return ComObject<T>::Create(module_, iid, object);
    }
    HRESULT LockServer(int lock) override {
        if (lock) module_.ObjectCreated();
        else module_.ObjectDestroyed();
        return S_OK;
    }

private:
    ComModule& module_;
};

}  // namespace platform::com
