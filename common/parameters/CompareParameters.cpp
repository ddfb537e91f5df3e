// Comparison of two parameter records: the set transaction verifies what the device stored.
#include "common/parameters/CompareRow.h"
#include "common/parameters/ParameterDocument.h"
#include "common/parameters/ParameterHost.h"
#include "common/parameters/ParameterTables.h"

namespace qorvel::parameters {

namespace {
std::int64_t ComparedValue(const OpParms& r, const CompareRow& row) {
    switch (row.width) {
    case CompareWidth::Word: return r.U16(row.offset);
    case CompareWidth::Long: return r.U32(row.offset);
    case CompareWidth::Number:
        return row.offset == OpParms::kModelField ? r.ModelNumberValue() : r.SerialNumberValue();
    case CompareWidth::Bit: return (r.U16(row.offset) & row.bit) != 0;
    }
    return 0;
}
}  // namespace

int ParameterDocument::CompareParameters(const ParameterDocument& other) {
    m_strCompare.clear();
    if (host_.IsFeatureSupported(kCapabilityReadOnly)) return 0;
    for (const CompareRow& row : host_.Tables().compareRows) {
        if (row.capability != 0 && !host_.IsFeatureSupported(row.capability)) continue;
        if (row.secondCapability != 0 && !host_.IsFeatureSupported(row.secondCapability)) continue;
        if (row.factoryOnly && !host_.IsFactoryMode()) continue;
        if (row.cprBits && !HasCprConfigBits()) continue;
        if (ComparedValue(m_opParms, row) != ComparedValue(other.m_opParms, row)) {
            m_strCompare = host_.LoadText(row.stringId);
            return row.result;
        }
    }
    return 0;
}

}  // namespace qorvel::parameters
