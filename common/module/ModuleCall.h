#pragma once
// One call into a module (a Start method, the EstablishComm export) for its whole length.
#include "common/module/ModuleApp.h"

namespace qorvel::module {

// When the outermost call ends, what the link still shows goes with it: a meter a road left
// open and the hold on the user's input (DeviceLinkOpener::EndCallWindows). A call nested in
// another (a host's call while the outer call's dialog runs; one that comes while the outer call
// talks to the device is turned away before it begins) leaves them to the outer call.
class ModuleCall {
public:
    explicit ModuleCall(ModuleApp& app) : app_(app) { ++app_.callDepth_; }
    ~ModuleCall() {
        if (--app_.callDepth_ == 0) app_.DeviceLink().EndCallWindows();
    }
    ModuleCall(const ModuleCall&) = delete;
    ModuleCall& operator=(const ModuleCall&) = delete;

private:
    ModuleApp& app_;
};

}  // namespace qorvel::module
