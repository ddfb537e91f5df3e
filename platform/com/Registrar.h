#pragma once
// Applies a module's registration script to the class registrations of one scope.
// The script names keys below the classes root in nested braces:
//   HKCR { Name.1 = s 'Text' { CLSID = s '%CLSID%' }
//          NoRemove CLSID { ForceRemove {GUID} = s 'Text' { InprocServer32 = s '%MODULE%'
//                           { val ThreadingModel = s 'Apartment' } } } }
// Modifiers: NoRemove (kept on removal), ForceRemove (removed whole before registering),
// Delete (removed when registering). "val" names a value of the enclosing key.
#include "platform/com/HResult.h"
#include "platform/com/Registry.h"

#include <map>
#include <string>
#include <string_view>

namespace platform::com {

// %NAME% in the script is replaced by replacements["NAME"]; "%%" stands for "%".
// E_INVALIDARG for a script that does not parse, E_ACCESSDENIED when the scope's registrations
// cannot be edited (error, when given, tells why).
HRESULT ApplyRegistrationScript(std::string_view script,
                                const std::map<std::string, std::string>& replacements,
                                bool registering, registry::Scope scope, std::error_code* error = nullptr);

}  // namespace platform::com
