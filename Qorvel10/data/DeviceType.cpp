#include "Qorvel10/data/DeviceType.h"

namespace qorvel10 {

namespace {
// First matching row wins; "RT" at the start of the code version makes the 6200 range type 2.
constinit const qorvel::parameters::ModelTypeRow kTypeRows[] = {
    {6200, 6299, 1, {"RT"}, 2},
    {6400, 6499, 4},   {34200, 34299, 6}, {34300, 34349, 7}, {34350, 34399, 8},
    {34400, 34499, 9}, {34100, 34125, 3}, {6690, 6694, 10},  {6695, 6699, 11},
    {6685, 6689, 12},  {88200, 88229, 5}, {88231, 88231, 13}, {85200, 85200, 14},
    {87300, 87399, 15},
};
}  // namespace

constinit const qorvel::parameters::DeviceTypeTable kDeviceTypes{kTypeRows};

}  // namespace qorvel10
