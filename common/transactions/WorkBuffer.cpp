/*
 * Allocates the zeroed, fixed-size buffer a transaction works in; a failed allocation ends the
 * process instead of being reported to the caller.
 */
#include "common/transactions/WorkBuffer.h"

#include "common/parameters/ParameterHost.h"
#include "common/transactions/TransactionHost.h"
#include "common/transactions/TransactionRules.h"
#include "platform/ui/MessageBox.h"

#include <cstdlib>
#include <new>

namespace qorvel::transactions {

std::vector<std::uint8_t> TakeWorkBuffer(TransactionHost& host) {
    try {
        return std::vector<std::uint8_t>(kWorkBufferSize, 0);
    } catch (const std::bad_alloc&) {
        host.Parameters().ShowMessage(host.Rules().texts.outOfMemory, platform::ui::MB_ICONSTOP, 0);
        // The process ends here, so the message just shown is the only sign the user gets of the
        // cause.
        std::exit(1);
    }
}

}  // namespace qorvel::transactions
