// The record between the document and the device: what the set command carries, and how a
// received record is kept.
#include "Qorvel10/data/TransactionRules.h"

#include <algorithm>

namespace qorvel10 {

namespace {

using qorvel::parameters::OpParms;

constexpr int kManualButton = 304;
constexpr std::uint8_t kManualButtonWordHigh = 0xFF;
constexpr std::uint16_t kRemainInManualModeNo = 1;

void SetLe16(std::span<std::uint8_t> bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace

void PackRecordBlock(const OpParms& record, qorvel::transactions::RecordBlock block,
                     const qorvel::transactions::BlockContext& context) {
    std::ranges::copy(record.Bytes(), block.begin());
    if (!context.factoryMode) {
        // Only the factory gives an AED its model and serial number.
        std::fill_n(block.begin() + OpParms::kModelField, OpParms::kTextFieldSize, std::uint8_t{0});
        std::fill_n(block.begin() + OpParms::kSerialField, OpParms::kTextFieldSize, std::uint8_t{0});
    }
    if (context.isSupported && context.isSupported(kManualButton))
        block[OpParms::kManualButtonCompanion] = kManualButtonWordHigh;  // 0xFF00 off, 0xFFFF on
    else
        SetLe16(block, OpParms::kRemainInManualMode, kRemainInManualModeNo);
}

void UnpackRecordBlock(qorvel::transactions::ConstRecordBlock block, OpParms& record,
                       const qorvel::transactions::BlockContext& context) {
    std::ranges::copy(block, record.MutableBytes().begin());
    // The device sends the manual-button word with its high byte set; the record keeps 255 or 0.
    if (context.isSupported && context.isSupported(kManualButton))
        record.SetManualButtonCompanion(0);
    else
        record.SetRemainInManualMode(kRemainInManualModeNo);
}

}  // namespace qorvel10
