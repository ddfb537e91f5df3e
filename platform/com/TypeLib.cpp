/*
 * Writes and removes a type library's registrations in one scope's file. Each function hands its
 * change to registry::Edit, which loads the hive, applies the change and saves it under the
 * scope's lock. A failed edit becomes SELFREG_E_TYPELIB.
 */
#include "platform/com/TypeLib.h"

#include <filesystem>

namespace platform::com {
namespace {

std::string VersionKey(const TypeLibInfo& info) {
    return "TypeLib\\" + ToString(info.libid) + "\\" + std::to_string(info.major) + "." + std::to_string(info.minor);
}

}  // namespace

HRESULT RegisterTypeLib(const TypeLibInfo& info, registry::Scope scope, std::error_code* error) {
    // Edit may apply this change to a copy first, so the change only edits the hive it is given.
    bool ok = registry::Edit(scope, [&](registry::Hive& hive) {
        std::string key = VersionKey(info);
        hive.SetValue(key, "", info.description);
        hive.SetValue(key + "\\0\\linux", "", info.file);
        hive.SetValue(key + "\\FLAGS", "", "0");
        hive.SetValue(key + "\\HELPDIR", "", std::filesystem::path(info.file).parent_path().string());
        std::string version = std::to_string(info.major) + "." + std::to_string(info.minor);
        for (const auto& [iid, name] : info.interfaces) {
            std::string ikey = "Interface\\" + ToString(iid);
            hive.SetValue(ikey, "", name);
            hive.SetValue(ikey + "\\TypeLib", "", ToString(info.libid));
            hive.SetValue(ikey + "\\TypeLib", "Version", version);
        }
    }, error);
    return ok ? S_OK : SELFREG_E_TYPELIB;
}

HRESULT UnRegisterTypeLib(const TypeLibInfo& info, registry::Scope scope, std::error_code* error) {
    bool ok = registry::Edit(scope, [&](registry::Hive& hive) {
        hive.DeleteKey(VersionKey(info));
        // The library's key goes once no version of it is left.
        std::string libKey = "TypeLib\\" + ToString(info.libid);
        if (!hive.HasSubKeys(libKey)) hive.DeleteKey(libKey);
        // Each interface's key goes with all keys below it, its TypeLib key among them.
        for (const auto& [iid, name] : info.interfaces) hive.DeleteKey("Interface\\" + ToString(iid));
    }, error);
    return ok ? S_OK : SELFREG_E_TYPELIB;
}

}  // namespace platform::com
