#pragma once
// What the device-parameter code needs of the module it serves: the module's message routine and
// texts, its factory flag and count of calls in progress, the identity of the AED it identified
// last, its device link and port detection, its global document and the tables in which the
// modules differ. Each module implements this once; nothing here knows which module it is.
#include <string>
#include <string_view>

namespace qorvel::parameters {

class CAedInfo;
class ParameterDocument;
struct ParameterTables;

class ParameterHost {
public:
    virtual ~ParameterHost() = default;

    // The module's message routine (obeys silent mode) and its string table.
    virtual int ShowMessage(unsigned id, unsigned style, unsigned helpId) = 0;
    virtual int ShowMessageText(std::string_view text, unsigned style, unsigned helpId) = 0;
    // A text of the module's string table (empty when the id has none).
    virtual std::string LoadText(unsigned id) const = 0;

    virtual bool IsFactoryMode() const = 0;
    // The count of COM calls in progress; it numbers the temporary files.
    virtual long CallsInProgress() const = 0;

    // The application's record of the AED identified last, and the capability questions the
    // module answers from it.
    virtual CAedInfo& IdentifiedAed() = 0;
    virtual bool IsFeatureSupported(int code) const = 0;

    // Opens the device link through the application (non-zero on success).
    virtual int OpenDeviceLink(int renegotiate) = 0;
    // Finds the AED's port and UART type and puts them into the document.
    virtual void OnAutoDetect() = 0;

    // The module's global document and its data.
    virtual ParameterDocument& Document() = 0;
    virtual const ParameterTables& Tables() const = 0;
};

}  // namespace qorvel::parameters
