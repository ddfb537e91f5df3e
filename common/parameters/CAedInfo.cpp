/*
 * Builds the 60-byte identity block of a connected AED from its 128-byte identification reply, and
 * answers capability and compatibility questions from that block. ParseIdentity places the model
 * text, the code version and the 32-byte capability block. The feature and compatibility tests
 * then read the masks, option bytes and table version back from the block, under the IdentityRules
 * the record points to.
 */
#include "common/parameters/CAedInfo.h"

#include "common/parameters/DecimalText.h"

#include <algorithm>

namespace qorvel::parameters {

namespace {
// Where the capability block may start in the identification reply.
constexpr std::size_t kCapabilityAt56 = 56;
constexpr std::size_t kCapabilityAt37 = 37;

// The marker starts one byte after the block's start, behind the table-version byte. Both starts
// keep all three bytes inside the reply.
bool HasCapMarker(std::span<const std::uint8_t, kIdentificationReplySize> reply, std::size_t start) {
    return reply[start + 1] == 'C' && reply[start + 2] == 'A' && reply[start + 3] == 'P';
}

bool Bit(std::uint32_t mask, int bit) { return (mask >> bit & 1u) != 0; }

bool IsSetOption(std::uint8_t b) { return b != 0 && b != 255; }

bool FromTwoOn(std::uint8_t version) { return version >= 2; }
}  // namespace

// A function-local static, so the reference and the pointer every default-built record keeps stay
// valid for the whole program. There is no knowsModel test, so the model never changes the
// standard answer.
const IdentityRules& CAedInfo::StandardRules() {
    static constexpr IdentityRules rules{
        .code321AnyCase = false,
        .code321FixedMasks = true,
        .served = AED_ACCEPTED,
        .optionA = true,
        .servesTableVersion = FromTwoOn,
        .knowsModel = nullptr,
    };
    return rules;
}

CAedInfo& CAedInfo::operator=(const CAedInfo& other) {
    serial_ = other.serial_;
    model_ = other.model_;
    block_ = other.block_;
    return *this;
}

// With the masks zeroed, every feature test answers false, the read-only code 319 included, until
// SetDefaultMasks or a parse sets them.
void CAedInfo::Reset() {
    serial_.clear();
    model_ = 0;
    block_.fill(0);
}

void CAedInfo::ParseIdentity(std::span<const std::uint8_t, kIdentificationReplySize> reply) {
    // Zeroing first keeps byte 8 as the model text's terminator. A reply with no capability block
    // leaves the masks and table version at zero.
    block_.fill(0);
    std::copy_n(reply.begin(), 8, block_.begin() + kModelTextOffset);
    serial_ = std::string(FieldText(reply.subspan(13, 8)));
    // Reply bytes 8 to 11 become "xx.yy" at block bytes 9 to 13, with the dot inserted.
    block_[kCodeVersionOffset] = reply[8];
    block_[kCodeVersionOffset + 1] = reply[9];
    block_[kCodeVersionOffset + 2] = '.';
    block_[kCodeVersionOffset + 3] = reply[10];
    block_[kCodeVersionOffset + 4] = reply[11];
    model_ = DecimalValue(FieldText(std::span(block_).subspan(kModelTextOffset, 8)));

    // The same four bytes read as text: "A321" gives letter A and number 321, so code321 is true.
    const bool code321 = IsCodeVersion321(FieldText(reply.subspan(8, 4)), rules_->code321AnyCase);
    auto capability = std::span(block_).subspan(kCapabilityOffset, kCapabilityBlockSize);
    // The block at 56 wins when its marker is there. The one at 37 is taken on its marker, or
    // without one for code-321 firmware. Otherwise the capability bytes stay zero.
    if (HasCapMarker(reply, kCapabilityAt56))
        std::copy_n(reply.begin() + kCapabilityAt56, kCapabilityBlockSize, capability.begin());
    else if (HasCapMarker(reply, kCapabilityAt37) || code321)
        std::copy_n(reply.begin() + kCapabilityAt37, kCapabilityBlockSize, capability.begin());
    if (code321 && rules_->code321FixedMasks) SetCode321Masks();
}

bool CAedInfo::IsFeatureSupported(int code) const {
    const std::uint32_t m1 = Mask1();
    const std::uint32_t m2 = Mask2();
    // Mask2 bit 31 means read-only, and every other code then answers false. kDefaultMask2 sets
    // this bit; kCode321Mask2 does not.
    if (Bit(m2, 31)) return code == kCapabilityReadOnly;
    switch (code) {
    case 50: return (m1 & 0xF8FF) != 0;
    // With the code-321 masks, code 53 reads mask1 bit 2, which is set in 0xC4000007, so the
    // feature is supported.
    case 51: case 52: case 53: case 54: case 55: return Bit(m1, code - 51);
    case 56: return (m2 & 0x7F000000) != 0;
    case 57: case 58: case 59: case 60: case 61: return Bit(m2, 24 + (code - 57));
    case 100: return (m1 & 0xFF00) != 0;
    case 101: return Bit(m1, 8);
    case 102: return Bit(m1, 9);
    case 150: return (m1 & 0xFF0000) != 0;
    case 151: case 152: case 153: return Bit(m1, 16 + (code - 151));
    case 200: return (m2 & 0xFF) != 0;
    case 201: case 202: case 203: case 204: return Bit(m2, code - 201);
    case 205: return (m2 & 0xF) != 0;
    case 300: case 301: case 302: case 303: case 304: case 305: case 306: case 307:
        return Bit(m1, 24 + (code - 300));
    case 308: case 309: case 310: case 311: case 312: return Bit(m2, 8 + (code - 308));
    case 313: case 314: case 315: case 316: case 317: case 318: return Bit(m2, 14 + (code - 313));
    default: return false;  // 319 included: bit 31 is clear here
    }
}

std::uint16_t CAedInfo::CheckCompatibility() const {
    const IdentityRules& r = *rules_;
    // The model comes last: it may be the only test that looks beyond this record.
    const bool served = HasOptionA() == r.optionA &&
                        (!r.servesTableVersion || r.servesTableVersion(TableVersion())) &&
                        (!r.knowsModel || r.knowsModel(model_));
    return served ? r.served : AED_REFUSED;
}

bool CAedInfo::HasOptionA() const { return IsSetOption(Cap(kOptionA)); }
bool CAedInfo::HasOptionB() const { return IsSetOption(Cap(kOptionB)); }

std::uint8_t CAedInfo::AllowsSvtNotAvailable() const {
    return TableVersion() < 4 ? 0 : Cap(kSvtNotAvailable);
}

bool CAedInfo::IsCodeVersion321(std::string_view code, bool anyCase) {
    if (code.empty()) return false;
    const char letter = anyCase && code[0] >= 'a' && code[0] <= 'z' ? static_cast<char>(code[0] - 'a' + 'A') : code[0];
    if (letter != 'A' && letter != 'G') return false;
    return DecimalValue(code.substr(1)) == 321;
}

// Little-endian: the bytes 0F 9D 03 00 read as 0x00039D0F. SetMasks writes the bytes in the same
// order.
std::uint32_t CAedInfo::CapU32(std::size_t offset) const {
    const std::size_t at = kCapabilityOffset + offset;
    return static_cast<std::uint32_t>(block_[at]) | static_cast<std::uint32_t>(block_[at + 1]) << 8 |
           static_cast<std::uint32_t>(block_[at + 2]) << 16 |
           static_cast<std::uint32_t>(block_[at + 3]) << 24;
}

void CAedInfo::SetMasks(std::uint32_t mask1, std::uint32_t mask2) {
    for (std::size_t i = 0; i < 4; ++i) {
        block_[kCapabilityOffset + kMask1 + i] = static_cast<std::uint8_t>(mask1 >> (8 * i));
        block_[kCapabilityOffset + kMask2 + i] = static_cast<std::uint8_t>(mask2 >> (8 * i));
    }
}

}  // namespace qorvel::parameters
