#include "Qorvel32/HiddenMainDialog.h"

#include "Qorvel32/CQorvel9xDlg.h"

#include <new>

namespace qorvel32 {

namespace {

class HiddenDialog final : public qorvel::automation::HiddenMainDialog {
public:
    bool GetAedParameters() override { return dialog_.GetAedParameters(); }
    bool SetAedParameters(int* result, int attempt) override { return dialog_.SetAedParameters(result, attempt); }
    void ShowSetResult(bool completed, int result) override { dialog_.ShowSetResult(completed, result); }

private:
    CQorvel9xDlg dialog_{nullptr};
};

}  // namespace

std::unique_ptr<qorvel::automation::HiddenMainDialog> MakeHiddenMainDialog() {
    try {
        return std::make_unique<HiddenDialog>();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace qorvel32
