#pragma once
// This module's parameter document: the shared document bound to this module's host. Its record
// store holds this module's OpParmsDoc (data/OpParmsDoc.h), read and written by those offsets
// and never by OpParms's named fields, which follow the device's layout. The global theDoc
// lives for as long as the library is loaded; temporary ones inside one operation.
#include "Qorvel32/data/OpParmsDoc.h"
#include "common/parameters/ParameterDocument.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace qorvel32 {

class CFileClass : public qorvel::parameters::ParameterDocument {
public:
    CFileClass();

    // Whether the model's device type (as GetAedType gives it) is one of the early types.
    bool IsEarlyDeviceType(std::int32_t model);
    // The device type of the record as it stands: its model, or the one an emptied model field
    // still stands for. Nothing is fetched from the device to find one.
    int TypeAsItStands();

    // Tests of the code-version text ("D4.yy", "H6.yy").
    bool IsLateD4Firmware() const;     // D4, 20 or more
    bool IsEarlyH6Firmware() const;    // H6, below 12
    bool IsH6FirmwareBelow23() const;  // H6, below 23
    // Whether the type is type 10 on early H6 firmware, which keeps no manual button: the record
    // carries its byte 88 as the device gave it, and nothing shows or checks it as a button.
    bool KeepsNoManualButton(int type) const;

    // The record's field of the device's parameter version.
    std::uint16_t ParameterVersion() const { return m_opParms.U16(OpParmsDoc::kParameterVersion); }

    // The record in the device's 128-byte layout (OpParms) and back, for the device, its card
    // slot and the PC card. Called on the global document: the device type of its record as it
    // stands decides which fields travel (the link is never opened for it).
    // Pack writes this record into the 128 bytes of buffer from offset; bytes it does not write
    // keep what the buffer holds. The type is taken before the factory empties the identity.
    void PackParameterBlock(std::span<std::uint8_t> buffer, std::size_t offset);
    // Unpack reads the 128 bytes of buffer from offset into target, or into this document when
    // target is null. The model and serial numbers are copied when a target is given or
    // copyIdentity is set, and emptied otherwise; the type is taken after that, so a record read
    // into this document follows its own model. Without one (emptied, or none on a PC card) it
    // stands for the model it stood for before, or on a PC card for CardRecordModel's. A PC card
    // that holds no parameter version gives the record the one of the fields it holds (see
    // ParameterBlock.cpp), and every later type's configuration words.
    void UnpackParameterBlock(std::span<const std::uint8_t> buffer, std::size_t offset, int copyIdentity,
                              CFileClass* target);
    // The same for one device record into a record in this module's layout, wherever it lies.
    void UnpackParameterRecord(std::span<const std::uint8_t, qorvel::parameters::kOpParmsSize> block,
                               bool copyIdentity, qorvel::parameters::OpParms& record);

    // The model a PC card's record is read as: a card carries none. The AED's read or identified
    // last; before any, the AED attached, identified now (the link tells once when none answers);
    // failing that, shownModel, the one the record shown before the card stood for.
    std::int32_t CardRecordModel(std::int32_t shownModel);
};

extern CFileClass theDoc;

}  // namespace qorvel32
