#pragma once
// The document's record as the set command carries it, and a received record into a document,
// each by the module's rules (TransactionRules::pack and unpack).
#include <cstddef>
#include <cstdint>
#include <span>

namespace qorvel::parameters {
class ParameterDocument;
}

namespace qorvel::transactions {

class TransactionHost;

// Writes the global document's record as the device receives it to buffer + offset; the
// document's record stays as it is. Throws std::out_of_range when 128 bytes do not fit there.
void PackParameterBlock(TransactionHost& host, std::span<std::uint8_t> buffer, std::size_t offset);
// Takes the 128 bytes at source + offset into the document's record (the global one when none
// is given), with the block's model and serial number where copyIdentity says so. Throws
// std::out_of_range when the source is shorter.
void UnpackParameterBlock(TransactionHost& host, std::span<const std::uint8_t> source, std::size_t offset,
                          parameters::ParameterDocument* document = nullptr, bool copyIdentity = true);

}  // namespace qorvel::transactions
