// qvregsvr: registers or removes an in-process server by calling its own registration entry.
//   qvregsvr [-u] [-s] <module.so>
#include "platform/com/Unknown.h"

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    bool unregister = false, silent = false;
    const char* module = nullptr;
    for (int i = 1; i < argc; ++i) {
        // Either the dash or the slash form is taken; any other argument names the module, and the
        // last one wins.
        if (std::strcmp(argv[i], "-u") == 0 || std::strcmp(argv[i], "/u") == 0) unregister = true;
        else if (std::strcmp(argv[i], "-s") == 0 || std::strcmp(argv[i], "/s") == 0) silent = true;
        else module = argv[i];
    }
    if (!module) {
        std::fprintf(stderr, "usage: qvregsvr [-u] [-s] <module>\n");
        return 2;
    }
    std::error_code ec;
    // An absolute path contains a slash, so dlopen loads that file instead of searching the
    // library directories for a bare name.
    std::string path = std::filesystem::absolute(module, ec).string();
    // RTLD_NOW resolves every symbol at load, so a missing dependency fails here instead of during
    // the entry's call.
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "qvregsvr: cannot load %s: %s\n", path.c_str(), ::dlerror());
        return 1;
    }
    const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    // Both entries take no arguments and return an HRESULT, so one function type serves for
    // either.
    auto fn = reinterpret_cast<platform::com::DllRegisterServerFn>(::dlsym(library, entry));
    if (!fn) {
        std::fprintf(stderr, "qvregsvr: %s has no %s\n", path.c_str(), entry);
        return 1;
    }
    platform::com::HRESULT hr = fn();
    // Exit codes: 2 for usage, 1 for a failed load, a missing entry or a failed entry, 0
    // otherwise.
    if (platform::com::FAILED(hr)) {
        std::fprintf(stderr, "qvregsvr: %s of %s failed (0x%08X)\n", entry, path.c_str(), static_cast<unsigned>(hr));
        return 1;
    }
    if (!silent) std::printf("%s in %s succeeded.\n", entry, path.c_str());
    return 0;
}
