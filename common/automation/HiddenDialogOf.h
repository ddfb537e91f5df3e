#pragma once
// A module's main dialog as the automation runner drives it: constructed without a parent and
// never shown, so no control is ever touched. Any main dialog with the three transaction
// members serves.
#include "common/automation/AutomationHost.h"

#include <memory>
#include <new>

namespace qorvel::automation {

template <class Dialog>
class HiddenDialogOf final : public HiddenMainDialog {
public:
    bool GetAedParameters() override { return dialog_.GetAedParameters(); }
    bool SetAedParameters(int* result, int attempt) override { return dialog_.SetAedParameters(result, attempt); }
    void ShowSetResult(bool completed, int result) override { dialog_.ShowSetResult(completed, result); }

private:
    Dialog dialog_{nullptr};
};

// A hidden main dialog for one command; null when it cannot be made.
template <class Dialog>
std::unique_ptr<HiddenMainDialog> MakeHiddenDialog() {
    try {
        return std::make_unique<HiddenDialogOf<Dialog>>();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace qorvel::automation
