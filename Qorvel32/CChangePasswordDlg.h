#pragma once
// The new password, typed twice. OK with two entries that agree (letter case aside) writes the
// first one to the password file and ends the dialog with 1; Cancel ends it with 0 and writes
// nothing.
#include "platform/ui/Dialog.h"

#include <cstdint>

namespace qorvel32 {

class CChangePasswordDlg : public platform::ui::Dialog {
public:
    enum { IDD = 506, IDC_NEW_PASSWORD = 1051, IDC_RETYPE_PASSWORD = 1050 };

    explicit CChangePasswordDlg(platform::ui::Dialog* parent = nullptr);

    // 1 when the file holds the password of the first edit, 0 when it could not be written.
    std::uint16_t WritePasswordFile();

protected:
    void OnOK() override;
    void OnCancel() override;

private:
    void RefocusNewPassword();
};

platform::ui::DialogTemplate ChangePasswordTemplate();

}  // namespace qorvel32
