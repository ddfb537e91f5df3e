#include "Qorvel10/data/DeviceType.h"

namespace qorvel10 {

namespace {
struct TypeRange {
    std::int32_t first;
    std::int32_t last;
    int type;
};

// First matching row wins. The 6200 range is decided apart because of its code-version test.
constexpr TypeRange kTypeRanges[] = {
    {6400, 6499, 4},   {34200, 34299, 6}, {34300, 34349, 7}, {34350, 34399, 8},
    {34400, 34499, 9}, {34100, 34125, 3}, {6690, 6694, 10},  {6695, 6699, 11},
    {6685, 6689, 12},  {88200, 88229, 5}, {88231, 88231, 13}, {85200, 85200, 14},
    {87300, 87399, 15},
};
}  // namespace

int DeviceTypeForModel(std::int32_t model, std::string_view codeVersion) {
    if (model < 1000) return kDeviceTypeNotSupported;
    if (model >= 6200 && model <= 6299) return codeVersion.starts_with("RT") ? 2 : 1;
    for (const TypeRange& r : kTypeRanges)
        if (model >= r.first && model <= r.last) return r.type;
    return kDeviceTypeNotSupported;
}

}  // namespace qorvel10
