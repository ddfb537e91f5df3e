#pragma once
// The choice of where the next set puts the parameters (CDataLocationDlg: the AED's memory, its
// own card slot, a PC card) and where the next get reads them from (CData2LocationDlg: the AED's
// memory or a PC card). Each opens on the current DataLocation and writes the choice back on OK;
// Cancel leaves it. The card slot's radio is in the set dialog but never shown.
#include "Qorvel32/DataLocation.h"
#include "platform/ui/Dialog.h"

#include <cstdint>

namespace qorvel32 {

class CDataLocationDlg : public platform::ui::Dialog {
public:
    enum { IDD = 520, IDC_GROUP = 2010, IDC_INTERNAL_MEMORY = 2101, IDC_AED_CARD_SLOT = 2102, IDC_PC_CARD = 2103 };

    explicit CDataLocationDlg(std::uint8_t& dataLocation, platform::ui::Dialog* parent = nullptr);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    std::uint8_t& dataLocation_;
};

class CData2LocationDlg : public platform::ui::Dialog {
public:
    enum { IDD = 521, IDC_GROUP = 2010, IDC_INTERNAL_MEMORY = 2101, IDC_PC_CARD = 2103 };

    explicit CData2LocationDlg(std::uint8_t& dataLocation, platform::ui::Dialog* parent = nullptr);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    std::uint8_t& dataLocation_;
};

platform::ui::DialogTemplate SetLocationTemplate();
platform::ui::DialogTemplate GetLocationTemplate();

}  // namespace qorvel32
