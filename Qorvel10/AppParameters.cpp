// The application object's settings, temporary files and Selectable Options: this module's
// entry points into the shared device-parameter code.
#include "Qorvel10/CQorvel10App.h"
#include "Qorvel10/ModuleHost.h"
#include "common/parameters/CParametersDlg.h"
#include "common/parameters/Settings.h"
#include "common/parameters/TempFiles.h"

namespace qorvel10 {

void CQorvel10App::InitTempFiles() { qorvel::parameters::InitTempFiles(ParameterHost()); }

void CQorvel10App::ReadSettings() { qorvel::parameters::ReadSettings(ParameterHost()); }

void CQorvel10App::WriteSetting(int code) { qorvel::parameters::WriteSetting(ParameterHost(), code); }

int CQorvel10App::RunParametersDlg() { return qorvel::parameters::RunParametersDlg(ParameterHost()); }

}  // namespace qorvel10
