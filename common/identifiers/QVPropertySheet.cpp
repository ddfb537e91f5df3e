#include "common/identifiers/QVPropertySheet.h"

namespace qorvel::identifiers {

QVPropertySheet::QVPropertySheet(IdentifierHost& host, std::string caption, platform::ui::Dialog* parent,
                                 unsigned selectPage)
    : PropertySheet(std::move(caption), parent, selectPage), m_userInfoPage(host), m_batteryIdPage(host),
      host_(host) {
    AddPages();
}

void QVPropertySheet::AddPages() {
    AddPage(m_userInfoPage);
    AddPage(m_batteryIdPage);
}

bool QVPropertySheet::OnInitDialog() {
    const bool result = PropertySheet::OnInitDialog();
    // Each page's buttons do the work at once: nothing is left to confirm or apply.
    SetButtonText(ID_CANCEL, host_.LoadText(TXT_DONE));
    for (int id : {ID_OK, ID_APPLY_NOW, ID_HELP}) ShowButton(id, false);
    CenterWindow();
    return result;
}

}  // namespace qorvel::identifiers
