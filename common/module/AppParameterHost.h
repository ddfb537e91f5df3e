#pragma once
// The device-parameter code's view of a module: its application object's message routine,
// texts, flags and device link, the lock count of its COM module, its global document and its
// tables. Both modules bind their parameter host this way; what differs is given at
// construction.
#include "common/module/ModuleApp.h"
#include "common/parameters/ParameterHost.h"
#include "platform/com/ComModule.h"

namespace qorvel::module {

class AppParameterHost final : public parameters::ParameterHost {
public:
    struct Binding {
        ModuleApp& app;
        parameters::ParameterDocument& document;
        // Its lock count is the count of calls in progress.
        platform::com::ComModule& comModule;
        const parameters::ParameterTables& tables;
        // The module's port detection.
        void (*autoDetect)();
        // Capability questions are answered from the AED identified last; when not, every code
        // answers no.
        bool answersCapabilities;
    };

    explicit AppParameterHost(const Binding& binding) : b_(binding) {}

    int ShowMessage(unsigned id, unsigned style, unsigned helpId) override;
    int ShowMessageText(std::string_view text, unsigned style, unsigned helpId) override;
    std::string LoadText(unsigned id) const override;
    bool IsFactoryMode() const override;
    long CallsInProgress() const override;
    parameters::CAedInfo& IdentifiedAed() override;
    bool IsFeatureSupported(int code) const override;
    int OpenDeviceLink(int renegotiate) override;
    void OnAutoDetect() override;
    parameters::ParameterDocument& Document() override;
    const parameters::ParameterTables& Tables() const override;

private:
    Binding b_;
};

}  // namespace qorvel::module
