#pragma once
// Whether a dialog shows its texts whole, as it stands on the screen (offscreen in the tests).
#include "platform/ui/Dialog.h"

#include <string>
#include <vector>

namespace qvtest {

// Everything that keeps a text of the shown dialog from being read whole: a label, button, edit,
// list or drop-down list whose text needs more room than its control has, a control cut by the
// window or lying over another (a frame may hold controls), and, unless the dialog may grow, a
// window that grew from its template's size to fit its texts. Empty when all is well.
std::vector<std::string> TextProblems(const platform::ui::Dialog& dialog, bool mayGrow);

}  // namespace qvtest
