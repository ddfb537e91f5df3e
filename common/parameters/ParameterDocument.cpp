/*
 * Checks the document against the device: the identity check before a transaction, the model
 * number with its quiet identification fetch, and the device type with its defaults. The host
 * supplies the messages, texts, tables and link open. The model field's first byte decides whether
 * the record has a model, with emptiedModel_ standing in while it is empty.
 */
#include "common/parameters/ParameterDocument.h"

#include "common/parameters/DecimalText.h"
#include "common/parameters/ModelNumberLink.h"
#include "common/parameters/ParameterHost.h"
#include "common/parameters/ParameterTables.h"
#include "platform/ui/MessageBox.h"

#include <optional>
#include <string_view>

namespace qorvel::parameters {

namespace {
constexpr unsigned kMsgModelNotSupported = 8098;
constexpr unsigned kMsgVersionRequired = 8102;
constexpr unsigned kMsgNotExpectingQorvel = 8103;
constexpr unsigned kMsgAedsMismatch = 8104;
constexpr unsigned kQuestionStyle = platform::ui::MB_YESNO | platform::ui::MB_ICONSTOP;

// The table text with its two "%d" replaced by the numbers.
std::string FormatVersion(std::string_view format, unsigned major, unsigned minor) {
    // Example: "needs %d.%d" with 3 and 1 gives "needs 3.1"; a third %d, or a % not followed by d,
    // is copied as it stands.
    std::string out;
    const unsigned numbers[] = {major, minor};
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 'd' && next < 2) {
            out += std::to_string(numbers[next++]);
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}
}  // namespace

// The identity rules come from the module's tables when they give any; ClearParameterBlock then
// zeros the record and drops any emptied model.
ParameterDocument::ParameterDocument(ParameterHost& host)
    : m_aedInfo(host.Tables().identity ? *host.Tables().identity : CAedInfo::StandardRules()), host_(host) {
    ClearParameterBlock();
}

ParameterDocument::~ParameterDocument() = default;

bool ParameterDocument::CheckAedIdentity(std::span<const std::uint8_t, kIdentityRecordSize> host) {
    namespace ir = identity_record;
    const auto device = std::span<const std::uint8_t, kIdentityRecordSize>(m_deviceIdentity);
    // A device record without the marker, such as the all-zero one left when the device sent none,
    // lets the transaction continue unchecked.
    if (!ir::HasMarker(device)) return true;
    if (!ir::HasMarker(host))
        return host_.ShowMessage(kMsgAedsMismatch, kQuestionStyle, 0) == platform::ui::IDYES;
    if (ir::Kind(device) != kIdentityRecordKind)
        return host_.ShowMessage(kMsgNotExpectingQorvel, kQuestionStyle, 0) == platform::ui::IDYES;
    const unsigned hostMajor = ir::Major(host), hostMinor = ir::Minor(host);
    const unsigned needMajor = ir::Major(device), needMinor = ir::Minor(device);
    // Passes when the host version is at least the device's: 2.5 against 2.3 passes, while 2.1
    // against 2.3 asks with the formatted version text.
    if (hostMajor > needMajor || (hostMajor == needMajor && hostMinor >= needMinor)) return true;
    const std::string text =
        FormatVersion(host_.LoadText(kMsgVersionRequired), needMajor, needMinor);
    return host_.ShowMessageText(text, kQuestionStyle, 0) == platform::ui::IDYES;
}

std::int32_t ParameterDocument::GetModelNumberValue() {
    // Only the first byte decides emptiness, and it is the byte EmptyModelField zeros. A failed
    // fetch gives 0, and a successful one rereads the field.
    if (m_opParms.ModelField()[0] == 0) {
        if (emptiedModel_) return *emptiedModel_;
        if (FetchModelNumber() == 0) return 0;
    }
    return m_opParms.ModelNumberValue();
}

std::int32_t ParameterDocument::ModelNumberAsItStands() const {
    if (m_opParms.ModelField()[0] == 0) return emptiedModel_.value_or(0);
    return m_opParms.ModelNumberValue();
}

void ParameterDocument::EmptyModelField(std::optional<std::int32_t> model) {
    // The model is taken before the byte is zeroed, because ModelNumberAsItStands still reads the
    // field; the other seven bytes keep their characters.
    emptiedModel_ = model ? *model : ModelNumberAsItStands();
    m_opParms.SetU8(OpParms::kModelField, 0);
}

int ParameterDocument::FetchModelNumber() {
    if (!link_) return 0;
    const int quiet = link_->IsQuiet();
    const int baudKnown = link_->IsBaudRateKnown();
    // Both flags are saved and restored around the open so the caller's settings survive; after a
    // successful open the link is closed again.
    link_->SetBaudRateKnown(0);
    link_->SetQuiet(1);
    const int r = host_.OpenDeviceLink(0);
    link_->SetQuiet(quiet);
    link_->SetBaudRateKnown(baudKnown);
    if (r != 0) link_->EndComm();
    return r;
}

bool ParameterDocument::HasNoIdentity() const {
    return !identity_record::HasMarker(std::span<const std::uint8_t, kIdentityRecordSize>(m_deviceIdentity));
}

int ParameterDocument::GetAedType(std::int32_t model) {
    if (model <= 0) model = GetModelNumberValue();
    return DeviceTypeOf(host_.Tables().deviceTypes, model, m_codeVersionText, host_.IsFactoryMode());
}

bool ParameterDocument::SetDefaultParameters(int type) {
    const bool explicitType = type != 0;
    if (!explicitType) type = GetAedType(0);
    const std::optional<std::string_view> modelText =
        ApplyTypeDefaults(m_opParms, host_.Tables().typeDefaults, type, HasThirtySecondCprPrompts());
    if (!modelText) {
        host_.ShowMessage(kMsgModelNotSupported, platform::ui::MB_OK, 0);
        return false;
    }
    // Only an explicit type writes the model text; a type derived from the document's own model
    // leaves the field as it is.
    if (explicitType) m_opParms.WriteModelText(*modelText);
    // Afterwards compressions-only and CPR-first are off and UK is on, so for example 0x0003
    // becomes 0x0004; other bits of the word stay as they were.
    if (host_.Tables().cprConfigBits && HasCprConfigBits()) {
        SetCompressionsOnlyCpr(false);
        SetCprFirst(false);
        SetUkCpr(true);
    }
    return true;
}

std::optional<std::int32_t> ParameterDocument::FirmwareNumber(std::string_view prefix) const {
    return qorvel::parameters::FirmwareNumber(m_codeVersionText, prefix);
}

bool ParameterDocument::IsEarlyD4Firmware() const {
    const auto number = FirmwareNumber("D4");
    return number && *number < 3;
}

}  // namespace qorvel::parameters
