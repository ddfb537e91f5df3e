/*
 * Reset empties the serial and the model and zeroes the identity block.
 */
#include "parameters/CAedInfo.h"

namespace qorvel10 {

void CAedInfo::Reset() {
    serial_.clear();
    model_ = 0;
    block_.fill(0);
}

}  // namespace qorvel10
