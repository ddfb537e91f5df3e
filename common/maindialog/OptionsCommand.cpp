/*
 * Runs the Options dialog on the host's stored choice and, on OK, maps that choice through the
 * module's routing to one action. Every path, cancel included, ends by ending an established link.
 */
#include "common/maindialog/OptionsCommand.h"

#include "common/link/PortDialogs.h"
#include "common/maindialog/MainDialogHost.h"
#include "common/parameters/ParameterHost.h"
#include "platform/ui/MessageBox.h"

namespace qorvel::maindialog {

void RunOptions(MainDialogHost& host, OptionsRouting routing, bool hiddenClearCardChoice) {
    link::COptionsDlg options(host.OptionsChoice(), hiddenClearCardChoice);
    if (options.DoModal() == platform::ui::IDOK) {
        // The dialog writes its result through the reference to OptionsChoice, so the choice is
        // read back from the host after DoModal.
        switch (routing(host.OptionsChoice())) {
        case OptionsAction::EstablishSpeed:
            host.ForgetBaudRate();
            if (host.Parameters().OpenDeviceLink(0))
                host.Parameters().ShowMessage(kMsgCommunicationsEstablished, platform::ui::MB_OK, 0);
            break;
        case OptionsAction::SelectPort:
            host.RunComPortDlg();
            break;
        case OptionsAction::Nothing:
            break;
        }
    }
    if (host.IsLinkEstablished()) host.EndLink();
}

}  // namespace qorvel::maindialog
