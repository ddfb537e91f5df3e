/*
 * Packs the global document's record into a kRecordBlockSize block of a buffer, and unpacks such a
 * block into a document, through the module's pack and unpack rules. ContextOf gives those rules
 * the feature test, the factory flag and the identity choice; BlockAt bounds the offset first.
 */
#include "common/transactions/ParameterBlock.h"

#include "common/parameters/ParameterDocument.h"
#include "common/parameters/ParameterHost.h"
#include "common/transactions/TransactionHost.h"
#include "common/transactions/TransactionRules.h"

#include <stdexcept>

namespace qorvel::transactions {

namespace {

// The lambda holds parameters by reference, so the context is only usable while the host's
// ParameterHost lives.
BlockContext ContextOf(TransactionHost& host, bool copyIdentity = true) {
    parameters::ParameterHost& parameters = host.Parameters();
    return {[&parameters](int code) { return parameters.IsFeatureSupported(code); }, parameters.IsFactoryMode(),
            copyIdentity};
}

template <typename Byte>
std::span<Byte, kRecordBlockSize> BlockAt(std::span<Byte> bytes, std::size_t offset) {
    // Testing offset first keeps the subtraction from wrapping: with 100 bytes and offset 120 it
    // would underflow and pass.
    if (offset > bytes.size() || bytes.size() - offset < kRecordBlockSize)
        throw std::out_of_range("parameter block outside its buffer");
    return bytes.subspan(offset).template first<kRecordBlockSize>();
}

}  // namespace

void PackParameterBlock(TransactionHost& host, std::span<std::uint8_t> buffer, std::size_t offset) {
    const TransactionRules& rules = host.Rules();
    rules.pack(host.Parameters().Document().m_opParms, BlockAt(buffer, offset), ContextOf(host));
}

void UnpackParameterBlock(TransactionHost& host, std::span<const std::uint8_t> source, std::size_t offset,
                          parameters::ParameterDocument* document, bool copyIdentity) {
    // VerifyWrittenParameters passes a scratch document here, so the global record stays untouched
    // while the reply is compared.
    parameters::ParameterDocument& target = document ? *document : host.Parameters().Document();
    host.Rules().unpack(BlockAt(source, offset), target.m_opParms, ContextOf(host, copyIdentity));
}

}  // namespace qorvel::transactions
