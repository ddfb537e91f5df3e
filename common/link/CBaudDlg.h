#pragma once
// The message shown while the communication speed is negotiated: one text, no buttons.
#include "platform/ui/Dialog.h"

namespace qorvel::link {

class CBaudDlg final : public platform::ui::Dialog {
public:
    enum : int { IDD = 503, IDC_TEXT = 2011 };
    CBaudDlg();
    ~CBaudDlg() override;
    // Creates the window and paints it at once; false when no window can be made.
    bool Show();
};

}  // namespace qorvel::link
