#pragma once
// "User Defined Identifiers": the user-information page and the battery-identifier page on one
// sheet whose only button is "Done".
#include "common/identifiers/CUserBattID.h"
#include "common/identifiers/CUserInfo.h"
#include "common/identifiers/IdentifierHost.h"
#include "platform/ui/PropertySheet.h"

#include <string>

namespace qorvel::identifiers {

class QVPropertySheet : public platform::ui::PropertySheet {
public:
    QVPropertySheet(IdentifierHost& host, std::string caption, platform::ui::Dialog* parent = nullptr,
                    unsigned selectPage = 0);

    CUserInfo m_userInfoPage;
    CUserBattID m_batteryIdPage;

protected:
    bool OnInitDialog() override;

private:
    void AddPages();

    IdentifierHost& host_;
};

}  // namespace qorvel::identifiers
