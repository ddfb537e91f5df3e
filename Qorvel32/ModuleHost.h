#pragma once
// What the shared device-parameter code reaches of this module: the application object's message
// routine and flags, the module's string table, the global document and the module's tables.
#include "common/parameters/ParameterHost.h"

namespace qorvel32 {

class ModuleParameterHost final : public qorvel::parameters::ParameterHost {
public:
    int ShowMessage(unsigned id, unsigned style, unsigned helpId) override;
    int ShowMessageText(std::string_view text, unsigned style, unsigned helpId) override;
    std::string LoadText(unsigned id) const override;
    bool IsFactoryMode() const override;
    long CallsInProgress() const override;
    qorvel::parameters::CAedInfo& IdentifiedAed() override;
    // This module asks its devices no capability questions: every code answers no.
    bool IsFeatureSupported(int code) const override;
    int OpenDeviceLink(int renegotiate) override;
    void OnAutoDetect() override;
    qorvel::parameters::ParameterDocument& Document() override;
    const qorvel::parameters::ParameterTables& Tables() const override;
};

// The module's one host object.
ModuleParameterHost& ParameterHost();

}  // namespace qorvel32
