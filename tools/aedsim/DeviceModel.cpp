#include "tools/aedsim/DeviceModel.h"

#include <algorithm>

namespace aedsim {
namespace {

void PutText(Block& b, std::size_t at, const std::string& text, std::size_t size) {
    for (std::size_t i = 0; i < size && i < text.size(); ++i) b[at + i] = static_cast<std::uint8_t>(text[i]);
}
void PutLe16(std::span<std::uint8_t> b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void PutLe32(std::span<std::uint8_t> b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t GetLe32(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
           std::uint32_t{b[at + 3]} << 24;
}

constexpr std::uint8_t kGetDeviceId = 0x0C;
constexpr std::uint8_t kGetParameters = 0x11;
constexpr std::uint8_t kSetParameters = 0x12;
constexpr std::uint8_t kSetParametersFactory = 0x13;
// The record's model and serial number fields.
constexpr std::size_t kModelAndSerial = 12;
constexpr std::size_t kModelAndSerialEnd = 28;

}  // namespace

Block DeviceModel::IdentificationReply() const {
    Block b{};
    PutText(b, 0, model, 8);
    PutText(b, 8, codeFamily, 2);
    PutText(b, 10, codeNumber, 2);
    PutText(b, 13, serial, 8);
    std::copy(capability.begin(), capability.end(), b.begin() + 56);
    return b;
}

Reply DeviceModel::Execute(std::span<const Block> blocks) {
    Reply reply;
    if (blocks.empty()) return reply;
    const std::uint8_t command = blocks[0][0];
    reply.header[0] = command;
    switch (command) {
    case kGetDeviceId:
        if (GetLe32(blocks[0], 10) == kIdentityMarker) {
            std::array<std::uint8_t, 14> host{};
            std::copy_n(blocks[0].begin() + 10, 14, host.begin());
            lastHostIdentity = host;
        }
        if (requiredHostVersion) {
            PutLe32(reply.header, 1, kIdentityMarker);
            PutLe16(reply.header, 5, 2);
            PutLe16(reply.header, 7, (*requiredHostVersion)[0]);
            PutLe16(reply.header, 9, (*requiredHostVersion)[1]);
        }
        reply.data.push_back(IdentificationReply());
        break;
    case kGetParameters:
        reply.data.push_back(parameters);
        break;
    case kSetParameters:
    case kSetParametersFactory: {
        if (blocks.size() > 1 && !ignoreSets) {
            // Outside the factory the model and serial number are not the host's to change.
            const Block kept = parameters;
            parameters = blocks[1];
            if (command == kSetParameters)
                std::copy(kept.begin() + kModelAndSerial, kept.begin() + kModelAndSerialEnd,
                          parameters.begin() + kModelAndSerial);
        }
        Block answer = parameters;
        PutLe32(answer, 124, setStatus);
        reply.data.push_back(answer);
        break;
    }
    default:
        reply.data.push_back(Block{});
        break;
    }
    return reply;
}

}  // namespace aedsim
