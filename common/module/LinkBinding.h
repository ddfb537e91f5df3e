#pragma once
// The link object bound to a module: the link reaches the module's application object and
// global document through these, and the module reaches the link through them in turn. Both
// modules bind their link the same way; each adds only what is its own.
#include "common/link/CComm.h"
#include "common/link/LinkHost.h"
#include "common/link/PortSettingsHost.h"
#include "common/module/ModuleApp.h"
#include "common/parameters/ModelNumberLink.h"

namespace qorvel::parameters {
class ParameterDocument;
class ParameterHost;
}  // namespace qorvel::parameters

namespace qorvel::module {

// The link's view of the module: the application's message routine and flags, and the global
// document's port, program path, reply header and device identity. The tail of the port
// messages and the product version are the module's own.
class AppLinkHost : public link::LinkHost {
public:
    AppLinkHost(ModuleApp& app, parameters::ParameterDocument& doc) : app_(app), doc_(doc) {}

    int ShowMessage(unsigned id, unsigned style, unsigned helpId) override;
    int ShowMessageText(std::string_view text, unsigned style, unsigned helpId) override;
    std::string LoadText(unsigned id) const override;
    void ShowLastSystemError(int error) override;
    bool IsSilent() const override;
    bool IsIrMode() const override;
    void SetIrMode(bool on) override;
    int PortNumber() const override;
    std::filesystem::path ProgramPath() const override;
    void StoreReplyHeader(std::span<const std::uint8_t> header) override;
    void StoreDeviceIdentity(std::span<const std::uint8_t, 14> record) override;

private:
    ModuleApp& app_;
    parameters::ParameterDocument& doc_;
};

// OpenDeviceLink's view of the link object.
class CommOpener final : public DeviceLinkOpener {
public:
    explicit CommOpener(link::CComm& comm) : comm_(comm) {}
    int EstablishComm(int renegotiate) override { return comm_.EstablishComm(renegotiate); }
    int LinkProtocol() const override { return comm_.m_nLinkProtocol; }
    bool PortLossReported() const override { return comm_.PortLossReported(); }
    bool UserCancelled() const override { return comm_.UserCancelled(); }
    unsigned CancelsTaken() const override { return comm_.CancelsTaken(); }
    bool ExchangeUnderWay() const override { return comm_.AtWork(); }
    void EndCallWindows() override {
        comm_.CloseMeter();
        comm_.ReleaseUserInput();
    }

private:
    link::CComm& comm_;
};

// The model-number fetch's view of the link object.
class CommModelNumberLink final : public parameters::ModelNumberLink {
public:
    explicit CommModelNumberLink(link::CComm& comm) : comm_(comm) {}
    int IsQuiet() const override { return comm_.m_bQuiet; }
    void SetQuiet(int quiet) override { comm_.m_bQuiet = quiet; }
    int IsBaudRateKnown() const override { return comm_.m_bBaudKnown; }
    void SetBaudRateKnown(int known) override { comm_.SetBaudKnown(known); }
    void EndComm() override { comm_.EndComm(); }

private:
    link::CComm& comm_;
};

// The port dialogs' and the detection's view of the document's port settings; settings are
// written through the module's settings table.
class DocumentPortSettings final : public link::PortSettingsHost {
public:
    DocumentPortSettings(parameters::ParameterHost& host, link::CComm& comm) : host_(host), comm_(comm) {}

    int Port() const override;
    void SetPort(int port) override;
    std::uint32_t MoreComPorts() const override;
    void SetMoreComPorts(std::uint32_t on) override;
    void SetUartType(std::uint8_t type) override;
    void WriteSetting(int code) override;
    void RunComPortDlg() override;
    void RunResultsDlg() override;

private:
    parameters::ParameterHost& host_;
    link::CComm& comm_;
};

// The identification exchange on the open link, taken into the document and both identity
// records; 1 when the device answered.
int IdentifyDevice(link::CComm& comm, parameters::ParameterHost& host);

// The selection-method dialog and what follows it, with the link quiet meanwhile.
void RunAutoDetect(link::CComm& comm, link::PortSettingsHost& settings);

}  // namespace qorvel::module
