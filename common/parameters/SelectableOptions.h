#pragma once
// The rows of the "Selectable Options" list: every parameter the connected device supports,
// with the value about to be written, in the order the user confirms them. Each module builds
// its rows from a source (its ParameterTables name the function).
#include "common/parameters/OpParms.h"

#include <functional>
#include <string>
#include <vector>

namespace qorvel::parameters {

struct SelectableOption {
    unsigned nameId;
    std::string name;
    std::string value;

    friend bool operator==(const SelectableOption&, const SelectableOption&) = default;
};

struct SelectableOptionsSource {
    const OpParms& record;
    // Whether the connected device supports a capability code.
    std::function<bool(int code)> isSupported;
    bool factoryMode = false;
    // The device prompts to continue CPR every 30 seconds (option A).
    bool thirtySecondCprPrompts = false;
    // Device type of the document's own model; asked only for the shock energy protocol of
    // family 0, since it may have to reach the device to learn the model.
    std::function<int()> aedType;
};

}  // namespace qorvel::parameters
