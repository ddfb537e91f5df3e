/*
 * Maps a model number to a device type by the table's rows. Models below kLowestTypedModel get 0,
 * and models matched by no row get the fallback type only in factory mode.
 */
#include "common/parameters/DeviceTypeTable.h"

namespace qorvel::parameters {

int DeviceTypeOf(const DeviceTypeTable& table, std::int32_t model, std::string_view codeVersion, bool factoryMode) {
    if (model < kLowestTypedModel) return 0;
    for (const ModelTypeRow& row : table.rows) {
        if (model < row.first || model > row.last) continue;
        if (row.splitType != 0 && Passes(row.splitWhen, codeVersion)) return row.splitType;
        return row.type;
    }
    return factoryMode ? table.factoryFallbackType : 0;
}

}  // namespace qorvel::parameters
