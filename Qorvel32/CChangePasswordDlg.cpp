/*
 * Checks the two masked entries against each other, ignoring case. When they agree, it writes the
 * first entry through the password-file writer, using the document's path and scramble value. A
 * mismatch or a failed write shows its message, then selects the first edit's text and gives it
 * focus while the dialog stays open.
 */
#include "Qorvel32/CChangePasswordDlg.h"

#include "Qorvel32/CFileClass.h"
#include "Qorvel32/CQorvel32App.h"
#include "Qorvel32/PasswordFile.h"
#include "platform/text/SameText.h"
#include "platform/ui/MessageBox.h"

#include <string>

namespace qorvel32 {
namespace {

// Message ids shown through theApp.ShowMessage with an exclamation icon.
constexpr unsigned kMsgPasswordsDiffer = 8048;
constexpr unsigned kMsgPasswordNotWritten = 8049;

}  // namespace

platform::ui::DialogTemplate ChangePasswordTemplate() {
    using D = CChangePasswordDlg;
    using platform::ui::ControlKind;
    // Both edits are masked and limited to kMaxPasswordLength characters.
    constexpr unsigned kMasked = platform::ui::ES_PASSWORD;
    constexpr int kLimit = static_cast<int>(kMaxPasswordLength);
    platform::ui::DialogTemplate t;
    t.id = D::IDD;
    t.caption = "Change Password";
    t.cx = 186;
    t.cy = 82;
    t.controls = {
        {platform::ui::IDC_STATIC, ControlKind::GroupBox, "New Password", 0, 7, 7, 114, 31},
        {D::IDC_NEW_PASSWORD, ControlKind::Edit, "", kMasked, 14, 18, 100, 13, kLimit},
        {platform::ui::IDC_STATIC, ControlKind::GroupBox, "Retype New Password", 0, 7, 44, 114, 31},
        {D::IDC_RETYPE_PASSWORD, ControlKind::Edit, "", kMasked, 14, 55, 100, 13, kLimit},
        {1, ControlKind::DefPushButton, "&OK", 0, 129, 7, 50, 14},
        {2, ControlKind::PushButton, "&Cancel", 0, 129, 25, 50, 14},
    };
    return t;
}

CChangePasswordDlg::CChangePasswordDlg(platform::ui::Dialog* parent) : Dialog(ChangePasswordTemplate(), parent) {}

void CChangePasswordDlg::OnOK() {
    const std::string first = GetDlgItemText(IDC_NEW_PASSWORD);
    const std::string second = GetDlgItemText(IDC_RETYPE_PASSWORD);
    // For example, "Abc" and "aBC" count as agreeing, and it is the first edit's text, "Abc", that
    // is written.
    if (!platform::SameTextIgnoringCase(first, second)) {
        theApp.ShowMessage(kMsgPasswordsDiffer, platform::ui::MB_ICONEXCLAMATION, 0);
        RefocusNewPassword();
        return;
    }
    if (WritePasswordFile() == 1) {
        EndDialog(1);
        return;
    }
    theApp.ShowMessage(kMsgPasswordNotWritten, platform::ui::MB_ICONEXCLAMATION, 0);
    RefocusNewPassword();
}

void CChangePasswordDlg::OnCancel() { EndDialog(0); }

void CChangePasswordDlg::RefocusNewPassword() {
    SelectEditText(IDC_NEW_PASSWORD);
    SetFocusTo(IDC_NEW_PASSWORD);
}

// Reads the edit again rather than using OnOK's copy, and maps the writer's bool to 1 or 0.
std::uint16_t CChangePasswordDlg::WritePasswordFile() {
    return qorvel32::WritePasswordFile(theDoc.m_passwordFilePath, GetDlgItemText(IDC_NEW_PASSWORD),
                                       theDoc.m_passwordScramble)
               ? 1
               : 0;
}

}  // namespace qorvel32
