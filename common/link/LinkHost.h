#pragma once
// What the link needs of the module it is compiled into: its message routine and texts, its
// silent and infrared flags, its product version, and the document's port, program path and the
// places that keep what the device told us.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace qorvel::link {

struct ProductVersion {
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
};

class LinkHost {
public:
    virtual ~LinkHost() = default;

    // The module's message routine (obeys silent mode).
    virtual int ShowMessage(unsigned id, unsigned style, unsigned helpId) = 0;
    virtual int ShowMessageText(std::string_view text, unsigned style, unsigned helpId) = 0;
    // A text of the module's string table (empty when the id has none).
    virtual std::string LoadText(unsigned id) const = 0;
    // The tail the port messages append: the module's "Error Code is" texts around the code.
    virtual std::string FormatErrorWithCode(long code) const = 0;
    // The system's text for the error that the failing call left. The error is taken at that
    // call: the messages shown since may have changed errno.
    virtual void ShowLastSystemError(int error) = 0;

    virtual bool IsSilent() const = 0;
    virtual bool IsIrMode() const = 0;
    virtual void SetIrMode(bool on) = 0;
    virtual ProductVersion GetProductVersion() const = 0;

    // The document's port number (1-8 are meaningful) and program path.
    virtual int PortNumber() const = 0;
    virtual std::filesystem::path ProgramPath() const = 0;
    // Where a reply's header block (128 or 1024 bytes) and the device's identity record go. A
    // header replaces the stored one whole; an empty one clears it.
    virtual void StoreReplyHeader(std::span<const std::uint8_t> header) = 0;
    virtual void StoreDeviceIdentity(std::span<const std::uint8_t, 14> record) = 0;
};

}  // namespace qorvel::link
