/*
 * Flags automation commands reserved for factory mode by finding their number in a fixed list.
 */
#include "common/automation/FactoryGate.h"

#include <algorithm>

namespace qorvel::automation {

namespace {
constexpr int kFactoryOnlyCommands[] = {4, 5, 6, 9, 10, 11, 16, 18, 19, 30, 31, 34, 35};
}  // namespace

bool FactoryOnly(const AutomationCommand& command) {
    // A None row is never gated, whatever its number.
    return command.action != Action::None && std::ranges::find(kFactoryOnlyCommands, command.number) !=
                                                  std::end(kFactoryOnlyCommands);
}

}  // namespace qorvel::automation
