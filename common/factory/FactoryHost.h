#pragma once
// What the factory dialogs (battery settings, MBat and test-fixture console) need of their
// module besides the exchange: the module's tables and the console's module-wide state.
#include "common/exchange/ExchangeHost.h"

#include <array>
#include <cstdint>
#include <vector>

namespace qorvel::factory {

struct BatterySettingTable;
struct TestConsoleTable;

// State of the console that outlives its dialog: the one buffer every test command is built in
// and its reply read into, and the argument index chosen last for each fixture command.
struct TestConsoleState {
    std::array<std::uint8_t, 512> testBlock{};
    std::vector<int> lastArgument;
};

class FactoryHost : public virtual exchange::ExchangeHost {
public:
    virtual const BatterySettingTable& BatteryTable() const = 0;
    virtual const TestConsoleTable& ConsoleTable() const = 0;
    virtual TestConsoleState& ConsoleState() = 0;
};

}  // namespace qorvel::factory
