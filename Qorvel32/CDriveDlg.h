#pragma once
// "PCMCIA drives": the drives that hold the card file, one line each in the found-drive table's
// order, the first selected. OK (or a double click) takes the selected drive's root into the
// card path; without a selected line it asks for one and stays open.
#include "Qorvel32/PcCardDrives.h"
#include "platform/ui/Dialog.h"

namespace qorvel32 {

class CDriveDlg : public platform::ui::Dialog {
public:
    enum { IDD = 522, IDC_DRIVE_LIST = 2002 };

    explicit CDriveDlg(CardSearch& search, platform::ui::Dialog* parent = nullptr);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CardSearch& search_;
    int selected_ = -1;
};

platform::ui::DialogTemplate DriveDialogTemplate();

}  // namespace qorvel32
