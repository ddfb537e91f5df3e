#pragma once
// Reading this binary's own version block. The same functions serve the module and the
// launcher; each binary supplies its caption and the texts of its three version messages.
#include <string>

namespace qorvel {

// The texts of the messages about a broken product version, for one binary.
struct VersionMessages {
    const char* caption;
    std::string minorBroken;  // no comma after the second number
    std::string majorBroken;  // no comma at all
    std::string empty;        // empty or missing product version
};
// Defined once in each binary that compiles these functions.
const VersionMessages& ThisBinaryVersionMessages();

class CVersionInfo {
public:
    virtual ~CVersionInfo() = default;
};

// The named string of this binary's version block; empty when it cannot be found.
std::string GetVersionInfoString(const std::string& name);
// The first two numbers of "ProductVersion"; a missing number reads 0 after its message.
void GetProductVersionNumbers(int* major, int* minor);
// The same for a given product-version text.
void ProductVersionNumbersOf(std::string text, int* major, int* minor);
// "a, b, c, d" becomes "a.b".
std::string FormatVersionShort(std::string version);
void GetVersionStrings(std::string& shortProductVersion, std::string& specialBuild);

}  // namespace qorvel
