#pragma once
// The automation runner: one numbered command of a command line run without a window, its
// messages in the error log "CmdErrLog.txt" of the current directory, and the run result. The
// commands reuse the interactive code: a hidden main dialog gets and sets, hidden factory
// dialogs send battery requests, MBat tests and fixture commands, the module's calibration code
// reads and writes calibration files.
#include "common/automation/AutomationHost.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qorvel::automation {

inline constexpr const char* kErrorLogName = "CmdErrLog.txt";

// Runs the command the line names and returns the run result (1: the line names no command).
// Called in silent mode. Every run holds the log's advisory lock while it lasts, which keeps
// other runs off the folder's temporary files too, and the same lock of the identification
// files' folder when that is another: a run that cannot take them within the host's
// RunLockWait runs nothing and gives 3. A run that meets a run of the other module in this
// process does not wait for its own process's lock: it runs without a log.
int RunCommandLine(AutomationHost& host, std::string_view line);

// The AED's configuration into the parameter text file; false when the get failed or a device
// text cannot go into the file as it stands (then no file is written). A file that cannot take
// the text whole is reported.
bool GetConfigurationToFile(AutomationHost& host, const std::string& path);
// The parameter text file into the AED: whether the set completed. A file that did not load
// whole is not sent; what follows its last line is not read.
int SetConfigurationFromFile(AutomationHost& host, const std::string& path);
// Mode 3: the AED's calibration values into the file; mode 4: the file into the AED. What the
// module's calibration work returned.
int RunCalibrationCommand(AutomationHost& host, const std::string& path, int mode);
// One battery request with the lot number the dialog sends for the lot-number mode. Always 1.
int RunBatteryRequest(AutomationHost& host, int mode, std::uint32_t lotNumber);
// One MBat test. Always 1.
int RunMbatTest(AutomationHost& host, int test);
// One fixture command with the argument index and, when not empty, the value text; with an
// output path, the part of the value text the module's rule names goes into that file, but only
// when the device answered whole. False only when the file cannot be created or written whole.
bool RunFixtureCommandToFile(AutomationHost& host, int fixtureCommand, int argumentIndex,
                             const std::string& outputPath, const std::string& valueText);

}  // namespace qorvel::automation
