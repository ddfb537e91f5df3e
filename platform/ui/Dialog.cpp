#include "platform/ui/Dialog.h"

#include "platform/ui/GuiApplication.h"
#include "platform/ui/OwnerWindow.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <thread>
#include <vector>

namespace platform::ui {
namespace {

QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
std::string S(const QString& text) { return text.toStdString(); }

// Labels show "&x" as an access key; a label without a buddy would show the ampersand itself.
QString LabelText(std::string_view caption) {
    QString out;
    QString in = Q(caption);
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == '&' && i + 1 < in.size()) {
            ++i;
        }
        out += in[i];
    }
    return out;
}

// A scroll bar that only reports its arrows, as a spin control does.
constexpr int kSpinRest = 1;

constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// How long a window just shown may take to reach the screen before it is painted regardless.
constexpr auto kExposeWait = std::chrono::milliseconds(500);

// The most characters a user may type into a multi-line edit (0: no limit).
constexpr const char* kTextLimit = "qvTextLimit";

bool IsLineBreak(QChar c) { return c == QChar::ParagraphSeparator || c == QChar::LineSeparator; }

// A multi-line edit's text as it is read: its lines end with CR LF. The document's raw text, since
// its plain text turns no-break spaces into blanks.
QString MultiLineText(const QPlainTextEdit& edit) {
    QString text;
    for (QChar c : edit.document()->toRawText()) {
        if (IsLineBreak(c)) text += QStringLiteral("\r\n");
        else text += c;
    }
    return text;
}

// A multi-line edit keeps what the user typed within its limit, counted as the text is read: a
// line break as its two characters, a character beyond the 16-bit set as one. A line break that
// does not fit whole goes. The program may set more.
void KeepWithinLimit(QPlainTextEdit* edit) {
    const int limit = edit->property(kTextLimit).toInt();
    if (limit <= 0) return;
    const QString text = edit->document()->toRawText();
    qsizetype kept = 0;
    int count = 0;
    while (kept < text.size()) {
        const int width = IsLineBreak(text[kept]) ? 2 : 1;
        if (count + width > limit) break;
        count += width;
        const bool pair = text[kept].isHighSurrogate() && kept + 1 < text.size() && text[kept + 1].isLowSurrogate();
        kept += pair ? 2 : 1;
    }
    if (kept == text.size()) return;
    QString left = text.left(kept);
    left.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    QSignalBlocker quiet(edit);
    edit->setPlainText(left);
    edit->moveCursor(QTextCursor::End);
}

}  // namespace

class DialogWindow : public QDialog {
public:
    DialogWindow(Dialog& owner, QWidget* parent, bool embedded = false)
        : QDialog(parent), owner_(owner), embedded_(embedded) {
        if (embedded_) setWindowFlags(Qt::Widget);
        if (!owner.Template().takesFocus) {
            setWindowFlag(Qt::WindowDoesNotAcceptFocus);
            setAttribute(Qt::WA_ShowWithoutActivating);
        }
        setWindowTitle(Q(owner.Template().caption));
        // Templates are laid out for a horizontal unit of a quarter of the font's average
        // letter width (the 52 Latin letters; the average over all characters is narrower and
        // would cut their texts) and a vertical unit of an eighth of its line height.
        QFontMetrics metrics(font());
        const QString letters = QString::fromLatin1(kLetters.data(), static_cast<qsizetype>(kLetters.size()));
        lettersWidth_ = std::max(static_cast<int>(kLetters.size()), metrics.horizontalAdvance(letters));
        baseY_ = std::max(1, metrics.height());
        baseSize_ = QSize(X(owner.Template().cx), Y(owner.Template().cy));
        resize(baseSize_);
        QButtonGroup* radioGroup = nullptr;
        for (const auto& control : owner.Template().controls) {
            QWidget* widget = Make(control, radioGroup);
            const QRect place(X(control.x), Y(control.y), X(control.cx), Y(control.cy));
            widget->setGeometry(place);
            widget->setEnabled(!(control.style & WS_DISABLED));
            if (control.style & WS_HIDDEN) widget->hide();
            if (control.id != IDC_STATIC) controls_[control.id] = widget;
            placed_.push_back({widget, place});
        }
        FitLabels();
        auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
        connect(shortcut, &QShortcut::activated, this, [this] { ShowSystemMenu(QCursor::pos()); });
    }

    // A label whose text needs more lines than its template gives it grows downwards; what lies
    // below it moves down and the window grows with it, so that no text is cut. Once the text
    // fits again, everything returns to the template's places.
    void FitLabels() {
        std::vector<int> extra(placed_.size(), 0);
        for (std::size_t i = 0; i < placed_.size(); ++i) {
            if (auto* label = qobject_cast<QLabel*>(placed_[i].widget)) {
                const QRect& place = placed_[i].place;
                extra[i] = std::max(0, label->heightForWidth(place.width()) - place.height());
            }
        }
        int windowExtra = 0;
        for (std::size_t j = 0; j < placed_.size(); ++j) {
            const QRect& place = placed_[j].place;
            int shift = 0;
            for (std::size_t i = 0; i < placed_.size(); ++i) {
                const QRect& above = placed_[i].place;
                if (i != j && extra[i] > 0 && above.y() + above.height() <= place.y()) shift += extra[i];
            }
            const QRect now(place.x(), place.y() + shift, place.width(), place.height() + extra[j]);
            if (placed_[j].widget->geometry() != now) placed_[j].widget->setGeometry(now);
            windowExtra = std::max(windowExtra, shift + extra[j]);
        }
        // The window is never smaller than its template: a window manager's resizing would
        // otherwise cut its controls away.
        const QSize size(baseSize_.width(), baseSize_.height() + windowExtra);
        if (minimumSize() != size) setMinimumSize(size);
        if (this->size() != size) resize(size);
    }

    // Paints the window now, without dispatching the user's input. A window that was just shown
    // is not on the screen until the window system has exposed it, and paints made before are
    // dropped; so the first time, events other than input are handled until it is exposed, for
    // a short while at most (a window that stays hidden must not slow every later paint).
    void PaintNow() {
        if (!isVisible()) return;
        QWindow* handle = windowHandle();
        if (handle && !waitedForScreen_) {
            waitedForScreen_ = true;
            using Steady = std::chrono::steady_clock;
            const auto deadline = Steady::now() + kExposeWait;
            while (!handle->isExposed() && Steady::now() < deadline) {
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                if (!handle->isExposed()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
        repaint();
    }

    QWidget* Control(int id) const {
        auto it = controls_.find(id);
        return it == controls_.end() ? nullptr : it->second;
    }
    int Unit(int du, bool horizontal) const { return horizontal ? X(du) : Y(du); }

    void accept() override {
        if (!embedded_) owner_.WindowClosing(true);
        else if (auto* holder = qobject_cast<QDialog*>(window()); holder && holder != this) holder->accept();
    }
    void reject() override {
        if (!embedded_) owner_.WindowClosing(false);
        else if (auto* holder = qobject_cast<QDialog*>(window()); holder && holder != this) holder->reject();
    }
    void Finish(int result) { QDialog::done(result); }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override { ShowSystemMenu(event->globalPos()); }

private:
    // A quarter of the average of 52 letters, rounded to the nearest pixel.
    int X(int du) const { return (du * lettersWidth_ + 104) / 208; }
    int Y(int du) const { return du * baseY_ / 8; }

    void ShowSystemMenu(const QPoint& where) {
        if (owner_.systemMenu_.empty()) return;
        QMenu menu(this);
        for (const auto& [command, text] : owner_.systemMenu_) {
            QAction* action = menu.addAction(Q(text));
            int id = command;
            connect(action, &QAction::triggered, this, [this, id] { owner_.Dispatch(id, Notify::Clicked); });
        }
        menu.exec(where);
    }

    QWidget* Make(const ControlTemplate& c, QButtonGroup*& radioGroup) {
        const int id = c.id;
        if (c.kind != ControlKind::RadioButton) radioGroup = nullptr;
        switch (c.kind) {
        case ControlKind::Static: {
            auto* label = new QLabel(LabelText(c.caption), this);
            label->setWordWrap(true);
            label->setAlignment(((c.style & SS_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
            return label;
        }
        case ControlKind::GroupBox:
            return new QGroupBox(Q(c.caption), this);
        case ControlKind::PushButton:
        case ControlKind::DefPushButton: {
            auto* button = new QPushButton(Q(c.caption), this);
            button->setAutoDefault(false);
            button->setDefault(c.kind == ControlKind::DefPushButton);
            connect(button, &QPushButton::clicked, this, [this, id] { owner_.Dispatch(id, Notify::Clicked); });
            return button;
        }
        case ControlKind::CheckBox: {
            auto* box = new QCheckBox(Q(c.caption), this);
            connect(box, &QCheckBox::clicked, this, [this, id] { owner_.Dispatch(id, Notify::Clicked); });
            return box;
        }
        case ControlKind::RadioButton: {
            auto* radio = new QRadioButton(Q(c.caption), this);
            radio->setAutoExclusive(false);
            if (!radioGroup || (c.style & WS_GROUP)) {
                radioGroup = new QButtonGroup(this);
                radioGroup->setExclusive(true);
            }
            radioGroup->addButton(radio);
            connect(radio, &QRadioButton::clicked, this, [this, id] { owner_.Dispatch(id, Notify::Clicked); });
            return radio;
        }
        case ControlKind::Edit: {
            auto* edit = new QLineEdit(Q(c.caption), this);
            edit->setReadOnly(c.style & ES_READONLY);
            if (c.limitText > 0) edit->setMaxLength(c.limitText);
            if (c.style & ES_RIGHT) edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c.style & ES_PASSWORD) edit->setEchoMode(QLineEdit::Password);
            if (c.style & ES_NUMBER)
                edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
            connect(edit, &QLineEdit::textChanged, this, [this, id] { owner_.Dispatch(id, Notify::EditChange); });
            edit->installEventFilter(this);
            return edit;
        }
        case ControlKind::MultiLineEdit: {
            auto* edit = new QPlainTextEdit(Q(c.caption), this);
            edit->setReadOnly(c.style & ES_READONLY);
            edit->setProperty(kTextLimit, c.limitText);
            connect(edit, &QPlainTextEdit::textChanged, this, [this, id, edit] {
                if (!settingText) KeepWithinLimit(edit);
                owner_.Dispatch(id, Notify::EditChange);
            });
            edit->installEventFilter(this);
            return edit;
        }
        case ControlKind::ComboBox: {
            auto* combo = new QComboBox(this);
            connect(combo, &QComboBox::activated, this, [this, id] { owner_.Dispatch(id, Notify::SelChange); });
            return combo;
        }
        case ControlKind::ListBox: {
            auto* list = new QListWidget(this);
            // The user moving the selection, by mouse or by keys, notifies; the program setting
            // it does not (see SetCurSel), nor does the focus alone.
            connect(list, &QListWidget::itemSelectionChanged, this, [this, id] { owner_.Dispatch(id, Notify::SelChange); });
            connect(list, &QListWidget::itemDoubleClicked, this, [this, id] { owner_.Dispatch(id, Notify::DblClk); });
            return list;
        }
        case ControlKind::VScrollBar: {
            auto* bar = new QScrollBar(Qt::Vertical, this);
            bar->setRange(0, 2 * kSpinRest);
            bar->setValue(kSpinRest);
            connect(bar, &QScrollBar::actionTriggered, this, [this, id, bar](int action) {
                bar->setSliderPosition(kSpinRest);
                if (action == QAbstractSlider::SliderSingleStepSub) owner_.Dispatch(id, Notify::LineUp);
                else if (action == QAbstractSlider::SliderSingleStepAdd) owner_.Dispatch(id, Notify::LineDown);
            });
            return bar;
        }
        case ControlKind::Progress: {
            auto* bar = new QProgressBar(this);
            bar->setRange(0, 100);
            bar->setValue(0);
            bar->setTextVisible(false);
            return bar;
        }
        case ControlKind::ListView: {
            auto* view = new QTreeWidget(this);
            view->setRootIsDecorated(false);
            view->setColumnCount(0);
            view->setSelectionBehavior(QAbstractItemView::SelectRows);
            // The last column takes what the others leave of the list's width, so that a list
            // that scrolls vertically does not also scroll sideways by its scroll bar's width.
            // The widths asked for are kept with the headings (see InsertColumn).
            view->header()->setStretchLastSection(true);
            return view;
        }
        }
        return new QWidget(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut || event->type() == QEvent::FocusIn) {
            const Notify notify = event->type() == QEvent::FocusIn ? Notify::SetFocus : Notify::KillFocus;
            for (const auto& [id, widget] : controls_)
                if (widget == watched) owner_.Dispatch(id, notify);
        }
        return QDialog::eventFilter(watched, event);
    }

    struct Placed {
        QWidget* widget;
        QRect place;  // from the template
    };

public:
    // Set while the program writes a control's text, which no limit for typing applies to.
    bool settingText = false;

private:
    Dialog& owner_;
    bool embedded_ = false;
    int lettersWidth_ = 52;
    int baseY_ = 13;
    QSize baseSize_;
    bool waitedForScreen_ = false;
    std::map<int, QWidget*> controls_;
    std::vector<Placed> placed_;
};

Dialog::Dialog(DialogTemplate dialogTemplate, Dialog* parent)
    : template_(std::move(dialogTemplate)), parent_(parent) {}

Dialog::~Dialog() {
    if (window_) {
        window_->hide();
        window_.reset();
    }
}

QWidget* Dialog::Window() const { return window_.get(); }
QWidget* Dialog::GetDlgItem(int id) const { return window_ ? window_->Control(id) : nullptr; }
int Dialog::MapDialogUnits(int units, bool horizontal) const {
    return window_ ? window_->Unit(units, horizontal) : 0;
}

bool Dialog::MakeWindow() {
    if (window_) return true;
    if (!EnsureGuiApplication()) return false;
    // The window has no toolkit parent: its lifetime is ours alone. It belongs to its parent's
    // window, or when it names none to the window at work (the dialog whose handler creates
    // it), and opens over that window, which the window manager keeps it above.
    window_ = std::make_unique<DialogWindow>(*this, nullptr);
    QWidget* owner = parent_ && parent_->Window() ? parent_->Window() : OwnerWindow();
    if (owner) {
        SetOwnerWindow(*window_, owner);
        window_->move(owner->geometry().center() - window_->rect().center());
    }
    OnInitDialog();
    return true;
}

int Dialog::DoModal() {
    if (!MakeWindow()) {
        std::fprintf(stderr, "%s: no display to show this window on\n", template_.caption.c_str());
        return -1;
    }
    modal_ = true;
    int result = window_->exec();
    modal_ = false;
    OnDestroy();
    window_.reset();
    return result;
}

bool Dialog::Create() {
    if (!MakeWindow()) return false;
    window_->show();
    return true;
}

bool Dialog::CreateChild(QWidget* parent) {
    if (window_) return true;
    if (!parent || !EnsureGuiApplication()) return false;
    window_ = std::make_unique<DialogWindow>(*this, parent, true);
    OnInitDialog();
    window_->show();
    return true;
}

void Dialog::DestroyWindow() {
    if (!window_) return;
    OnDestroy();
    window_->hide();
    window_.reset();
}

void Dialog::EndDialog(int result) {
    if (!window_) return;
    if (modal_) window_->Finish(result);
    else window_->hide();
}

void Dialog::WindowClosing(bool accepted) {
    // Enter and Escape reach the dialog as buttons 1 and 2 would.
    Dispatch(accepted ? 1 : 2, Notify::Clicked);
}

void Dialog::Dispatch(int id, Notify notify) {
    auto it = handlers_.find({id, notify});
    if (it != handlers_.end()) {
        auto handler = it->second;  // a handler may rebind itself
        handler();
        return;
    }
    if (notify == Notify::Clicked && id == 1) OnOK();
    else if (notify == Notify::Clicked && id == 2) OnCancel();
}

void Dialog::Bind(int id, Notify notify, std::function<void()> handler) {
    handlers_[{id, notify}] = std::move(handler);
}

void Dialog::AddSystemMenuItem(int commandId, std::string text) {
    systemMenu_.emplace_back(commandId, std::move(text));
}

void Dialog::SetWindowText(std::string_view text) {
    if (window_) window_->setWindowTitle(Q(text));
}
std::string Dialog::GetWindowText() const { return window_ ? S(window_->windowTitle()) : std::string(); }
void Dialog::ShowWindow(bool show) {
    if (window_) window_->setVisible(show);
}
void Dialog::UpdateWindow() {
    if (window_) window_->PaintNow();
}

bool Dialog::HasControl(int id) const { return window_ && window_->Control(id); }

void Dialog::SetDlgItemText(int id, std::string_view text) {
    QWidget* w = window_ ? window_->Control(id) : nullptr;
    if (!w) return;
    if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(LabelText(text));
        window_->FitLabels();
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setText(Q(text));
    else if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) {
        window_->settingText = true;
        multi->setPlainText(Q(text).remove('\r'));
        window_->settingText = false;
    }
    else if (auto* button = qobject_cast<QAbstractButton*>(w)) button->setText(Q(text));
    else if (auto* group = qobject_cast<QGroupBox*>(w)) group->setTitle(Q(text));
    else if (auto* combo = qobject_cast<QComboBox*>(w)) combo->setCurrentText(Q(text));
}

std::string Dialog::GetDlgItemText(int id) const {
    QWidget* w = window_ ? window_->Control(id) : nullptr;
    if (!w) return {};
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return S(edit->text());
    if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) return S(MultiLineText(*multi));
    if (auto* label = qobject_cast<QLabel*>(w)) return S(label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return S(button->text());
    if (auto* group = qobject_cast<QGroupBox*>(w)) return S(group->title());
    if (auto* combo = qobject_cast<QComboBox*>(w)) return S(combo->currentText());
    return {};
}

void Dialog::CheckDlgButton(int id, bool checked) {
    if (auto* b = qobject_cast<QAbstractButton*>(window_ ? window_->Control(id) : nullptr)) {
        if (auto* group = b->group(); group && !checked && b->isChecked()) {
            group->setExclusive(false);  // an exclusive group refuses to clear its checked button
            b->setChecked(false);
            group->setExclusive(true);
        } else {
            b->setChecked(checked);
        }
    }
}

bool Dialog::IsDlgButtonChecked(int id) const {
    auto* b = qobject_cast<QAbstractButton*>(window_ ? window_->Control(id) : nullptr);
    return b && b->isChecked();
}

void Dialog::EnableDlgItem(int id, bool enable) {
    if (QWidget* w = window_ ? window_->Control(id) : nullptr) w->setEnabled(enable);
}
bool Dialog::IsDlgItemEnabled(int id) const {
    QWidget* w = window_ ? window_->Control(id) : nullptr;
    return w && w->isEnabled();
}
void Dialog::ShowDlgItem(int id, bool show) {
    if (QWidget* w = window_ ? window_->Control(id) : nullptr) w->setVisible(show);
}
bool Dialog::IsDlgItemVisible(int id) const {
    QWidget* w = window_ ? window_->Control(id) : nullptr;
    return w && !w->isHidden();
}
void Dialog::SetEditLimit(int id, int characters) {
    if (auto* edit = qobject_cast<QLineEdit*>(window_ ? window_->Control(id) : nullptr))
        edit->setMaxLength(characters > 0 ? characters : 32767);
}
void Dialog::SetEditReadOnly(int id, bool readOnly) {
    if (auto* edit = qobject_cast<QLineEdit*>(window_ ? window_->Control(id) : nullptr)) edit->setReadOnly(readOnly);
}
void Dialog::SelectEditText(int id) {
    if (auto* edit = qobject_cast<QLineEdit*>(window_ ? window_->Control(id) : nullptr)) edit->selectAll();
}
void Dialog::SetFocusTo(int id) {
    if (QWidget* w = window_ ? window_->Control(id) : nullptr) w->setFocus();
}
void Dialog::ClickButton(int id) {
    if (auto* b = qobject_cast<QAbstractButton*>(window_ ? window_->Control(id) : nullptr)) b->click();
}

int Dialog::AddString(int id, std::string_view text) {
    QWidget* w = window_ ? window_->Control(id) : nullptr;
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        combo->addItem(Q(text));
        return combo->count() - 1;
    }
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        QSignalBlocker quiet(list);
        list->addItem(Q(text));
        return list->count() - 1;
    }
    return -1;
}
void Dialog::ResetContent(int id) {
    QWidget* w = window_ ? window_->Control(id) : nullptr;
    if (auto* combo = qobject_cast<QComboBox*>(w)) combo->clear();
    else if (auto* list = qobject_cast<QListWidget*>(w)) {
        QSignalBlocker quiet(list);
        list->clear();
    }
}
int Dialog::GetCount(int id) const {
    QWidget* w = window_ ? window_->Control(id) : nullptr;
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->count();
    if (auto* list = qobject_cast<QListWidget*>(w)) return list->count();
    return 0;
}
int Dialog::GetCurSel(int id) const {
    QWidget* w = window_ ? window_->Control(id) : nullptr;
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentIndex();
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        // The selected row: the focus alone may make a row current without selecting it.
        const auto selected = list->selectedItems();
        return selected.isEmpty() ? -1 : list->row(selected.front());
    }
    return -1;
}
void Dialog::SetCurSel(int id, int index) {
    QWidget* w = window_ ? window_->Control(id) : nullptr;
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        // An index the list does not hold leaves nothing selected.
        QSignalBlocker quiet(list);
        if (index >= 0 && index < list->count()) {
            list->setCurrentRow(index);
        } else {
            list->clearSelection();
            list->setCurrentRow(-1);
        }
    }
}
std::string Dialog::GetLBText(int id, int index) const {
    QWidget* w = window_ ? window_->Control(id) : nullptr;
    if (auto* combo = qobject_cast<QComboBox*>(w)) return S(combo->itemText(index));
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        auto* item = list->item(index);
        return item ? S(item->text()) : std::string();
    }
    return {};
}

void Dialog::InsertColumn(int id, int column, std::string_view heading, int widthDialogUnits) {
    auto* view = qobject_cast<QTreeWidget*>(window_ ? window_->Control(id) : nullptr);
    if (!view) return;
    int count = std::max(view->columnCount(), column + 1);
    view->setColumnCount(count);
    QTreeWidgetItem* header = view->headerItem();
    header->setText(column, Q(heading));
    header->setData(column, Qt::UserRole, window_->Unit(widthDialogUnits, true));
    // The last column stretches over what the others leave; a width given to it would stop that.
    for (int c = 0; c + 1 < count; ++c) view->setColumnWidth(c, header->data(c, Qt::UserRole).toInt());
}
int Dialog::InsertItem(int id, int row, std::string_view text) {
    auto* view = qobject_cast<QTreeWidget*>(window_ ? window_->Control(id) : nullptr);
    if (!view) return -1;
    row = std::clamp(row, 0, view->topLevelItemCount());
    auto* item = new QTreeWidgetItem();
    item->setText(0, Q(text));
    view->insertTopLevelItem(row, item);
    return row;
}
void Dialog::SetItemText(int id, int row, int column, std::string_view text) {
    auto* view = qobject_cast<QTreeWidget*>(window_ ? window_->Control(id) : nullptr);
    if (auto* item = view ? view->topLevelItem(row) : nullptr) item->setText(column, Q(text));
}
std::string Dialog::GetItemText(int id, int row, int column) const {
    auto* view = qobject_cast<QTreeWidget*>(window_ ? window_->Control(id) : nullptr);
    auto* item = view ? view->topLevelItem(row) : nullptr;
    return item ? S(item->text(column)) : std::string();
}
int Dialog::GetItemCount(int id) const {
    auto* view = qobject_cast<QTreeWidget*>(window_ ? window_->Control(id) : nullptr);
    return view ? view->topLevelItemCount() : 0;
}
void Dialog::DeleteAllItems(int id) {
    if (auto* view = qobject_cast<QTreeWidget*>(window_ ? window_->Control(id) : nullptr)) view->clear();
}

void Dialog::ShareColumnsEqually(int id) {
    if (auto* view = qobject_cast<QTreeWidget*>(window_ ? window_->Control(id) : nullptr))
        view->header()->setSectionResizeMode(QHeaderView::Stretch);
}

void Dialog::SetRange(int id, int low, int high) {
    if (auto* bar = qobject_cast<QProgressBar*>(window_ ? window_->Control(id) : nullptr)) bar->setRange(low, high);
}
void Dialog::SetPos(int id, int position) {
    if (auto* bar = qobject_cast<QProgressBar*>(window_ ? window_->Control(id) : nullptr)) bar->setValue(position);
}
int Dialog::GetPos(int id) const {
    auto* bar = qobject_cast<QProgressBar*>(window_ ? window_->Control(id) : nullptr);
    return bar ? bar->value() : 0;
}

}  // namespace platform::ui
