#pragma once
// Page "Battery Pack Identifier": reads and writes the numeric identifier of the battery pack in
// the AED. Before it overwrites an identifier it reads the current one and asks twice.
#include "common/exchange/CommandExchange.h"
#include "common/identifiers/IdentifierHost.h"
#include "platform/ui/PropertySheet.h"

#include <cstdint>
#include <span>
#include <string>

namespace qorvel::identifiers {

inline constexpr std::uint8_t CMD_GET_BATTERY_ID = 45;
inline constexpr std::uint8_t CMD_SET_BATTERY_ID = 46;

class CUserBattID : public platform::ui::PropertyPage {
public:
    enum {
        IDD = 135,
        IDC_BATTERY_ID = 1010,
        IDC_RESET_WINDOW = 1012,
        IDC_GET = 1233,
        IDC_SET = 1234,
    };
    static constexpr std::uint32_t kFirstId = 1;
    static constexpr std::uint32_t kLastId = 65000;
    // Characters the edit takes.
    static constexpr int kTextLength = 16;

    explicit CUserBattID(IdentifierHost& host);

    void OnGet();
    void OnSet();
    void OnResetWindow();

    // Takes the identifier at the offset of the block and shows it when it is a valid one;
    // otherwise the battery has none (the user is told).
    void ShowBatteryId(std::span<const std::uint8_t> block, int offset);

    // The identifier last read from the device; 0 means none.
    std::uint32_t m_nBatteryId = 0;
    std::string m_strBatteryId;

private:
    // The reading exchange of OnGet; within a set it only takes the identifier in.
    exchange::ExchangeOutcome ReadBatteryId();

    IdentifierHost& host_;
    // Set while OnSet runs, its reading of the current identifier included.
    bool settingBatteryId_ = false;
};

platform::ui::DialogTemplate BatteryIdTemplate();

}  // namespace qorvel::identifiers
