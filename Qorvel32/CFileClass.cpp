/*
 * Device-type and firmware tests on the parameter document. Each firmware test reads the stored
 * code-version text, and the type tests go through GetAedType.
 */
#include "Qorvel32/CFileClass.h"

#include "Qorvel32/data/DeviceType.h"
#include "Qorvel32/data/Firmware.h"

namespace qorvel32 {

bool CFileClass::IsEarlyDeviceType(std::int32_t model) {
    const int type = GetAedType(model);
    return type >= 1 && type <= kLastEarlyDeviceType;
}

int CFileClass::TypeAsItStands() {
    const std::int32_t model = ModelNumberAsItStands();
    // A model of zero or below gives kDeviceTypeNotSupported without asking GetAedType.
    return model > 0 ? GetAedType(model) : kDeviceTypeNotSupported;
}

bool CFileClass::IsLateD4Firmware() const { return IsLateD4(m_codeVersionText); }
bool CFileClass::IsEarlyH6Firmware() const { return IsEarlyH6(m_codeVersionText); }
bool CFileClass::IsH6FirmwareBelow23() const { return IsH6Below23(m_codeVersionText); }

bool CFileClass::KeepsNoManualButton(int type) const {
    return type == kTypeWithDisplayOptions && IsEarlyH6Firmware();
}

}  // namespace qorvel32
