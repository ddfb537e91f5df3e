/*
 * Builds a main dialog's window-menu entries from string-table texts, and opens a download page
 * through an external opener program. When the page cannot be opened, the user is told through the
 * parameter host.
 */
#include "common/maindialog/SystemMenu.h"

#include "common/parameters/ParameterHost.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StartDetached.h"

namespace qorvel::maindialog {

void AddSystemMenuEntries(platform::ui::Dialog& dialog, const parameters::ParameterHost& host,
                          std::span<const SystemMenuEntry> entries) {
    for (const SystemMenuEntry& entry : entries) {
        // An entry whose text comes back empty is left out, so a module hides an entry by giving
        // it no text.
        std::string text = host.LoadText(entry.textId);
        if (!text.empty()) dialog.AddSystemMenuItem(entry.command, std::move(text));
    }
}

bool OpenDownloadPage(parameters::ParameterHost& host, std::string_view address, const std::string& opener) {
    // An empty address means no page is configured. The user is told, and false is returned before
    // anything is started.
    if (address.empty()) {
        host.ShowMessageText("No download page is configured for this build of Qorvel.",
                             platform::ui::MB_ICONINFORMATION, 0);
        return false;
    }
    // The address is passed as the opener's only argument, with no shell. If the start fails, the
    // message names both the address and the opener.
    if (!platform::ui::StartDetached(opener, {std::string(address)})) {
        host.ShowMessageText("The download page " + std::string(address) + " could not be opened: \"" + opener +
                                 "\" could not be started.",
                             platform::ui::MB_ICONEXCLAMATION, 0);
        return false;
    }
    return true;
}

}  // namespace qorvel::maindialog
