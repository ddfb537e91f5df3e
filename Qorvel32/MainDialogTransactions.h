#pragma once
// The main dialog's Get, Set and Restore buttons: the shared transactions on this module's
// host, with the dialog seen through the transactions' view of it.
namespace qorvel32 {

class CQorvel9xDlg;

void RunGetTransaction(CQorvel9xDlg& dialog);
void RunSetTransaction(CQorvel9xDlg& dialog);
void RunRestoreTransaction(CQorvel9xDlg& dialog);

}  // namespace qorvel32
