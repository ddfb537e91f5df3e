#include "Qorvel32/data/DeviceType.h"

#include "Qorvel32/data/Firmware.h"

namespace qorvel32 {

namespace {
struct TypeRange {
    std::int32_t first;
    std::int32_t last;
    int type;
};

// The ranges do not overlap; the 6200 and 34200 ranges are decided apart because of their
// code-version tests.
constexpr TypeRange kTypeRanges[] = {
    {6400, 6499, 4},   {34300, 34349, 8}, {34350, 34399, 9}, {34400, 34499, 10},
    {34100, 34125, 3}, {6690, 6694, 11},  {6695, 6699, 12},  {88200, 88229, 5},
};
}  // namespace

int DeviceTypeForModel(std::int32_t model, std::string_view codeVersion, bool factoryMode) {
    if (model < 1000) return kDeviceTypeNotSupported;
    if (model >= 6200 && model <= 6299) return codeVersion.starts_with("RT") ? 2 : 1;
    if (model >= 34200 && model <= 34299) return IsLateD4(codeVersion) ? 7 : 6;
    for (const TypeRange& r : kTypeRanges)
        if (model >= r.first && model <= r.last) return r.type;
    return factoryMode ? kFactoryFallbackType : kDeviceTypeNotSupported;
}

}  // namespace qorvel32
