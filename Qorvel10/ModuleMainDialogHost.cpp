/*
 * Builds, on first call, the module's one main-dialog host: the parameter host, the application
 * object, the link, theApp's options choice, callbacks into theApp, and the build date and time.
 */
#include "Qorvel10/ModuleMainDialogHost.h"

#include "Qorvel10/CQorvel10App.h"
#include "Qorvel10/ModuleHost.h"
#include "Qorvel10/ModuleLink.h"

namespace qorvel10 {

qorvel::module::AppMainDialogHost& MainDialogHost() {
    static qorvel::module::AppMainDialogHost host({
        .parameters = ParameterHost(),
        .app = theApp,
        .comm = theComm,
        .optionsChoice = theApp.m_nOptionsChoice,
        .readSettings = [] { theApp.ReadSettings(); },
        .runComPortDlg = [] { theApp.RunComPortDlg(); },
        .buildDate = __DATE__,
        .buildTime = __TIME__,
    });
    return host;
}

}  // namespace qorvel10
