#pragma once
// The launcher's process exit statuses. A process keeps 8 bits of its status, so the module's
// run results and the launcher's own failures are mapped to distinct small numbers.

namespace qorvel {

enum ExitStatus : int {
    kExitSuccess = 0,          // the module ran and reported nothing
    kExitNoCommand = 1,        // the line named no command and the main dialog ran
    kExitMessagesLogged = 3,   // an automation run wrote messages to the error log
    kExitDeviceRefused = 4,    // a get or set ended because the device was refused
    kExitOtherResult = 9,      // any other run result of the module
    kExitOleInitFailed = 10,
    kExitModuleNotCreated = 11,
    kExitVersionMismatch = 12,
    kExitStartFailed = 13,
    kExitCommandLineTooLong = 14,  // longer than the module takes: nothing ran
};

// The status for a run result of the module.
constexpr int ExitStatusOfRunResult(int result) {
    switch (result) {
    case 0: return kExitSuccess;
    case 1: return kExitNoCommand;
    case 3: return kExitMessagesLogged;
    case 0x7F00: return kExitDeviceRefused;
    default: return kExitOtherResult;
    }
}

}  // namespace qorvel
