#include "Qorvel32/CommandDialogs.h"

#include "Qorvel32/ModuleCommandHost.h"

namespace qorvel32 {

QVPropertySheet::QVPropertySheet(std::string caption, platform::ui::Dialog* parent, unsigned selectPage)
    : qorvel::identifiers::QVPropertySheet(CommandHost(), std::move(caption), parent, selectPage) {}

int RunIdentifierSheet(const std::string& caption) {
    QVPropertySheet sheet(caption, nullptr, 0);
    return sheet.DoModal();
}

}  // namespace qorvel32
