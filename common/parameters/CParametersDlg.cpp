/*
 * Builds the "Selectable Options" dialog from an in-code template and fills its two-column list
 * when it opens. Captions and rows come from the host's tables. The rows are computed from the
 * document's record, using capability, factory-mode and CPR facts the host supplies.
 */
#include "common/parameters/CParametersDlg.h"

#include "common/parameters/ParameterDocument.h"
#include "common/parameters/ParameterHost.h"
#include "common/parameters/ParameterTables.h"
#include "common/parameters/SelectableOptions.h"

namespace qorvel::parameters {

using namespace platform::ui;

DialogTemplate ParametersDlgTemplate() {
    DialogTemplate t;
    t.id = CParametersDlg::IDD;
    t.caption = "Selectable Options";
    t.cx = 312;
    t.cy = 218;
    t.controls = {
        {CParametersDlg::IDC_PARAMETER_LIST, ControlKind::ListView, "", 0, 7, 7, 298, 182},
        {1, ControlKind::DefPushButton, "&OK", 0, 198, 197, 50, 14},
        {2, ControlKind::PushButton, "&Cancel", 0, 255, 197, 50, 14},
    };
    return t;
}

CParametersDlg::CParametersDlg(ParameterHost& host) : Dialog(ParametersDlgTemplate()), host_(host) {}

bool CParametersDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    constexpr int id = IDC_PARAMETER_LIST;
    // Each column starts at half the list's template width: 298 gives 149.
    const int half = ParametersDlgTemplate().controls.front().cx / 2;
    const auto& captions = host_.Tables().selectableOptionsColumns;
    // A non-empty fixed caption in the tables wins; an empty one falls back to the host's string
    // table.
    auto caption = [&](int column, unsigned textId) {
        const std::string_view fixed = captions[static_cast<std::size_t>(column)];
        return fixed.empty() ? host_.LoadText(textId) : std::string(fixed);
    };
    InsertColumn(id, 0, caption(0, 9571), half);
    InsertColumn(id, 1, caption(1, 9572), half);
    // Half the list's client area each, whether or not the rows need a vertical scroll bar.
    ShareColumnsEqually(id);

    // A module that lists no rows shows an empty list.
    if (!host_.Tables().selectableOptions) return true;
    ParameterDocument& doc = host_.Document();
    // The device type is passed as a callback, so GetAedType runs only if the module's row builder
    // asks for it.
    const std::vector<SelectableOption> rows = host_.Tables().selectableOptions({
        .record = doc.m_opParms,
        .isSupported = [this](int code) { return host_.IsFeatureSupported(code); },
        .factoryMode = host_.IsFactoryMode(),
        .thirtySecondCprPrompts = doc.HasThirtySecondCprPrompts(),
        .aedType = [&doc] { return doc.GetAedType(0); },
    });
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        InsertItem(id, row, rows[static_cast<std::size_t>(row)].name);
        SetItemText(id, row, 1, rows[static_cast<std::size_t>(row)].value);
    }
    return true;
}

int RunParametersDlg(ParameterHost& host) {
    CParametersDlg dialog(host);
    return dialog.DoModal();
}

}  // namespace qorvel::parameters
