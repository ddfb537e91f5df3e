/*
 * Answers capability questions from m_aedInfo; a device counts as accepted only when its
 * compatibility check returns AED_ACCEPTED.
 */
#include "Qorvel10/CQorvel10App.h"

namespace qorvel10 {

bool CQorvel10App::IsFeatureSupported(int code) const { return m_aedInfo.IsFeatureSupported(code); }

bool CQorvel10App::IsDeviceAccepted() const { return m_aedInfo.CheckCompatibility() == qorvel::parameters::AED_ACCEPTED; }

}  // namespace qorvel10
