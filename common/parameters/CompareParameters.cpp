// Comparison of two parameter records: the set transaction verifies what the device stored.
#include "common/parameters/CompareRow.h"
#include "common/parameters/ParameterDocument.h"
#include "common/parameters/ParameterHost.h"
#include "common/parameters/ParameterTables.h"

#include <algorithm>

namespace qorvel::parameters {

namespace {
// Number compares decimal values, so " 12" and "12" match. Text compares all 8 bytes, even those
// past a terminator. Bit tests only the masked bits: 0x0005 against 0x0004 with bit 0x0001
// differs.
bool Differs(const OpParms& a, const OpParms& b, const CompareRow& row) {
    switch (row.width) {
    case CompareWidth::Word: return a.U16(row.offset) != b.U16(row.offset);
    case CompareWidth::Long: return a.U32(row.offset) != b.U32(row.offset);
    case CompareWidth::Number:
        return row.offset == OpParms::kModelField ? a.ModelNumberValue() != b.ModelNumberValue()
                                                  : a.SerialNumberValue() != b.SerialNumberValue();
    case CompareWidth::Bit: return ((a.U16(row.offset) ^ b.U16(row.offset)) & row.bit) != 0;
    case CompareWidth::Text: {
        const auto fa = a.Bytes().subspan(row.offset, OpParms::kTextFieldSize);
        const auto fb = b.Bytes().subspan(row.offset, OpParms::kTextFieldSize);
        return !std::equal(fa.begin(), fa.end(), fb.begin());
    }
    }
    return false;
}
}  // namespace

int CompareContext::DeviceType() {
    // GetAedType(-1) takes the model from the written record. The result is cached for later
    // conditions in the same comparison.
    if (!type_) type_ = written_.GetAedType(-1);
    return *type_;
}

int ParameterDocument::CompareParameters(const ParameterDocument& other) {
    const ParameterTables& tables = host_.Tables();
    CompareContext context(*this, other);
    // A module's gate can skip the whole comparison; the previous difference name is then left in
    // place.
    if (tables.compareApplies && !tables.compareApplies(context)) return 0;
    if (!tables.compareKeepsName) m_strCompare.clear();
    // A read-only device is not compared at all; it returns 0 before any row.
    if (host_.IsFeatureSupported(kCapabilityReadOnly)) return 0;
    // The first reported difference wins. Rows run in table order, with the cheap capability and
    // mode checks before the field test, and excused is asked only after a difference is found.
    for (const CompareRow& row : tables.compareRows) {
        if (row.capability != 0 && !host_.IsFeatureSupported(row.capability)) continue;
        if (row.secondCapability != 0 && !host_.IsFeatureSupported(row.secondCapability)) continue;
        if (row.factoryOnly && !host_.IsFactoryMode()) continue;
        if (row.cprBits && !HasCprConfigBits()) continue;
        if (row.condition && !row.condition(context)) continue;
        if (!Differs(m_opParms, other.m_opParms, row)) continue;
        if (row.excused && row.excused(context)) continue;
        // The name goes to m_strCompare for the caller; a result of 0 means no difference was
        // reported.
        m_strCompare = host_.LoadText(row.stringId);
        return row.result;
    }
    return 0;
}

}  // namespace qorvel::parameters
