/*
 * Keeps, per control ID, the state noted when the record was shown or read, and compares the live
 * control against it. Note and NoteText take the snapshot; Unchanged, AllUnchanged and Text
 * compare against it. NoteChanged re-notes only controls that now differ, so a control left alone
 * keeps its original intended text across reads.
 */
#include "common/maindialog/ShownControls.h"

#include <algorithm>

namespace qorvel::maindialog {
namespace {

using platform::ui::ControlKind;

// The kind comes from the dialog's template; an ID the template lacks is treated as Static, so its
// text is what gets compared.
ControlKind KindOf(const platform::ui::Dialog& dialog, int id) {
    const auto& controls = dialog.Template().controls;
    auto found = std::ranges::find_if(controls, [id](const auto& c) { return c.id == id; });
    return found == controls.end() ? ControlKind::Static : found->kind;
}

}  // namespace

// Only what the user can change counts: a radio's caption may be relabelled meanwhile.
ShownControls::State ShownControls::StateOf(const platform::ui::Dialog& dialog, int id) {
    State state;
    switch (KindOf(dialog, id)) {
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: state.checked = dialog.IsDlgButtonChecked(id); break;
    case ControlKind::ComboBox:
    case ControlKind::ListBox: state.selection = dialog.GetCurSel(id); break;
    default: state.text = dialog.GetDlgItemText(id); break;
    }
    return state;
}

void ShownControls::Note(const platform::ui::Dialog& dialog, int id) {
    State state = StateOf(dialog, id);
    // For a button or list the text stays empty, so intended is empty too and equality rests on
    // the check or the selection.
    state.intended = state.text;
    noted_[id] = std::move(state);
}

void ShownControls::NoteText(const platform::ui::Dialog& dialog, int id, std::string intended) {
    State state = StateOf(dialog, id);
    state.intended = std::move(intended);
    noted_[id] = std::move(state);
}

void ShownControls::NoteChanged(const platform::ui::Dialog& dialog) {
    // Note only replaces the value of a key already present, so the loop's iterators stay valid.
    for (const auto& entry : noted_)
        if (!Unchanged(dialog, entry.first)) Note(dialog, entry.first);
}

bool ShownControls::Unchanged(const platform::ui::Dialog& dialog, int id) const {
    auto found = noted_.find(id);
    if (found == noted_.end()) return false;
    State now = StateOf(dialog, id);
    // Intended is not something the control shows, so it is copied over before comparing and only
    // check, selection and text decide. A control never noted counts as changed.
    now.intended = found->second.intended;
    return now == found->second;
}

bool ShownControls::AllUnchanged(const platform::ui::Dialog& dialog, std::initializer_list<int> ids) const {
    return std::ranges::all_of(ids, [&](int id) { return Unchanged(dialog, id); });
}

std::string ShownControls::Text(const platform::ui::Dialog& dialog, int id) const {
    // Example: the record gave "123456" to an edit that shows only "123"; while it still shows
    // "123", this returns "123456".
    if (Unchanged(dialog, id)) return noted_.at(id).intended;
    return dialog.GetDlgItemText(id);
}

}  // namespace qorvel::maindialog
