/*
 * Measures, for each shown direct child of a dialog's window, the room its text needs against the
 * room its control gives. It uses the control's font metrics and the style's own sub-element
 * rectangles, so the sums follow what is drawn. TextProblems first lays out item views and pumps
 * messages, then compares the window with its template size. It hands each control to a per-kind
 * check chosen by class, and tests every control for leaving the window or overlapping a sibling.
 * All checks append readable lines to one shared vector instead of stopping at the first.
 */
#include "tests/support/TextFit.h"

#include "platform/ui/GuiApplication.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTreeWidget>

namespace qvtest {
namespace {

// Quotes the text for the problem lines, converted with toStdString.
std::string Describe(const QString& text) {
    std::string quoted = "\"";
    quoted += text.toStdString();
    quoted += '"';
    return quoted;
}

// What a label needs to show its text whole, wrapped at its width as the label wraps it.
QSize LabelNeeds(const QLabel& label) {
    // The contents width sets the wrap width, and the height of 100000 leaves wrapping unbounded,
    // so the returned height is all the wrapped lines take.
    const QRect room = label.contentsRect();
    const int flags = static_cast<int>(label.alignment()) | Qt::TextWordWrap;
    return label.fontMetrics().boundingRect(QRect(0, 0, room.width(), 100000), flags, label.text()).size();
}

void CheckLabel(const QLabel& label, std::vector<std::string>& problems) {
    const QSize needs = LabelNeeds(label);
    const QSize has = label.contentsRect().size();
    // Either dimension counts: a text that fits the width may still need more lines than the
    // height holds.
    if (needs.width() > has.width() || needs.height() > has.height())
        problems.push_back("label " + Describe(label.text()) + " needs " + std::to_string(needs.width()) + "x" +
                           std::to_string(needs.height()) + ", has " + std::to_string(has.width()) + "x" +
                           std::to_string(has.height()));
}

void CheckButton(const QAbstractButton& button, std::vector<std::string>& problems) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    // A check box or radio button keeps part of its rectangle for the indicator, so the text area
    // is asked for by the button's class; any other button uses push-button contents.
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QRadioButton*>(&button)) contents = QStyle::SE_RadioButtonContents;
    else if (qobject_cast<const QCheckBox*>(&button)) contents = QStyle::SE_CheckBoxContents;
    const QRect room = button.style()->subElementRect(contents, &option, &button);
    // TextShowMnemonic measures the text as drawn, so "&Exit" takes the width of "Exit".
    const QSize needs = button.fontMetrics().size(Qt::TextShowMnemonic, button.text());
    if (needs.width() > room.width() || needs.height() > room.height())
        problems.push_back("button " + Describe(button.text()) + " needs " + std::to_string(needs.width()) +
                           " pixels, has " + std::to_string(room.width()));
}

// A line edit shows its text inside its frame, the text margins and a margin of its own of two
// pixels either side (as QLineEdit lays it out); a text that does not fit scrolls out of sight.
void CheckEdit(const QLineEdit& edit, std::vector<std::string>& problems) {
    QStyleOptionFrame option;
    option.initFrom(&edit);
    // The frame option describes the edit's frame, or none when it has no frame, so
    // SE_LineEditContents yields the area inside it.
    option.rect = edit.contentsRect();
    option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    constexpr int kOwnMargin = 2;
    const QRect contents =
        edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit).marginsRemoved(edit.textMargins());
    // Example: contents 120 pixels wide after the text margins leave 116 for the text.
    const int room = contents.width() - 2 * kOwnMargin;
    // displayText is measured, so an edit in password mode is judged by its mask characters, while
    // the message quotes text().
    const int needs = edit.fontMetrics().horizontalAdvance(edit.displayText());
    if (needs > room)
        problems.push_back("edit " + Describe(edit.text()) + " needs " + std::to_string(needs) + " pixels, has " +
                           std::to_string(room));
}

// A multi-line edit wraps its text: it must not need to scroll.
void CheckMultiLineEdit(const QPlainTextEdit& edit, std::vector<std::string>& problems) {
    // The scroll ranges are read after TextProblems has pumped messages; a maximum above zero in
    // either direction means the text does not fit the viewport.
    if (edit.verticalScrollBar()->maximum() > 0 || edit.horizontalScrollBar()->maximum() > 0)
        problems.push_back("multi-line edit " + Describe(edit.toPlainText()) + " scrolls");
}

void CheckListBox(const QListWidget& list, std::vector<std::string>& problems) {
    // Item texts are drawn inside a margin on either side.
    const int margins = 2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1);
    // Example: with a focus-frame margin of 2 the margins total 6, so an entry 95 pixels wide is
    // cut in a viewport of 100.
    for (int row = 0; row < list.count(); ++row) {
        const QString text = list.item(row)->text();
        if (list.fontMetrics().horizontalAdvance(text) + margins > list.viewport()->width())
            problems.push_back("list entry " + Describe(text) + " is cut by its list of " +
                               std::to_string(list.viewport()->width()));
    }
}

void CheckComboBox(const QComboBox& combo, std::vector<std::string>& problems) {
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    // The label is drawn a pixel inside the edit field on either side.
    const int room =
        combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo).width() - 2;
    // Every entry is measured, not only the current one, since any of them may be shown.
    for (int i = 0; i < combo.count(); ++i)
        if (combo.fontMetrics().horizontalAdvance(combo.itemText(i)) > room)
            problems.push_back("list entry " + Describe(combo.itemText(i)) + " is cut by its drop-down list of " +
                               std::to_string(room));
}

void CheckList(const QTreeWidget& list, std::vector<std::string>& problems) {
    // Item texts are drawn inside a margin on either side.
    const int margins = 2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1);
    // Each column is checked for its heading, by the header's size hint, and for each top-level
    // cell; child items are not visited.
    for (int column = 0; column < list.columnCount(); ++column) {
        const int width = list.columnWidth(column);
        if (list.header()->sectionSizeHint(column) > width)
            problems.push_back("heading " + Describe(list.headerItem()->text(column)) + " is cut");
        for (int row = 0; row < list.topLevelItemCount(); ++row) {
            const QString text = list.topLevelItem(row)->text(column);
            if (list.fontMetrics().horizontalAdvance(text) + margins > width)
                problems.push_back("cell " + Describe(text) + " is cut by its column of " + std::to_string(width));
        }
    }
    // The header's length sums the section widths; beyond the viewport's width the columns must
    // scroll.
    if (list.header()->length() > list.viewport()->width())
        problems.push_back("the columns scroll sideways: " + std::to_string(list.header()->length()) + " in " +
                           std::to_string(list.viewport()->width()));
}

// A group box frames the controls that lie inside it.
bool Frames(const QWidget* box, const QWidget* control) {
    // The box must hold the whole control; both are children of one window, so their geometries
    // share coordinates.
    return qobject_cast<const QGroupBox*>(box) && box->geometry().contains(control->geometry());
}

}  // namespace

std::vector<std::string> TextProblems(const platform::ui::Dialog& dialog, bool mayGrow) {
    // Lists lay out their rows and scroll bars late, and their columns only after that.
    if (QWidget* window = dialog.Window())
        for (auto* list : window->findChildren<QAbstractItemView*>()) list->doItemsLayout();
    // Pumping after the item layout lets pending layouts and resizes run before anything is
    // measured.
    platform::ui::PumpMessages();
    std::vector<std::string> problems;
    QWidget* window = dialog.Window();
    if (!window) return {"no window"};
    // The template's cx and cy are dialog units, mapped to pixels with true for the width and
    // false for the height, so any difference from the window's size is reported.
    const QSize templateSize(dialog.MapDialogUnits(dialog.Template().cx, true),
                             dialog.MapDialogUnits(dialog.Template().cy, false));
    if (!mayGrow && window->size() != templateSize)
        problems.push_back("the window grew from " + std::to_string(templateSize.width()) + "x" +
                           std::to_string(templateSize.height()) + " to " + std::to_string(window->width()) + "x" +
                           std::to_string(window->height()));
    std::vector<QWidget*> shown;
    for (QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!control->isHidden()) shown.push_back(control);
    for (QWidget* control : shown) {
        // The first matching class decides the check; QCheckBox and QRadioButton reach
        // CheckButton, and other classes get only the placement checks below.
        if (auto* label = qobject_cast<QLabel*>(control)) CheckLabel(*label, problems);
        else if (auto* button = qobject_cast<QAbstractButton*>(control)) CheckButton(*button, problems);
        else if (auto* list = qobject_cast<QTreeWidget*>(control)) CheckList(*list, problems);
        else if (auto* edit = qobject_cast<QLineEdit*>(control)) CheckEdit(*edit, problems);
        else if (auto* multi = qobject_cast<QPlainTextEdit*>(control)) CheckMultiLineEdit(*multi, problems);
        else if (auto* listBox = qobject_cast<QListWidget*>(control)) CheckListBox(*listBox, problems);
        else if (auto* combo = qobject_cast<QComboBox*>(control)) CheckComboBox(*combo, problems);
        // Every shown control, checked or not, must lie wholly inside the window's rectangle.
        if (!window->rect().contains(control->geometry()))
            problems.push_back(control->metaObject()->className() + std::string(" reaches out of the window"));
        // Comparing addresses takes each pair once, so an overlap is reported a single time; a
        // group box holding the other, either way round, is no overlap.
        for (QWidget* other : shown)
            if (other < control && other->geometry().intersects(control->geometry()) && !Frames(other, control) &&
                !Frames(control, other))
                problems.push_back(std::string(control->metaObject()->className()) + " lies over " +
                                   other->metaObject()->className());
    }
    return problems;
}

}  // namespace qvtest
