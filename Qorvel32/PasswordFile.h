#pragma once
// The password file that other programs read: 0x1A, the length n, a clock byte R, the password's
// characters from the last to the first each XORed with the scrambling byte, and the complement
// of R. The scrambling byte is a setting ("PasswordScramble" in "Qorvel.ini"), so that it is not
// a key built into the program; the programs that read the file must use the same. The XOR only
// hides the text from a casual look; it is no encryption, and anyone with the file reads the
// password back.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace qorvel32 {

inline constexpr std::size_t kMaxPasswordLength = 255;
// The scrambling byte when the settings file names none.
inline constexpr std::uint8_t kDefaultPasswordScramble = 0x5A;

// The file's bytes for a password (cut to its first 255 characters), a clock byte and the
// scrambling byte.
std::string PasswordFileBytes(std::string_view password, std::uint8_t clockByte, std::uint8_t scramble);

// Replaces the file whole: a new file beside it, created 0600, written, made read-only (0400)
// and renamed over the path. A symbolic link at the path is replaced, never followed. False when
// any step failed; the old file then stays as it was.
bool WritePasswordFile(const std::filesystem::path& path, std::string_view password, std::uint8_t scramble);

}  // namespace qorvel32
