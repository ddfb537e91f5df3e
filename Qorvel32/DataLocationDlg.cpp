/*
 * Builds the two location dialogs' templates in code and moves the DataLocation byte between their
 * radios and the caller's variable. Each dialog holds a reference to the byte it was given, so
 * OnOK writes straight into it, and Cancel ends without writing. The app's Run calls pass
 * theDoc.m_dataLocation, or in silent mode set it to internal memory without any dialog.
 */
#include "Qorvel32/DataLocationDlg.h"

#include "Qorvel32/CFileClass.h"
#include "Qorvel32/CQorvel32App.h"

namespace qorvel32 {

using platform::ui::ControlKind;
using platform::ui::WS_GROUP;
using platform::ui::WS_HIDDEN;

platform::ui::DialogTemplate SetLocationTemplate() {
    using D = CDataLocationDlg;
    platform::ui::DialogTemplate t;
    t.id = D::IDD;
    t.caption = "Set Option Parameters";
    t.cx = 186;
    t.cy = 80;
    // Sizes are in dialog units. WS_GROUP on the first radio starts the radio group, and ids 1 and
    // 2 are the OK and Cancel buttons.
    t.controls = {
        {D::IDC_GROUP, ControlKind::GroupBox, "", 0, 7, 4, 114, 69},
        {D::IDC_INTERNAL_MEMORY, ControlKind::RadioButton, "&Internal Memory", WS_GROUP, 15, 15, 100, 10},
        {D::IDC_AED_CARD_SLOT, ControlKind::RadioButton, "AED Card &Slot", WS_HIDDEN, 15, 34, 100, 10},
        {D::IDC_PC_CARD, ControlKind::RadioButton, "&PC Card (PCMCIA) Socket", 0, 15, 53, 100, 10},
        {1, ControlKind::DefPushButton, "&OK", 0, 129, 7, 50, 14},
        {2, ControlKind::PushButton, "&Cancel", 0, 129, 25, 50, 14},
    };
    return t;
}

platform::ui::DialogTemplate GetLocationTemplate() {
    using D = CData2LocationDlg;
    platform::ui::DialogTemplate t;
    t.id = D::IDD;
    t.caption = "Get Option Parameters";
    t.cx = 186;
    t.cy = 60;
    // The get template has no card-slot radio at all, so its group box ends 20 units higher and
    // the dialog is 20 units shorter.
    t.controls = {
        {D::IDC_GROUP, ControlKind::GroupBox, "", 0, 7, 4, 114, 49},
        {D::IDC_INTERNAL_MEMORY, ControlKind::RadioButton, "&Internal Memory", WS_GROUP, 15, 15, 100, 10},
        {D::IDC_PC_CARD, ControlKind::RadioButton, "&PC Card (PCMCIA) Socket", 0, 15, 34, 100, 10},
        {1, ControlKind::DefPushButton, "&OK", 0, 129, 7, 50, 14},
        {2, ControlKind::PushButton, "&Cancel", 0, 129, 25, 50, 14},
    };
    return t;
}

CDataLocationDlg::CDataLocationDlg(std::uint8_t& dataLocation, platform::ui::Dialog* parent)
    : Dialog(SetLocationTemplate(), parent), dataLocation_(dataLocation) {}

// A card slot named by the settings file selects its hidden radio: the user then sees nothing
// selected, and OK keeps the card slot.
bool CDataLocationDlg::OnInitDialog() {
    switch (dataLocation_) {
    case kLocationInternalMemory: CheckDlgButton(IDC_INTERNAL_MEMORY, true); break;
    case kLocationAedCardSlot: CheckDlgButton(IDC_AED_CARD_SLOT, true); break;
    default: CheckDlgButton(IDC_PC_CARD, true); break;
    }
    return true;
}

void CDataLocationDlg::OnOK() {
    // The radios are tested in order: internal memory, then the hidden card slot, then anything
    // else. With no radio checked, OK stores kLocationPcCard.
    if (IsDlgButtonChecked(IDC_INTERNAL_MEMORY)) dataLocation_ = kLocationInternalMemory;
    else if (IsDlgButtonChecked(IDC_AED_CARD_SLOT)) dataLocation_ = kLocationAedCardSlot;
    else dataLocation_ = kLocationPcCard;
    Dialog::OnOK();
}

CData2LocationDlg::CData2LocationDlg(std::uint8_t& dataLocation, platform::ui::Dialog* parent)
    : Dialog(GetLocationTemplate(), parent), dataLocation_(dataLocation) {}

// A get never reads the AED's card slot: anything but the AED's memory opens on the PC card.
bool CData2LocationDlg::OnInitDialog() {
    // For example, a stored 2 (card slot) opens with the PC card radio checked, and OK then stores
    // 3.
    CheckDlgButton(dataLocation_ == kLocationInternalMemory ? IDC_INTERNAL_MEMORY : IDC_PC_CARD, true);
    return true;
}

void CData2LocationDlg::OnOK() {
    // Only two values can come out of this dialog, so a card-slot value read in is never written
    // back.
    dataLocation_ = IsDlgButtonChecked(IDC_INTERNAL_MEMORY) ? kLocationInternalMemory : kLocationPcCard;
    Dialog::OnOK();
}

// Automation always works with the AED's memory over the serial link.
int CQorvel32App::RunSetLocationDlg() {
    if (m_bSilent) {
        theDoc.m_dataLocation = kLocationInternalMemory;
        // Returns 1, the id of the OK button, as though the dialog had been confirmed.
        return 1;
    }
    CDataLocationDlg dialog(theDoc.m_dataLocation);
    return dialog.DoModal();
}

int CQorvel32App::RunGetLocationDlg() {
    if (m_bSilent) {
        theDoc.m_dataLocation = kLocationInternalMemory;
        return 1;
    }
    CData2LocationDlg dialog(theDoc.m_dataLocation);
    return dialog.DoModal();
}

}  // namespace qorvel32
