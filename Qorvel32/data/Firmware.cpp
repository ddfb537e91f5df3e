/*
 * The D4 test applies the shared threshold check to kLateD4, while both H6 tests read the optional
 * H6 number and compare it strictly, to 12 or 23.
 */
#include "Qorvel32/data/Firmware.h"

#include "common/parameters/DecimalText.h"

namespace qorvel32 {

using qorvel::parameters::FirmwareNumber;

bool IsLateD4(std::string_view codeVersion) { return qorvel::parameters::Passes(kLateD4, codeVersion); }

bool IsEarlyH6(std::string_view codeVersion) {
    const auto number = FirmwareNumber(codeVersion, "H6");
    return number && *number < 12;
}

bool IsH6Below23(std::string_view codeVersion) {
    // A number from 12 to 22 passes here but fails IsEarlyH6.
    const auto number = FirmwareNumber(codeVersion, "H6");
    return number && *number < 23;
}

}  // namespace qorvel32
