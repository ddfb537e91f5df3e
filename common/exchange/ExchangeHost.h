#pragma once
// What a command dialog needs of the module it is compiled into to run one exchange with the
// AED: the module's message routine and texts, its silent flag, opening the device link, the link
// object, the reply header the link keeps, and the paths of the temporary files.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace qorvel::link {
class CComm;
}

namespace qorvel::exchange {

class ExchangeHost {
public:
    virtual ~ExchangeHost() = default;

    // The module's message routine (obeys silent mode) and its string table.
    virtual int ShowMessage(unsigned id, unsigned style, unsigned helpId) = 0;
    virtual int ShowMessageText(std::string_view text, unsigned style, unsigned helpId) = 0;
    virtual std::string LoadText(unsigned id) const = 0;
    // Silent (automation) mode: no control may be touched.
    virtual bool IsSilent() const = 0;

    // Opens the device link through the application's routine, which reports its failures;
    // non-zero on success. A non-zero argument negotiates the baud rate afresh.
    virtual int OpenDeviceLink(int renegotiate) = 0;
    virtual link::CComm& Link() = 0;
    // The first block of the last reply, as the link kept it.
    virtual std::span<const std::uint8_t> ReplyHeader() const = 0;

    // The temporary files of the current call: commands and the replies of reading commands go
    // through the parameter file, the replies of writing commands through the error file.
    virtual std::filesystem::path ParameterFilePath() const = 0;
    virtual std::filesystem::path ErrorFilePath() const = 0;
};

}  // namespace qorvel::exchange
