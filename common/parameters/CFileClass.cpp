/*
 * Holds the module's document, theDoc, and its checks that go beyond the record. These are:
 * accepting a stored identity record only after the user confirms a mismatch, reading the model
 * from the device when the record lacks it, and filling the record with the defaults of the
 * model's device type.
 */
#include "common/parameters/CFileClass.h"

#include "Qorvel10/CQorvel10App.h"
#include "Qorvel10/ModuleStrings.h"
#include "common/parameters/DecimalText.h"
#include "common/parameters/DeviceType.h"
#include "common/parameters/ModelNumberLink.h"
#include "common/parameters/TypeDefaults.h"
#include "platform/ui/MessageBox.h"

#include <string_view>

namespace qorvel10 {

// Built right after theApp, before any code of the module runs.
__attribute__((init_priority(1001))) CFileClass theDoc;

namespace {
constexpr unsigned kMsgModelNotSupported = 8098;
constexpr unsigned kMsgVersionRequired = 8102;
constexpr unsigned kMsgNotExpectingQorvel = 8103;
constexpr unsigned kMsgAedsMismatch = 8104;
constexpr unsigned kQuestionStyle = platform::ui::MB_YESNO | platform::ui::MB_ICONSTOP;

// The table text with its two "%d" replaced by the numbers.
std::string FormatVersion(std::string_view format, unsigned major, unsigned minor) {
    std::string out;
    const unsigned numbers[] = {major, minor};
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        // Only the first two "%d" are replaced. For example, "%d.%d" with 3 and 2 gives "3.2", and
        // a third "%d" stays as text.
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

CFileClass::CFileClass() { ClearParameterBlock(); }

CFileClass::~CFileClass() = default;

bool CFileClass::CheckAedIdentity(std::span<const std::uint8_t, kIdentityRecordSize> host) {
    namespace ir = identity_record;
    const auto device = std::span<const std::uint8_t, kIdentityRecordSize>(m_deviceIdentity);
    // A stored record without its marker imposes nothing, so the host record is not examined.
    if (!ir::HasMarker(device)) return true;
    if (!ir::HasMarker(host))
        return theApp.ShowMessage(kMsgAedsMismatch, kQuestionStyle, 0) == platform::ui::IDYES;
    if (ir::Kind(device) != kIdentityRecordKind)
        return theApp.ShowMessage(kMsgNotExpectingQorvel, kQuestionStyle, 0) == platform::ui::IDYES;
    const unsigned hostMajor = ir::Major(host), hostMinor = ir::Minor(host);
    const unsigned needMajor = ir::Major(device), needMinor = ir::Minor(device);
    // The host must reach the version the stored record names. Host 2.5 against 2.3 passes; 2.1
    // against 3.0 asks the user, and only Yes accepts.
    if (hostMajor > needMajor || (hostMajor == needMajor && hostMinor >= needMinor)) return true;
    const std::string text =
        FormatVersion(ModuleStrings().Load(kMsgVersionRequired), needMajor, needMinor);
    return theApp.ShowMessageText(text, kQuestionStyle, 0) == platform::ui::IDYES;
}

std::int32_t CFileClass::GetModelNumberValue() {
    // An empty model field triggers a device read. If that read returns zero, the result is 0 and
    // the record is not consulted.
    if (m_opParms.ModelField()[0] == 0 && FetchModelNumber() == 0) return 0;
    return m_opParms.ModelNumberValue();
}

int CFileClass::FetchModelNumber() {
    if (!link_) return 0;
    const int quiet = link_->IsQuiet();
    const int baudKnown = link_->IsBaudRateKnown();
    // The open runs quiet with the baud rate marked unknown. Both flags are restored whatever it
    // returns, and a non-zero result ends communication again.
    link_->SetBaudRateKnown(0);
    link_->SetQuiet(1);
    const int r = theApp.OpenDeviceLink(0);
    link_->SetQuiet(quiet);
    link_->SetBaudRateKnown(baudKnown);
    if (r != 0) link_->EndComm();
    return r;
}

bool CFileClass::HasNoIdentity() const {
    return !identity_record::HasMarker(std::span<const std::uint8_t, kIdentityRecordSize>(m_deviceIdentity));
}

int CFileClass::GetAedType(std::int32_t model) {
    if (model <= 0) model = GetModelNumberValue();
    return DeviceTypeForModel(model, m_codeVersionText);
}

bool CFileClass::SetDefaultParameters(int type) {
    // Type 0 takes the type from the model number. Only an explicit type also writes its model
    // text into the record.
    const bool explicitType = type != 0;
    if (!explicitType) type = GetAedType(0);
    const TypeDefaults* defaults = DefaultsForType(type);
    if (!defaults) {
        theApp.ShowMessage(kMsgModelNotSupported, platform::ui::MB_OK, 0);
        return false;
    }
    ApplyTypeDefaults(m_opParms, *defaults, HasThirtySecondCprPrompts());
    if (explicitType) m_opParms.WriteModelText(defaults->modelText);
    // These three run after the type defaults, so they take precedence over them.
    if (HasCprConfigBits()) {
        SetCompressionsOnlyCpr(false);
        SetCprFirst(false);
        SetUkCpr(true);
    }
    return true;
}

bool CFileClass::IsEarlyD4Firmware() const {
    const std::string_view code = m_codeVersionText;
    if (code.empty() || !code.starts_with("D4")) return false;
    // The last two characters decide: "D4.02" gives 2 and passes, "D4.10" gives 10 and fails, and
    // a bare "D4" reads 0 and passes.
    return DecimalValue(code.substr(code.size() - 2)) < 3;
}

}  // namespace qorvel10
