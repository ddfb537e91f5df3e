/*
 * Answers the main dialog's silent-mode and link questions from the module's application and link
 * objects.
 */
#include "common/module/AppMainDialogHost.h"

#include "common/link/CComm.h"
#include "common/module/ModuleApp.h"

namespace qorvel::module {

bool AppMainDialogHost::IsSilent() const { return b_.app.m_bSilent != 0; }
// Clears the link's known-baud flag to 0.
void AppMainDialogHost::ForgetBaudRate() { b_.comm.SetBaudKnown(0); }
bool AppMainDialogHost::IsLinkEstablished() const { return b_.comm.IsCommEstablished(); }
void AppMainDialogHost::EndLink() { b_.comm.EndComm(); }

}  // namespace qorvel::module
