/*
 * Builds, on the first call only, the module's version messages from its name and the string texts
 * 9525, 9526 and 9527, then returns that same object.
 */
#include "Qorvel10/ModuleStrings.h"
#include "common/version/VersionInfo.h"

namespace qorvel {

const VersionMessages& ThisBinaryVersionMessages() {
    static const VersionMessages messages{
        "Qorvel10",
        qorvel10::ModuleStrings().Load(9525),
        qorvel10::ModuleStrings().Load(9526),
        qorvel10::ModuleStrings().Load(9527),
    };
    return messages;
}

}  // namespace qorvel
