/*
 * Builds the one AppMainDialogHost on the first call, over the parameter host, theApp, theComm and
 * theApp's options choice. The settings read and the port dialog are reached through lambdas, and
 * the build fields carry this file's __DATE__ and __TIME__.
 */
#include "Qorvel32/ModuleMainDialogHost.h"

#include "Qorvel32/CQorvel32App.h"
#include "Qorvel32/ModuleHost.h"
#include "Qorvel32/ModuleLink.h"

namespace qorvel32 {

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

}  // namespace qorvel32
