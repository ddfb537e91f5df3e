#include "common/link/Identification.h"

#include "common/link/CComm.h"
#include "common/link/LinkSetupStrings.h"
#include "common/link/LinkTypes.h"
#include "common/parameters/IdentityRecord.h"
#include "platform/doc/File.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

namespace qorvel::link {
namespace {

constexpr std::size_t kHostIdentityOffset = 10;

void Remove(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

}  // namespace

int ExchangeDeviceId(CComm& comm) {
    LinkHost& host = comm.Host();
    if (comm.UserCancelled()) return 0;  // nothing more is sent in an exchange the user cancelled
    comm.ShowMeter();

    std::array<std::uint8_t, xmodem::kBlockSize> block{};
    block[0] = CMD_GET_DEVICE_ID;
    if (!comm.Settings().fixedHostVersion) {
        ProductVersion v = host.GetProductVersion();
        comm.m_hostIdentity = qorvel::parameters::identity_record::Make(v.major, v.minor);
    }
    std::copy(comm.m_hostIdentity.begin(), comm.m_hostIdentity.end(), block.begin() + kHostIdentityOffset);

    // The files lie in the program folder; an empty path means the current directory.
    const auto commandPath = platform::JoinPath(host.ProgramPath(), kCommandFileName);
    {
        platform::File command;
        if (!command.Open(commandPath, platform::File::ModeWrite | platform::File::ModeCreate)) {
            host.ShowMessage(MSG_COMMAND_FILE_FAILED, 0, 0);
            return 0;
        }
        comm.UpdateMeter(0, TXT_SENDING_COMMAND, 1);
        // A block that did not reach the file would leave nothing to send.
        const bool written = command.Write(block);
        command.Close();
        if (comm.UserCancelled()) {  // during the meter's pause: nothing went out
            Remove(commandPath);
            comm.CloseMeter();
            return 0;
        }
        if (!written || !command.Open(commandPath, platform::File::ModeRead)) {
            host.ShowMessage(MSG_COMMAND_FILE_FAILED, 0, 0);
            Remove(commandPath);
            return 0;
        }
        const int sent = comm.SendData(command, 0);
        command.Close();
        Remove(commandPath);
        if (!sent) {
            comm.CloseMeter();
            return 0;
        }
    }

    comm.UpdateMeter(50, TXT_RECEIVING_DEVICE_ID, 1);
    const auto replyPath = platform::JoinPath(host.ProgramPath(), kVersionFileName);
    platform::File reply;
    if (!reply.Open(replyPath, platform::File::ModeWrite | platform::File::ModeCreate)) {
        host.ShowMessage(MSG_VERSION_FILE_FAILED, 0, 0);
        return 0;
    }
    const int received = comm.ReadData(reply, CMD_GET_DEVICE_ID, 0);
    reply.Close();
    if (!received) {
        comm.CloseMeter();
        Remove(replyPath);
        return 0;
    }
    comm.CompleteMeter();

    if (!reply.Open(replyPath, platform::File::ModeRead)) {
        host.ShowMessage(MSG_VERSION_FILE_FAILED, 0, 0);
        Remove(replyPath);
        return 0;
    }
    // A reply without its data block must not pass as an identity: the chunk buffer would still
    // hold the command that was sent.
    const std::size_t got = reply.Read(comm.m_ioBuffer);
    reply.Close();
    Remove(replyPath);
    if (got != comm.m_ioBuffer.size()) {
        host.ShowMessage(MSG_VERSION_FILE_FAILED, 0, 0);
        return 0;
    }
    return 1;
}

}  // namespace qorvel::link
