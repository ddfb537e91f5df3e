#pragma once
// The buffer a transaction builds its command in and reads the reply into.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qorvel::transactions {

class TransactionHost;

inline constexpr std::size_t kWorkBufferSize = 512;

// A zeroed work buffer. Without memory for it the module cannot go on: its message (stop
// icon), then the process ends with exit code 1.
std::vector<std::uint8_t> TakeWorkBuffer(TransactionHost& host);

}  // namespace qorvel::transactions
