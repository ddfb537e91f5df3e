/*
 * Builds the password file's bytes and writes them through a replacement file: WritePasswordFile
 * takes a clock byte from the processor-time clock and passes the bytes from PasswordFileBytes to
 * the replacement file, whose commit puts them at the path.
 */
#include "Qorvel32/PasswordFile.h"

#include "platform/doc/ReplacementFile.h"

#include <ctime>

namespace qorvel32 {
namespace {

constexpr char kFileMark = 0x1A;
constexpr mode_t kReadOnly = 0400;

}  // namespace

// Example: password "ab", clock byte 0x10 and scramble 0x5A give 1A 02 10 38 3B EF, that is 'b'
// then 'a' each XORed with 0x5A, and then ~0x10.
std::string PasswordFileBytes(std::string_view password, std::uint8_t clockByte, std::uint8_t scramble) {
    password = password.substr(0, kMaxPasswordLength);
    std::string bytes;
    bytes.reserve(password.size() + 4);
    bytes.push_back(kFileMark);
    bytes.push_back(static_cast<char>(password.size()));
    bytes.push_back(static_cast<char>(clockByte));
    for (auto it = password.rbegin(); it != password.rend(); ++it)
        bytes.push_back(static_cast<char>(static_cast<unsigned char>(*it) ^ scramble));
    bytes.push_back(static_cast<char>(static_cast<std::uint8_t>(~clockByte)));
    return bytes;
}

bool WritePasswordFile(const std::filesystem::path& path, std::string_view password, std::uint8_t scramble) {
    // The processor-time clock's low bits differ from run to run.
    const auto clockByte = static_cast<std::uint8_t>(static_cast<unsigned long>(std::clock()) & 0xFF);
    platform::ReplacementFile file(path);
    // The && chain stops at the first step that fails, so nothing is committed after a failed
    // write.
    return file.Valid() && file.WriteAll(PasswordFileBytes(password, clockByte, scramble), kReadOnly) && file.CommitAs(path);
}

}  // namespace qorvel32
