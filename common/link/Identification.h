#pragma once
// The identification exchange: command 12 carries the host's identity record to the device,
// which answers with its record in the reply header and a 128-byte identification reply
// (model, code version, serial number, capabilities). Both travel through two small files in
// the program folder that are deleted after each exchange.
#include <string_view>

namespace qorvel::link {

class CComm;

inline constexpr std::string_view kCommandFileName = "Command.tmp";
inline constexpr std::string_view kVersionFileName = "Version.tmp";

// Runs the exchange on the open link. 1 when the reply arrived: its 128 bytes are then in
// comm.m_ioBuffer for the module to take in. 0 on failure, after the message that belongs to it.
int ExchangeDeviceId(CComm& comm);

}  // namespace qorvel::link
