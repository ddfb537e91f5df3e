/*
 * Implements in-process class activation on top of a registry lookup and dynamic loading. Class
 * objects registered by this process are kept in a map keyed by cookie and are searched first.
 * Otherwise the class's InprocServer32 path is read, the library is loaded once and cached, and
 * its DllGetClassObject supplies the object. CoCreateInstance builds on CoGetClassObject: it asks
 * the factory for one instance and then releases the factory.
 */
#include "platform/com/Activation.h"

#include "platform/com/Registry.h"

#include <dlfcn.h>
#include <map>
#include <string>

namespace platform::com {
namespace {

struct RunningClass {
    CLSID clsid;
    IUnknown* object;
};

std::map<std::uint32_t, RunningClass>& RunningClasses() {
    // As a function-local static, the map is constructed on first use, whatever the order of
    // static initialisation.
    static std::map<std::uint32_t, RunningClass> classes;
    return classes;
}

// Server libraries stay loaded for the life of the process: unloading a library whose
// toolkit state may still be referenced is not worth the memory it would give back.
void* LoadServer(const std::string& path) {
    static std::map<std::string, void*> loaded;
    if (auto it = loaded.find(path); it != loaded.end()) return it->second;
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle) loaded.emplace(path, handle);
    return handle;
}

}  // namespace

HRESULT CoInitialize() { return S_OK; }
void CoUninitialize() {}

HRESULT CLSIDFromProgID(std::string_view progid, CLSID* clsid) {
    if (!clsid) return E_INVALIDARG;
    std::error_code error;
    auto text = registry::QueryClassesRoot(std::string(progid) + "\\CLSID", "", &error);
    // A failed registry read and a missing value are told apart: the first gives
    // REGDB_E_READREGDB, the second CO_E_CLASSSTRING, as does an unparsable GUID.
    if (error) return REGDB_E_READREGDB;
    if (!text) return CO_E_CLASSSTRING;
    auto parsed = ParseGuid(*text);
    if (!parsed) return CO_E_CLASSSTRING;
    *clsid = *parsed;
    return S_OK;
}

HRESULT CoGetClassObject(const CLSID& clsid, unsigned context, const IID& iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    // Running objects match by CLSID alone, whatever context was asked for.
    for (const auto& [cookie, running] : RunningClasses())
        if (running.clsid == clsid) return running.object->QueryInterface(iid, object);
    // Only in-process contexts go on to the registry; any other request that found no running
    // class fails here.
    if (!(context & (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER))) return REGDB_E_CLASSNOTREG;
    std::error_code error;
    auto path = registry::QueryClassesRoot("CLSID\\" + ToString(clsid) + "\\InprocServer32", "", &error);
    if (error) return REGDB_E_READREGDB;
    if (!path || path->empty()) return REGDB_E_CLASSNOTREG;
    void* library = LoadServer(*path);
    if (!library) return CO_E_DLLNOTFOUND;
    auto entry = reinterpret_cast<DllGetClassObjectFn>(::dlsym(library, "DllGetClassObject"));
    if (!entry) return CO_E_ERRORINDLL;
    return entry(clsid, iid, object);
}

HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, unsigned context, const IID& iid,
                         void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    IClassFactory* factory = nullptr;
    HRESULT hr = CoGetClassObject(clsid, context, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr)) return hr;
    hr = factory->CreateInstance(outer, iid, object);
    // The factory is released whether or not CreateInstance succeeded.
    factory->Release();
    return hr;
}

HRESULT CoRegisterClassObject(const CLSID& clsid, IUnknown* classObject, std::uint32_t* cookie) {
    if (!classObject || !cookie) return E_INVALIDARG;
    static std::uint32_t next = 1;
    // The map holds its own reference until CoRevokeClassObject releases it; cookies start at 1
    // and only grow.
    classObject->AddRef();
    *cookie = next++;
    RunningClasses().emplace(*cookie, RunningClass{clsid, classObject});
    return S_OK;
}

HRESULT CoRevokeClassObject(std::uint32_t cookie) {
    auto it = RunningClasses().find(cookie);
    if (it == RunningClasses().end()) return E_INVALIDARG;
    it->second.object->Release();
    RunningClasses().erase(it);
    return S_OK;
}

}  // namespace platform::com
