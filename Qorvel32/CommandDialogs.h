#pragma once
// This module's identifier sheet (the shared one on this module's host and settings) and the
// call that runs it for the main dialog.
#include "common/identifiers/QVPropertySheet.h"

#include <string>

namespace qorvel32 {

class QVPropertySheet : public qorvel::identifiers::QVPropertySheet {
public:
    QVPropertySheet(std::string caption, platform::ui::Dialog* parent = nullptr, unsigned selectPage = 0);
};

// "&User Defined Identifiers": the identifier sheet with the caption, modally, without a parent,
// its first page shown.
int RunIdentifierSheet(const std::string& caption);

}  // namespace qorvel32
