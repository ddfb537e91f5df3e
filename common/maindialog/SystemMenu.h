#pragma once
// The entries a main dialog adds to its window menu, and what the "Help" entry opens.
#include "platform/ui/Dialog.h"

#include <span>
#include <string>
#include <string_view>

namespace qorvel::parameters {
class ParameterHost;
}

namespace qorvel::maindialog {

// A window-menu entry: its command and the string-table text it shows.
struct SystemMenuEntry {
    int command;
    unsigned textId;
};

// Adds each entry whose text is not empty.
void AddSystemMenuEntries(platform::ui::Dialog& dialog, const parameters::ParameterHost& host,
                          std::span<const SystemMenuEntry> entries);

// Opens the download page in the desktop's browser through the opener program, started without
// a shell. Tells the user when no address is configured or the opener cannot be started.
bool OpenDownloadPage(parameters::ParameterHost& host, std::string_view address,
                      const std::string& opener = "xdg-open");

}  // namespace qorvel::maindialog
