#pragma once
// The main dialogs' "Options" button: the Options dialog, then what the user chose there.
namespace qorvel::maindialog {

class MainDialogHost;

enum class OptionsAction { Nothing, SelectPort, EstablishSpeed };

// Which action a choice of the Options dialog stands for in the module.
using OptionsRouting = OptionsAction (*)(int choice);

// Runs the Options dialog modally (with its hidden third choice where the module's dialog has
// one); on OK carries out the chosen action (the port dialog, or a fresh link opening with
// message 6744 on success). An established link is ended afterwards.
void RunOptions(MainDialogHost& host, OptionsRouting routing, bool hiddenClearCardChoice = false);

inline constexpr unsigned kMsgCommunicationsEstablished = 6744;

}  // namespace qorvel::maindialog
