#pragma once
// Registration of a module's type library: the library's identifier, version, description and
// file, and the interfaces it describes.
#include "platform/com/Guid.h"
#include "platform/com/HResult.h"
#include "platform/com/Registry.h"

#include <string>
#include <utility>
#include <vector>

namespace platform::com {

struct TypeLibInfo {
    GUID libid;
    int major = 1;
    int minor = 0;
    std::string description;  // "Qorvel10 1.0 Type Library"
    std::string file;         // the module that carries it
    std::vector<std::pair<IID, std::string>> interfaces;
};

// SELFREG_E_TYPELIB when the scope's registrations cannot be edited; error (when given) tells why.
HRESULT RegisterTypeLib(const TypeLibInfo& info, registry::Scope scope, std::error_code* error = nullptr);
HRESULT UnRegisterTypeLib(const TypeLibInfo& info, registry::Scope scope, std::error_code* error = nullptr);

}  // namespace platform::com
