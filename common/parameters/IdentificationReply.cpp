#include "common/parameters/IdentificationReply.h"

#include "common/parameters/ParameterDocument.h"
#include "common/parameters/ParameterHost.h"

#include <algorithm>
#include <array>
#include <string>

namespace qorvel::parameters {
namespace {

// Offsets in the identification reply.
constexpr std::size_t kReplyModel = 0;
constexpr std::size_t kReplyCodeFamily = 8;
constexpr std::size_t kReplyCodeNumber = 10;
constexpr std::size_t kReplySerial = 13;

// Characters of the reply up to the first zero byte, as the texts are kept.
std::string ReplyText(std::span<const std::uint8_t> bytes) {
    auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    return std::string(bytes.begin(), end);
}

}  // namespace

void TakeIdentificationReply(ParameterHost& host, std::span<const std::uint8_t, kIdentificationReplySize> reply) {
    ParameterDocument& doc = host.Document();
    doc.m_modelText = ReplyText(reply.subspan(kReplyModel, 8));
    doc.m_serialText = ReplyText(reply.subspan(kReplySerial, 8));
    // "xx.yy": the firmware family, a point, the two-digit number.
    const std::array<std::uint8_t, 5> code{reply[kReplyCodeFamily], reply[kReplyCodeFamily + 1], '.',
                                           reply[kReplyCodeNumber], reply[kReplyCodeNumber + 1]};
    doc.m_codeVersionText = ReplyText(code);

    host.IdentifiedAed().ParseIdentity(reply);
    doc.m_aedInfo.ParseIdentity(reply);
}

}  // namespace qorvel::parameters
