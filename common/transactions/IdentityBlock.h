#pragma once
// The 60-byte identity block of the document's AED record into the application's, which the
// module hands to its hosts.
#include "common/parameters/CAedInfo.h"

#include <algorithm>

namespace qorvel::transactions {

inline void CopyIdentityBlock(const parameters::CAedInfo& from, parameters::CAedInfo& to) {
    std::ranges::copy(from.Block(), to.MutableBlock().begin());
}

}  // namespace qorvel::transactions
