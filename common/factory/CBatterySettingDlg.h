#pragma once
// "Battery Settings": puts the AED's battery into a test or life mode, or writes a battery lot
// number after the battery's type. Every request is one battery-setting command with a 32-bit
// word; the reply's status word tells of a failed write. The automation runner uses the class
// without a window and calls SendBatteryRequest.
#include "common/exchange/CommandExchange.h"
#include "common/factory/BatterySettingTable.h"
#include "common/factory/FactoryHost.h"
#include "platform/ui/Dialog.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qorvel::factory {

inline constexpr std::uint8_t CMD_BATTERY_SETTING = 0x80;

class CBatterySettingDlg : public platform::ui::Dialog {
public:
    enum {
        IDD = 136,
        IDC_MODE_LIST = 1041,
        IDC_SET_LOT_NUMBER = 1057,
        IDC_LOT_NUMBER = 1058,
        IDC_LOT_NUMBER_LABEL = 1059,
        IDC_BATTERY_TYPE = 1062,
        IDC_FIRST_BATTERY_TYPE = 1063,  // one radio button per type from here on
    };
    // The mode that sends the lot number.
    static constexpr int kLotNumberMode = 255;

    explicit CBatterySettingDlg(FactoryHost& host, platform::ui::Dialog* parent = nullptr);

    // Sends one battery-setting command for the mode and checks the reply. Always 1.
    int SendBatteryRequest(int mode);
    // -2 for lot number 0, -3 for a reserved one, 1 otherwise.
    int CheckLotNumber() const;

    bool ShowLotNumberControls();
    bool SetBatteryTypeRadios(int type);
    void OnSetBatteryLotNumber();
    void OnBatteryType(int type);
    // Moves the members into the controls or, saving, back; false when a control holds what its
    // member cannot take (the user has been told). Without a window there is nothing to move.
    bool UpdateData(bool saveAndValidate);

    int m_bSetLotNumber = 1;
    std::uint32_t m_nLotNumber = 0;
    std::vector<std::string> m_strModes;
    int m_nMode = 0;
    int m_nBatteryType = 0;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    int TypeIndex(int type) const;
    // The exchange of SendBatteryRequest, and what became of it.
    exchange::ExchangeOutcome Request(int mode);

    FactoryHost& host_;
    const BatterySettingTable& table_;
};

platform::ui::DialogTemplate BatterySettingTemplate(const BatterySettingTable& table);

}  // namespace qorvel::factory
