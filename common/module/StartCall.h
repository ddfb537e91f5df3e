#pragma once
// The steps every Start method of a module's COM class takes: count the call, set up its
// temporary files, run the automation command or the main dialog, and hand the run result and
// the 60-byte identity block back to the host.
#include "platform/com/ComModule.h"
#include "platform/com/HResult.h"

namespace qorvel::module {

class ModuleApp;

enum class StartMethod { Start, Start2, Start3 };

// aedInfo (Start2, Start3) is the address of the host's buffer of at least 60 bytes; null: no
// copy. isfactory counts for Start3 only. Always S_OK (E_POINTER without errCode): every
// outcome travels in errCode.
platform::com::HRESULT RunStartMethod(ModuleApp& app, platform::com::ComModule& module, StartMethod method,
                                      const unsigned char* cmdline, unsigned char* aedInfo, int isfactory,
                                      int* errCode);

}  // namespace qorvel::module
