#pragma once
// What a main dialog's controls showed when the record was last shown in them or read from
// them, so that reading them back can tell the values the user changed since from those left
// alone: a field the dialog could not show as it is (a yes/no field of 7, a list value with no
// entry, a number longer than its edit takes) is then kept instead of being replaced by what the
// control shows, and a control put back after a Set is a change again.
#include "platform/ui/Dialog.h"

#include <initializer_list>
#include <map>
#include <string>

namespace qorvel::maindialog {

class ShownControls {
public:
    // Notes the control's state as the record left it: a button's check, a list's selection,
    // an edit's text. For an edit, intended is the text the record gave it, which the edit's
    // limit may have cut.
    void Note(const platform::ui::Dialog& dialog, int id);
    void NoteText(const platform::ui::Dialog& dialog, int id, std::string intended);
    // The controls were read into the record: what they show now is what it holds, so each
    // control the user changed is noted as it stands (one left alone keeps what was noted).
    void NoteChanged(const platform::ui::Dialog& dialog);

    // True while the control is in the state noted for it (also after it was changed back).
    bool Unchanged(const platform::ui::Dialog& dialog, int id) const;
    bool AllUnchanged(const platform::ui::Dialog& dialog, std::initializer_list<int> ids) const;
    // An edit's text: the whole text the record gave it while the user has not changed it,
    // else what it holds.
    std::string Text(const platform::ui::Dialog& dialog, int id) const;

private:
    struct State {
        bool checked = false;
        int selection = -1;
        std::string text;
        std::string intended;
        friend bool operator==(const State&, const State&) = default;
    };
    static State StateOf(const platform::ui::Dialog& dialog, int id);

    std::map<int, State> noted_;
};

}  // namespace qorvel::maindialog
