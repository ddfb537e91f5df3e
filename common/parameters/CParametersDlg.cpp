#include "common/parameters/CParametersDlg.h"

#include "Qorvel10/CQorvel10App.h"
#include "Qorvel10/ModuleStrings.h"
#include "common/parameters/CFileClass.h"
#include "common/parameters/SelectableOptions.h"

namespace qorvel10 {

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

CParametersDlg::CParametersDlg() : Dialog(ParametersDlgTemplate()) {}

bool CParametersDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    constexpr int id = IDC_PARAMETER_LIST;
    const int half = ParametersDlgTemplate().controls.front().cx / 2;
    InsertColumn(id, 0, ModuleStrings().Load(9571), half);
    InsertColumn(id, 1, ModuleStrings().Load(9572), half);

    const std::vector<SelectableOption> rows = BuildSelectableOptions({
        .record = theDoc.m_opParms,
        .isSupported = [](int code) { return theApp.IsFeatureSupported(code); },
        .factoryMode = theApp.m_bFactory != 0,
        .thirtySecondCprPrompts = theDoc.HasThirtySecondCprPrompts(),
        .aedType = [] { return theDoc.GetAedType(0); },
    });
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        InsertItem(id, row, rows[static_cast<std::size_t>(row)].name);
        SetItemText(id, row, 1, rows[static_cast<std::size_t>(row)].value);
    }
    return true;
}

int CQorvel10App::RunParametersDlg() {
    CParametersDlg dialog;
    return dialog.DoModal();
}

}  // namespace qorvel10
