/*
 * Gives the application's temporary-file setup an empty body, so calling it does nothing.
 */
#include "Qorvel10/CQorvel10App.h"

namespace qorvel10 {

void CQorvel10App::InitTempFiles() {}

}  // namespace qorvel10
