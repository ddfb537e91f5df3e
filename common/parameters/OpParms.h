/*
 * Keeps the record as one zero-initialized 128-byte array and lays typed accessors over it. Every
 * named getter and setter goes through U8, U16 or U32 at a fixed offset, so all of them share one
 * bounds check and one byte order. The model and serial fields are exposed as fixed 8-byte spans,
 * and the CPR word can also be read and set bit by bit. Two records compare equal only when all
 * 128 bytes match, including bytes that no accessor names.
 */
#pragma once
// The AED's 128-byte operating-parameter record: the body of the get reply and of the set
// command. Fields are unsigned little-endian at fixed offsets; yes/no options hold 255 or 0.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace qorvel::parameters {

// Bytes() and MutableBytes() hand out exactly this many bytes.
inline constexpr std::size_t kOpParmsSize = 128;

// Holds no state besides the byte array, so copying a record copies every field, named or not.
class OpParms {
public:
    // Field offsets within the record.
    enum Offset : std::size_t {
        // Unless marked otherwise, each offset starts a 16-bit field; for example, kMaxShocks
        // covers bytes 2 and 3.
        kSecondShockEnergy = 0,
        kMaxShocks = 2,
        kSameEnergyAfterConversion = 4,
        kDaylightSaving = 6,
        kElectrodeTest = 8,
        kVoiceRecording = 10,
        // The model field covers bytes 12..19 and the serial field bytes 20..27, each
        // kTextFieldSize long; both are read as text, not as words.
        kModelField = 12,
        kSerialField = 20,
        kCprPrompt = 28,
        kAsystolePrompt = 30,
        kCprTime = 32,
        kEnergyProtocol = 34,
        kVfVtRate = 36,
        kSvtRate = 38,
        kEcgMonitoringDuringCpr = 40,
        kCheckBreathingPrompt = 42,
        // Covers bytes 48..51. Bytes 44..47, 56..87 and 108..127 have no named accessor and are
        // reached only through the raw access or the byte spans.
        kLcdContrast = 48,       // 32-bit
        kWhiteScreen = 52,       // 32-bit
        kManualButton = 88,      // byte; written with byte 89 as one 16-bit word
        kManualButtonCompanion = 89,
        kParameterVersion = 90,
        kConfigWord1 = 92,
        kConfigWord2 = 94,
        kStartupPrompt = 96,
        kCprPromptSet = 98,
        kSelfTestTime = 100,
        kRemainInManualMode = 102,  // 2 = yes, 1 = no
        kPromptSoundLevel = 104,    // 6 normal, 3 low
        kCprConfigBits = 106,
    };
    // The serial field begins exactly this many bytes after the model field.
    static constexpr std::size_t kTextFieldSize = 8;

    // Bits of the CPR configuration word.
    enum CprBit : std::uint16_t {
        // Masks for CprConfigBit and SetCprConfigBit, which test and change only their own bit of
        // the word at kCprConfigBits.
        kCompressionsOnlyCpr = 0x0001,
        kCprFirst = 0x0002,
        kUkCpr = 0x0004,
    };

    // These are stored in 16-bit fields, so yes reads back as 0x00FF; any other nonzero value is
    // neither kYes nor kNo.
    static constexpr std::uint16_t kYes = 255;
    static constexpr std::uint16_t kNo = 0;

    // Both spans view the object's own array, so they stay valid only while this record lives;
    // writes through MutableBytes bypass the typed setters.
    std::span<const std::uint8_t, kOpParmsSize> Bytes() const { return bytes_; }
    std::span<std::uint8_t, kOpParmsSize> MutableBytes() { return bytes_; }
    // Returns the record to the state of a newly built one, with every byte zero.
    void Clear() { bytes_.fill(0); }

    // Raw field access; an offset whose field would run past the record throws std::out_of_range.
    std::uint8_t U8(std::size_t offset) const { return bytes_.at(offset); }
    void SetU8(std::size_t offset, std::uint8_t value) { bytes_.at(offset) = value; }
    // Both multi-byte forms are little-endian: the lowest address holds the least significant
    // byte.
    std::uint16_t U16(std::size_t offset) const;
    void SetU16(std::size_t offset, std::uint16_t value);
    std::uint32_t U32(std::size_t offset) const;
    void SetU32(std::size_t offset, std::uint32_t value);

    // The 8-character model and serial fields and their decimal values (at most 8 characters up
    // to the first zero byte; 0 when they hold no number).
    std::span<const std::uint8_t, kTextFieldSize> ModelField() const { return Field(kModelField); }
    // The mutable spans let a caller write text in place; WriteModelText is the form that adds the
    // terminator.
    std::span<std::uint8_t, kTextFieldSize> MutableModelField() { return MutableField(kModelField); }
    std::span<const std::uint8_t, kTextFieldSize> SerialField() const { return Field(kSerialField); }
    std::span<std::uint8_t, kTextFieldSize> MutableSerialField() { return MutableField(kSerialField); }
    std::string_view ModelText() const;
    std::string_view SerialText() const;
    std::int32_t ModelNumberValue() const;
    std::int32_t SerialNumberValue() const;
    // Left-aligned text followed by one zero byte when it is shorter than the field; the bytes
    // behind that zero keep what they held.
    void WriteModelText(std::string_view text);

    std::uint16_t SecondShockEnergy() const { return U16(kSecondShockEnergy); }
    void SetSecondShockEnergy(std::uint16_t v) { SetU16(kSecondShockEnergy, v); }
    std::uint16_t MaxShocks() const { return U16(kMaxShocks); }
    void SetMaxShocks(std::uint16_t v) { SetU16(kMaxShocks, v); }
    std::uint16_t SameEnergyAfterConversion() const { return U16(kSameEnergyAfterConversion); }
    void SetSameEnergyAfterConversion(std::uint16_t v) { SetU16(kSameEnergyAfterConversion, v); }
    std::uint16_t DaylightSaving() const { return U16(kDaylightSaving); }
    void SetDaylightSaving(std::uint16_t v) { SetU16(kDaylightSaving, v); }
    std::uint16_t ElectrodeTest() const { return U16(kElectrodeTest); }
    void SetElectrodeTest(std::uint16_t v) { SetU16(kElectrodeTest, v); }
    std::uint16_t VoiceRecording() const { return U16(kVoiceRecording); }
    void SetVoiceRecording(std::uint16_t v) { SetU16(kVoiceRecording, v); }
    std::uint16_t CprPrompt() const { return U16(kCprPrompt); }
    void SetCprPrompt(std::uint16_t v) { SetU16(kCprPrompt, v); }
    std::uint16_t AsystolePrompt() const { return U16(kAsystolePrompt); }
    void SetAsystolePrompt(std::uint16_t v) { SetU16(kAsystolePrompt, v); }
    std::uint16_t CprTime() const { return U16(kCprTime); }
    void SetCprTime(std::uint16_t v) { SetU16(kCprTime, v); }
    std::uint16_t EnergyProtocol() const { return U16(kEnergyProtocol); }
    void SetEnergyProtocol(std::uint16_t v) { SetU16(kEnergyProtocol, v); }
    std::uint16_t VfVtRate() const { return U16(kVfVtRate); }
    void SetVfVtRate(std::uint16_t v) { SetU16(kVfVtRate, v); }
    std::uint16_t SvtRate() const { return U16(kSvtRate); }
    void SetSvtRate(std::uint16_t v) { SetU16(kSvtRate, v); }
    std::uint16_t EcgMonitoringDuringCpr() const { return U16(kEcgMonitoringDuringCpr); }
    void SetEcgMonitoringDuringCpr(std::uint16_t v) { SetU16(kEcgMonitoringDuringCpr, v); }
    std::uint16_t CheckBreathingPrompt() const { return U16(kCheckBreathingPrompt); }
    void SetCheckBreathingPrompt(std::uint16_t v) { SetU16(kCheckBreathingPrompt, v); }
    // The only 32-bit named fields; reading one as a U16 would return just its low half.
    std::uint32_t LcdContrast() const { return U32(kLcdContrast); }
    void SetLcdContrast(std::uint32_t v) { SetU32(kLcdContrast, v); }
    std::uint32_t WhiteScreen() const { return U32(kWhiteScreen); }
    void SetWhiteScreen(std::uint32_t v) { SetU32(kWhiteScreen, v); }
    std::uint8_t ManualButton() const { return U8(kManualButton); }
    std::uint8_t ManualButtonCompanion() const { return U8(kManualButtonCompanion); }
    void SetManualButtonCompanion(std::uint8_t v) { SetU8(kManualButtonCompanion, v); }
    std::uint16_t ManualButtonWord() const { return U16(kManualButton); }
    // The low byte goes to offset 88 and the high byte to 89; for example, 0x01FF stores 0xFF in
    // ManualButton and 0x01 in the companion byte.
    void SetManualButtonWord(std::uint16_t v) { SetU16(kManualButton, v); }
    std::uint16_t ParameterVersion() const { return U16(kParameterVersion); }
    void SetParameterVersion(std::uint16_t v) { SetU16(kParameterVersion, v); }
    std::uint16_t ConfigWord1() const { return U16(kConfigWord1); }
    void SetConfigWord1(std::uint16_t v) { SetU16(kConfigWord1, v); }
    std::uint16_t ConfigWord2() const { return U16(kConfigWord2); }
    void SetConfigWord2(std::uint16_t v) { SetU16(kConfigWord2, v); }
    std::uint16_t StartupPrompt() const { return U16(kStartupPrompt); }
    void SetStartupPrompt(std::uint16_t v) { SetU16(kStartupPrompt, v); }
    std::uint16_t CprPromptSet() const { return U16(kCprPromptSet); }
    void SetCprPromptSet(std::uint16_t v) { SetU16(kCprPromptSet, v); }
    std::uint16_t SelfTestTime() const { return U16(kSelfTestTime); }
    void SetSelfTestTime(std::uint16_t v) { SetU16(kSelfTestTime, v); }
    std::uint16_t RemainInManualMode() const { return U16(kRemainInManualMode); }
    void SetRemainInManualMode(std::uint16_t v) { SetU16(kRemainInManualMode, v); }
    std::uint16_t PromptSoundLevel() const { return U16(kPromptSoundLevel); }
    void SetPromptSoundLevel(std::uint16_t v) { SetU16(kPromptSoundLevel, v); }
    std::uint16_t CprConfigBits() const { return U16(kCprConfigBits); }
    void SetCprConfigBits(std::uint16_t v) { SetU16(kCprConfigBits, v); }

    // One CPR configuration bit, the other bits left as they are.
    bool CprConfigBit(CprBit bit) const { return (CprConfigBits() & bit) != 0; }
    void SetCprConfigBit(CprBit bit, bool on);

    friend bool operator==(const OpParms&, const OpParms&) = default;

private:
    // Called only with kModelField and kSerialField, so the 8 bytes always lie inside the record;
    // the result is a fixed-extent view with no copying.
    std::span<const std::uint8_t, kTextFieldSize> Field(std::size_t offset) const {
        return std::span(bytes_).subspan(offset).first<kTextFieldSize>();
    }
    std::span<std::uint8_t, kTextFieldSize> MutableField(std::size_t offset) {
        return std::span(bytes_).subspan(offset).first<kTextFieldSize>();
    }

    // Value-initialized, so a new record has every field 0 and both texts empty.
    std::array<std::uint8_t, kOpParmsSize> bytes_{};
};

}  // namespace qorvel::parameters
