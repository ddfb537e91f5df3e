#pragma once
// This module's parameter document: the shared document bound to this module's host. The
// global theDoc lives for as long as the library is loaded; temporary ones inside one operation.
#include "common/parameters/ParameterDocument.h"

namespace qorvel10 {

class CFileClass : public qorvel::parameters::ParameterDocument {
public:
    CFileClass();
};

extern CFileClass theDoc;

}  // namespace qorvel10
