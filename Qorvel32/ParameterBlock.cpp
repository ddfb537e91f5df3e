// The conversion between this module's in-document record (OpParmsDoc) and the device's 128-byte
// record (OpParms): which fields travel for which device type and parameter version.
#include "Qorvel32/CFileClass.h"
#include "Qorvel32/CQorvel32App.h"
#include "Qorvel32/DataLocation.h"
#include "Qorvel32/data/DeviceType.h"
#include "common/parameters/ParameterHost.h"

#include <algorithm>
#include <stdexcept>

namespace qorvel32 {

namespace {

using qorvel::parameters::kOpParmsSize;
using qorvel::parameters::OpParms;
using F = OpParmsDoc;

constexpr int kFirstTypeWithRates = 5;        // VF/VT, SVT and monitoring during CPR
constexpr int kFirstLaterType = 8;            // check breathing, configuration words, prompt fields
constexpr std::uint16_t kVersionWithPromptFields = 3;
constexpr std::uint16_t kVersionWithSoundLevel = 4;
constexpr std::uint16_t kVfVtRateOfEarlyTypes = 180;
constexpr std::uint8_t kManualButtonCompanion = 0xFF;

bool IsLaterType(int type) { return type >= kFirstLaterType && type <= kLastDeviceType; }

std::span<std::uint8_t, kOpParmsSize> BlockAt(std::span<std::uint8_t> buffer, std::size_t offset) {
    if (offset > buffer.size() || buffer.size() - offset < kOpParmsSize)
        throw std::out_of_range("parameter block outside its buffer");
    return buffer.subspan(offset).first<kOpParmsSize>();
}

std::span<const std::uint8_t, kOpParmsSize> BlockAt(std::span<const std::uint8_t> buffer, std::size_t offset) {
    if (offset > buffer.size() || buffer.size() - offset < kOpParmsSize)
        throw std::out_of_range("parameter block outside its buffer");
    return buffer.subspan(offset).first<kOpParmsSize>();
}

// Word fields that lie in the same order in both records, as pairs of offsets.
struct WordPair {
    std::size_t device;
    std::size_t doc;
};

constexpr WordPair kLeadingWords[] = {
    {OpParms::kSecondShockEnergy, F::kSecondShockEnergy},
    {OpParms::kMaxShocks, F::kMaxShocks},
    {OpParms::kSameEnergyAfterConversion, F::kSameEnergyAfterConversion},
    {OpParms::kDaylightSaving, F::kDaylightSaving},
    {OpParms::kElectrodeTest, F::kElectrodeTest},
    {OpParms::kVoiceRecording, F::kVoiceRecording},
};
constexpr WordPair kCprWords[] = {
    {OpParms::kCprPrompt, F::kContinueCprPrompt},
    {OpParms::kAsystolePrompt, F::kAsystolePrompt},
    {OpParms::kCprTime, F::kCprTime},
    {OpParms::kEnergyProtocol, F::kEnergyProtocol},
};
constexpr WordPair kRateWords[] = {
    {OpParms::kVfVtRate, F::kVfVtRate},
    {OpParms::kSvtRate, F::kSvtRate},
    {OpParms::kEcgMonitoringDuringCpr, F::kEcgMonitoringDuringCpr},
};
constexpr WordPair kConfigWords[] = {
    {OpParms::kConfigWord1, F::kConfigWord1},
    {OpParms::kConfigWord2, F::kConfigWord2},
};
constexpr WordPair kPromptWords[] = {
    {OpParms::kStartupPrompt, F::kInitialPrompt},
    {OpParms::kCprPromptSet, F::kCprPromptSet},
    {OpParms::kSelfTestTime, F::kSelfTestTime},
    {OpParms::kRemainInManualMode, F::kRemainInManualMode},
};
constexpr WordPair kSoundWords[] = {
    {OpParms::kPromptSoundLevel, F::kPromptSoundLevel},
};

template <std::size_t N>
void ToDevice(const OpParms& doc, OpParms& device, const WordPair (&pairs)[N]) {
    for (const WordPair& p : pairs) device.SetU16(p.device, doc.U16(p.doc));
}

template <std::size_t N>
void FromDevice(const OpParms& device, OpParms& doc, const WordPair (&pairs)[N]) {
    for (const WordPair& p : pairs) doc.SetU16(p.doc, device.U16(p.device));
}

void CopyText(std::span<const std::uint8_t> from, std::span<std::uint8_t> to) {
    std::copy_n(from.begin(), OpParms::kTextFieldSize, to.begin());
}

bool HoldsAnyOf(const OpParms& record, std::size_t from, std::size_t to) {
    const auto bytes = record.Bytes();
    return std::any_of(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(to),
                       [](std::uint8_t b) { return b != 0; });
}

// A card holds no parameter version (no card set writes one), so a later type's record is read
// at the version of the fields the card holds: a card set writes the prompt fields from version
// 3, the sound level from 4, and 0 in every byte it does not write. Read so, the next card set
// writes back exactly what the card held, and a later set over the link sends an AED no prompt
// field the card did not give, where reading every card at the newest layout would send them
// all. A card with none of them keeps the record's own version (the AED's read last), at most 2,
// so that the next card set writes none there either.
std::uint16_t CardLayoutVersion(const OpParms& card, std::uint16_t shownVersion) {
    if (HoldsAnyOf(card, OpParms::kPromptSoundLevel, OpParms::kPromptSoundLevel + 2)) return kVersionWithSoundLevel;
    if (HoldsAnyOf(card, OpParms::kStartupPrompt, OpParms::kPromptSoundLevel)) return kVersionWithPromptFields;
    return std::min<std::uint16_t>(shownVersion, kVersionWithPromptFields - 1);
}

}  // namespace

void CFileClass::PackParameterBlock(std::span<std::uint8_t> buffer, std::size_t offset) {
    const int type = TypeAsItStands();
    const bool factory = Host().IsFactoryMode();
    const bool groupA = IsLaterType(type) || theApp.m_bSilent != 0;
    const auto block = BlockAt(buffer, offset);
    OpParms& doc = m_opParms;
    OpParms device;
    std::copy(block.begin(), block.end(), device.MutableBytes().begin());

    ToDevice(doc, device, kLeadingWords);
    if (factory) {
        if (LocationTakesIdentity(m_dataLocation)) {
            CopyText(doc.Bytes().subspan(F::kModelNumber), device.MutableModelField());
            CopyText(doc.Bytes().subspan(F::kSerialNumber), device.MutableSerialField());
        } else {
            // Only the device's own memory takes an identity: the document keeps none either. Its
            // record still stands for its model, so the verification and what follows take the
            // type the set began with.
            EmptyModelField();
            doc.SetU8(F::kSerialNumber, 0);
        }
    }
    ToDevice(doc, device, kCprWords);
    ToDevice(doc, device, kRateWords);
    if (IsLaterType(type)) device.SetCheckBreathingPrompt(doc.U16(F::kCheckBreathingPrompt));
    if (type == kTypeWithDisplayOptions) {
        device.SetLcdContrast(doc.U32(F::kLcdContrast));
        device.SetWhiteScreen(doc.U32(F::kWhiteScreen));
        device.SetU8(OpParms::kManualButton, static_cast<std::uint8_t>(doc.U16(F::kManualButton) & 0xFF));
        device.SetManualButtonCompanion(kManualButtonCompanion);
    }
    // A device that reports no configuration words has none read from it, and is sent none. A PC
    // card, which keeps no version, carries them for every later type.
    const bool card = m_dataLocation == kLocationPcCard;
    if (CarriesConfigWords(type, doc.U16(F::kParameterVersion)) || (card && IsLaterType(type)))
        ToDevice(doc, device, kConfigWords);
    if (groupA) {
        const std::uint16_t version = doc.U16(F::kParameterVersion);
        if (version >= kVersionWithPromptFields) ToDevice(doc, device, kPromptWords);
        if (version >= kVersionWithSoundLevel) ToDevice(doc, device, kSoundWords);
    }
    std::copy(device.Bytes().begin(), device.Bytes().end(), block.begin());
}

void CFileClass::UnpackParameterBlock(std::span<const std::uint8_t> buffer, std::size_t offset, int copyIdentity,
                                      CFileClass* target) {
    UnpackParameterRecord(BlockAt(buffer, offset), target || copyIdentity,
                          (target ? *target : *this).m_opParms);
}

void CFileClass::UnpackParameterRecord(std::span<const std::uint8_t, qorvel::parameters::kOpParmsSize> block,
                                       bool copyIdentity, OpParms& doc) {
    OpParms device;
    std::copy(block.begin(), block.end(), device.MutableBytes().begin());
    const bool intoThis = &doc == &m_opParms;
    // A PC card carries neither the model nor the parameter version of its record: read into this
    // document, its record stands for the AED the program knows and keeps the version it had.
    const bool fromCard = intoThis && m_dataLocation == kLocationPcCard;
    const std::int32_t shownModel = ModelNumberAsItStands();
    const std::uint16_t shownVersion = doc.U16(F::kParameterVersion);

    FromDevice(device, doc, kLeadingWords);
    if (copyIdentity) {
        CopyText(device.ModelField(), doc.MutableBytes().subspan(F::kModelNumber));
        CopyText(device.SerialField(), doc.MutableBytes().subspan(F::kSerialNumber));
    } else {
        if (!intoThis) doc.SetU8(F::kModelNumber, 0);
        doc.SetU8(F::kSerialNumber, 0);
    }
    if (intoThis) {
        // A record that came with a model of its own follows it; one without stands for the
        // model it stood for, or the one a card is read as.
        if (copyIdentity && !(fromCard && doc.U8(F::kModelNumber) == 0)) ForgetEmptiedModel();
        else EmptyModelField(fromCard ? CardRecordModel(shownModel) : shownModel);
    }
    // This document's record as it now stands decides which fields follow: on a get it holds the
    // record's own model, on a verification the model that was written.
    const int type = TypeAsItStands();

    FromDevice(device, doc, kCprWords);
    if (type >= kFirstTypeWithRates) {
        FromDevice(device, doc, kRateWords);
    } else {
        // The early types keep no rates: they detect at a fixed VF/VT rate and treat no SVT.
        doc.SetU16(F::kVfVtRate, kVfVtRateOfEarlyTypes);
        doc.SetU16(F::kSvtRate, 0);
        doc.SetU16(F::kEcgMonitoringDuringCpr, 0);
    }
    if (IsLaterType(type)) doc.SetU16(F::kCheckBreathingPrompt, device.CheckBreathingPrompt());
    if (type == kTypeWithDisplayOptions) {
        doc.SetU32(F::kLcdContrast, device.LcdContrast());
        doc.SetU32(F::kWhiteScreen, device.WhiteScreen());
    }
    // A card that holds a version of its own (one another writer put there) gives it; the
    // earlier types' card records carry no field that a version decides.
    std::uint16_t version = device.ParameterVersion();
    if (fromCard && version == 0) version = IsLaterType(type) ? CardLayoutVersion(device, shownVersion) : shownVersion;
    doc.SetU16(F::kParameterVersion, version);
    // A card carries the configuration words of every later type, as its set writes them.
    if (CarriesConfigWords(type, version) || (fromCard && IsLaterType(type))) {
        FromDevice(device, doc, kConfigWords);
    } else {
        // A record without configuration words has none: those of a device read before must
        // not be shown for this one.
        doc.SetU16(F::kConfigWord1, 0);
        doc.SetU16(F::kConfigWord2, 0);
    }
    // Byte 88 is read from every device of the type, also from early H6 firmware, which keeps no
    // manual button of its own: the set writes the byte back, and it must be this device's own,
    // not what the record held before (another device's value, or the start value).
    if (type == kTypeWithDisplayOptions) doc.SetU16(F::kManualButton, device.ManualButton());
    if (IsLaterType(type) && version >= kVersionWithPromptFields) {
        FromDevice(device, doc, kPromptWords);
        if (version >= kVersionWithSoundLevel) FromDevice(device, doc, kSoundWords);
    } else {
        // A record without a prompt set has the standard one: the set of a device read before
        // must not judge this one's prompts.
        doc.SetU16(F::kCprPromptSet, 0);
    }
}

}  // namespace qorvel32
