#include "Qorvel32/data/DeviceType.h"

#include "Qorvel32/data/Firmware.h"

namespace qorvel32 {

namespace {
// The ranges do not overlap, so only the two code-version splits depend on the order.
constinit const qorvel::parameters::ModelTypeRow kTypeRows[] = {
    {6200, 6299, 1, {"RT"}, 2},
    {6400, 6499, 4},
    {34200, 34299, 6, kLateD4, 7},
    {34300, 34349, 8}, {34350, 34399, 9}, {34400, 34499, 10}, {34100, 34125, 3},
    {6690, 6694, 11},  {6695, 6699, 12},  {88200, 88229, 5},
};
}  // namespace

constinit const qorvel::parameters::DeviceTypeTable kDeviceTypes{kTypeRows, kFactoryFallbackType};

}  // namespace qorvel32
