#pragma once
// A dialog described as data: its caption and size and its controls, each with an id, a kind,
// a caption, style flags and a rectangle in dialog units.
#include <string>
#include <vector>

namespace platform::ui {

enum class ControlKind {
    Static,         // text label
    GroupBox,       // frame with a caption
    PushButton,
    DefPushButton,  // the button that Enter presses
    Edit,           // single-line edit
    MultiLineEdit,
    CheckBox,       // auto check box
    RadioButton,    // auto radio button; a WS_GROUP control starts a new group
    ComboBox,       // drop-down list
    ListBox,
    VScrollBar,     // up/down spin used for stepping a value
    Progress,
    ListView,       // report view with columns
};

// Style flags of a control.
enum : unsigned {
    WS_DISABLED = 0x08000000,
    WS_HIDDEN = 0x00000001,    // not shown at creation
    WS_GROUP = 0x00020000,
    ES_READONLY = 0x00000800,
    ES_NUMBER = 0x00002000,
    ES_RIGHT = 0x00000002,
    ES_PASSWORD = 0x00000020,  // characters shown masked
    SS_CENTER = 0x00000001 << 4,
};

inline constexpr int IDC_STATIC = -1;

struct ControlTemplate {
    int id = IDC_STATIC;
    ControlKind kind = ControlKind::Static;
    std::string caption;
    unsigned style = 0;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    // Edits: at most this many characters typed (0: no limit); in a multi-line edit a line
    // break counts as its two, CR LF.
    int limitText = 0;
};

struct DialogTemplate {
    int id = 0;
    std::string caption;
    int cx = 0, cy = 0;  // dialog units
    std::vector<ControlTemplate> controls;
    bool systemMenu = true;
    // False for a notice without controls: it never becomes the active window (neither when
    // shown nor when clicked), so that it takes the keys from no window at work.
    bool takesFocus = true;
};

}  // namespace platform::ui
