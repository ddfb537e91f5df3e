// A stand-in for the Qorvel10 module, loaded by the real launcher through the class
// registrations. Its version comes from its own version block; Start3 acts on the line:
//   "result <n> ..."   returns run result n (decimal or 0x hexadecimal)
//   "fail ..."         reports failure
//   "echo <path> ..."  writes the line it received to <path>
#include "Qorvel10/IQorvel10x.h"
#include "common/version/VersionInfo.h"
#include "platform/com/ComObject.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace fake {

using namespace platform::com;

class FakeServer : public qorvel10::IQorvel10x {
public:
    using Interface = qorvel10::IQorvel10x;
    static constexpr IID InterfaceId = qorvel10::IID_IQorvel10x;

    HRESULT Start(unsigned char*, int* errCode) override { *errCode = 0; return S_OK; }
    HRESULT Start2(unsigned char*, unsigned char**, int* errCode) override { *errCode = 0; return S_OK; }
    HRESULT Start3(unsigned char* cmdline, unsigned char**, int, int* errCode) override {
        std::string line = reinterpret_cast<const char*>(cmdline);
        std::istringstream words(line);
        std::string verb, argument;
        words >> verb >> argument;
        if (verb == "fail") return E_FAIL;
        if (verb == "echo") std::ofstream(argument, std::ios::binary) << line;
        *errCode = verb == "result" ? static_cast<int>(std::strtol(argument.c_str(), nullptr, 0)) : 0;
        return S_OK;
    }
    HRESULT GetComVersion(int* major, int* minor) override {
        qorvel::GetProductVersionNumbers(major, minor);
        return S_OK;
    }

protected:
    FakeServer() = default;
    ~FakeServer() = default;
};

ComModule& Module() {
    static ComModule module;
    return module;
}

}  // namespace fake

namespace qorvel {
const VersionMessages& ThisBinaryVersionMessages() {
    static const VersionMessages messages{"Fake", "fake: minor broken", "fake: major broken", "fake: version empty"};
    return messages;
}
}  // namespace qorvel

extern "C" __attribute__((visibility("default"))) platform::com::HRESULT DllGetClassObject(
    const platform::com::CLSID& clsid, const platform::com::IID& iid, void** object) {
    if (clsid != qorvel10::CLSID_Qorvel10x) return platform::com::CLASS_E_CLASSNOTAVAILABLE;
    static platform::com::ClassFactory<fake::FakeServer> factory(fake::Module());
    return factory.QueryInterface(iid, object);
}
