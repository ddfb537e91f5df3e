#include "Qorvel10/ModuleStrings.h"

#include <span>

namespace qorvel10 {

const platform::StringTable& ModuleStrings() {
    static const platform::StringTable table{
        std::span(kAppStrings, kAppStringCount),
        std::span(kParameterStrings, kParameterStringCount),
    };
    return table;
}

}  // namespace qorvel10
