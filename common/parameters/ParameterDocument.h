#pragma once
// The parameter document: the connected AED's operating parameters, its identity as last
// reported, and the module's settings and file paths. Each module derives its CFileClass from it,
// bound to the module's host; one global instance of that lives for as long as the module is
// loaded, temporary ones inside one operation.
#include "common/parameters/CAedInfo.h"
#include "common/parameters/DocumentSettings.h"
#include "common/parameters/IdentityRecord.h"
#include "common/parameters/OpParms.h"
#include "common/parameters/ParameterFileCheck.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {
class Archive;
}

namespace qorvel::parameters {

class ModelNumberLink;
class ParameterHost;

inline constexpr std::size_t kReplyHeaderSize = 1024;
// Capacity of the identity texts (model, serial, code version) including a terminator.
inline constexpr std::size_t kIdentityTextSize = 12;
// Capacity of the paths including a terminator.
inline constexpr std::size_t kMaxPathSize = 260;

class ParameterDocument : public DocumentSettings {
public:
    explicit ParameterDocument(ParameterHost& host);
    virtual ~ParameterDocument();
    ParameterDocument(const ParameterDocument&) = delete;
    ParameterDocument& operator=(const ParameterDocument&) = delete;

    // Identity check before a transaction talks to the device: true to continue. Asks the user
    // (Yes/No) where the device's identity record and the host's disagree.
    bool CheckAedIdentity(std::span<const std::uint8_t, kIdentityRecordSize> hostIdentity);
    // 0 when both records agree in every parameter the device supports, otherwise the code of
    // the first difference; m_strCompare names that parameter.
    int CompareParameters(const ParameterDocument& other);

    // Decimal value of the record's model field; fetches the device identity first when the
    // field is empty and was not emptied by EmptyModelField.
    std::int32_t GetModelNumberValue();
    // The model number the record stands for, without asking the device: the field's value, or
    // while the field is empty the model EmptyModelField kept for it (0 when none).
    std::int32_t ModelNumberAsItStands() const;
    // Empties the record's model field (its first character) where the record goes without an
    // identity, while the record keeps standing for a model and so for its device type: `model`
    // where given (that of the record it was taken from), else the one it stood for so far.
    // Whatever gives the record a model of its own again (a record copied in, a loaded file,
    // the start values) forgets it.
    void EmptyModelField(std::optional<std::int32_t> model = std::nullopt);
    void ForgetEmptiedModel() { emptiedModel_.reset(); }
    // Quiet open and close of the link so that the device is identified; the result of the open.
    int FetchModelNumber();
    // The link the model-number fetch uses; without one the fetch fails.
    void SetModelNumberLink(ModelNumberLink* link) { link_ = link; }

    bool HasNoIdentity() const;
    bool HasThirtySecondCprPrompts() const { return m_aedInfo.HasOptionA(); }
    bool HasCprConfigBits() const { return m_aedInfo.HasOptionB(); }

    // Device type of a model number; 0 or less means the document's own model number.
    int GetAedType(std::int32_t model);
    // Writes the defaults of the type (0: the type of the document's own model). False, after
    // message 8098, when the type is not supported.
    bool SetDefaultParameters(int type);
    void ClearParameterBlock() {
        m_opParms.Clear();
        ForgetEmptiedModel();
    }

    void SetCompressionsOnlyCpr(bool on) { m_opParms.SetCprConfigBit(OpParms::kCompressionsOnlyCpr, on); }
    void SetCprFirst(bool on) { m_opParms.SetCprConfigBit(OpParms::kCprFirst, on); }
    void SetUkCpr(bool on) { m_opParms.SetCprConfigBit(OpParms::kUkCpr, on); }
    bool GetCompressionsOnlyCpr() const { return m_opParms.CprConfigBit(OpParms::kCompressionsOnlyCpr); }
    bool GetCprFirst() const { return m_opParms.CprConfigBit(OpParms::kCprFirst); }
    bool GetUkCpr() const { return m_opParms.CprConfigBit(OpParms::kUkCpr); }

    // Code version "D4.yy" with yy below 3: the SVT rate is limited there.
    bool IsEarlyD4Firmware() const;
    // The number that ends the code-version text when it begins with the firmware family
    // prefix (see DecimalText.h).
    std::optional<std::int32_t> FirmwareNumber(std::string_view prefix) const;

    // The parameter text file: a storing archive gets the module's lines, a loading archive
    // fills the record and the code-version text by line position and leaves m_lastLoad telling
    // whether every line was there and well formed.
    void Serialize(platform::Archive& ar);
    // The key of the first text line (code version, model, serial number or another text field)
    // whose text a stored file would not give back as it stands: one that holds a line end or a
    // tab, ends in white space, or goes on after a zero byte. None when the file carries every
    // text.
    std::optional<std::string_view> TextTheFileCannotCarry() const;
    // The value part of one line: the text before the last key character less the character
    // before it (the writer's tab), without trailing blanks.
    static std::string GetKeyLineValue(std::string_view line, char key);

    ParameterHost& Host() const { return host_; }

    // The parameter in which the last comparison found the first difference; empty when none.
    std::string m_strCompare;
    // First block of the last device reply, as the receiver keeps it.
    std::array<std::uint8_t, kReplyHeaderSize> m_replyHeader{};
    OpParms m_opParms;
    // From the last identification; each at most kIdentityTextSize - 1 characters.
    std::string m_modelText;
    std::string m_serialText;
    std::string m_codeVersionText;    // "xx.yy"
    // The record the device sent with its identification; all zero when it sent none.
    IdentityRecord m_deviceIdentity{};
    CAedInfo m_aedInfo;
    // How the last load of a parameter text file went.
    ParameterFileCheck m_lastLoad;

private:
    ParameterHost& host_;
    ModelNumberLink* link_ = nullptr;
    // The model an emptied model field still stands for; none: the field is no one's.
    std::optional<std::int32_t> emptiedModel_;
};

}  // namespace qorvel::parameters
