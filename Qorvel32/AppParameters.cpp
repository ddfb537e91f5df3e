// The application object's settings, temporary files and Selectable Options: this module's
// entry points into the shared device-parameter code.
#include "Qorvel32/CQorvel32App.h"
#include "Qorvel32/ModuleHost.h"
#include "common/parameters/CParametersDlg.h"
#include "common/parameters/Settings.h"
#include "common/parameters/TempFiles.h"

namespace qorvel32 {

void CQorvel32App::InitTempFiles() { qorvel::parameters::InitTempFiles(ParameterHost()); }

void CQorvel32App::ReadSettings() { qorvel::parameters::ReadSettings(ParameterHost()); }

void CQorvel32App::WriteSetting(int code) { qorvel::parameters::WriteSetting(ParameterHost(), code); }

int CQorvel32App::RunParametersDlg() { return qorvel::parameters::RunParametersDlg(ParameterHost()); }

}  // namespace qorvel32
