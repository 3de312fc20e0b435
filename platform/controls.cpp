// Controls: buttons, statics, entry fields, list boxes and scroll bars, with
// the messages they answer and the notifications they send their owners.
#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <cstring>

#include "platform/internal.h"
#include "platform/widgets.h"

namespace pm {

namespace {

// Compares the pointers, not the characters, so a caller has to pass the WC_ value itself; another
// string with the same letters matches no class.
bool IsClass(PCSZ cls, PCSZ builtin) { return cls == builtin; }

// In each direction the first matching flag wins: DT_CENTER beats DT_RIGHT and DT_VCENTER beats
// DT_BOTTOM. With none of them set the text sits at the left and the top.
Qt::Alignment StaticAlignment(ULONG style) {
    Qt::Alignment a;
    if (style & DT_CENTER)
        a |= Qt::AlignHCenter;
    else if (style & DT_RIGHT)
        a |= Qt::AlignRight;
    else
        a |= Qt::AlignLeft;
    if (style & DT_VCENTER)
        a |= Qt::AlignVCenter;
    else if (style & DT_BOTTOM)
        a |= Qt::AlignBottom;
    else
        a |= Qt::AlignTop;
    return a;
}

// A static cannot be reached by a mnemonic, so the tildes are dropped rather than turned into
// underlines as MnemonicText does for buttons: "~Name" shows as "Name".
QString StaticText(const std::string& text) {
    QString out = ToQt(text);
    out.remove(QLatin1Char('~'));
    return out;
}

// The icon's id is read from the digits in the text and other characters are skipped, so "#12"
// gives 12 and a text without digits gives 0. An id that no resource has yields a null pixmap.
QPixmap IconPixmap(const std::string& text) {
    ULONG id = 0;
    for (char c : text)
        if (c >= '0' && c <= '9') id = id * 10 + static_cast<ULONG>(c - '0');
    if (!G().resources) return {};
    for (int i = 0; i < G().resources->iconCount; ++i)
        if (G().resources->icons[i].id == id && G().resources->icons[i].xpm)
            return QPixmap(G().resources->icons[i].xpm);
    return {};
}

// These three casts are unchecked: the caller must already know the window's kind. A control
// without a widget gives null, which callers test before use.
QListWidget* List(Window* w) { return static_cast<QListWidget*>(w->widget.data()); }
QLineEdit* Line(Window* w) { return static_cast<QLineEdit*>(w->widget.data()); }
QAbstractButton* Button(Window* w) { return static_cast<QAbstractButton*>(w->widget.data()); }

// The message carries the id and the code in its first parameter and the control's handle in the
// second. Without an owner the parent gets it.
void NotifyOwner(Window* w, USHORT code) {
    Post(w->owner ? w->owner : w->parent, WM_CONTROL, MPFROM2SHORT(w->id, code), MPFROMHWND(w->hwnd));
}

// The kind is tested first because the same style bits mean something else on other kinds of
// control.
bool IsPushButton(const Window* w) { return w->kind == Kind::Button && w->buttonStyle() == BS_PUSHBUTTON; }

// The program's default button (template or BM_SETDEFAULT); ShowDefaultButton
// draws it.
void SetDefaultButton(Window* w, bool isDefault) {
    // Only this button's flag changes. If several siblings are flagged, DefaultButton takes the
    // first among the children.
    w->isDefault = isDefault;
    if (Window* top = TopLevelOf(w->hwnd)) ShowDefaultButton(top);
}

QWidget* MakeButton(Window* w, QWidget* pw) {
    // The signal handlers keep the handle, not the Window pointer, and look it up again when they
    // run, so a click that arrives after the window is gone finds nothing.
    HWND h = w->hwnd;
    ULONG bs = w->buttonStyle();
    QAbstractButton* b = nullptr;
    // The automatic and the manual style share one widget class; the difference is made in
    // nextCheckState, which looks at the style on each click.
    if (bs == BS_CHECKBOX || bs == BS_AUTOCHECKBOX)
        b = new PlainCheckBox(h, pw);
    else if (bs == BS_RADIOBUTTON || bs == BS_AUTORADIOBUTTON)
        b = new PlainRadioButton(h, pw);
    else
        b = new QPushButton(pw);
    // Qt would otherwise let push buttons in a dialog become the default by themselves, against
    // the choice ShowDefaultButton makes.
    if (auto* pb = qobject_cast<QPushButton*>(b)) pb->setAutoDefault(false);
    b->setText(MnemonicText(w->text));
    // With BS_NOPOINTERFOCUS the button is still reached by Tab, but a mouse click leaves the
    // focus where it was.
    b->setFocusPolicy((w->style & BS_NOPOINTERFOCUS) ? Qt::TabFocus : Qt::StrongFocus);
    QObject::connect(b, &QAbstractButton::clicked, b, [h]() { ControlClicked(h); });
    return b;
}

QWidget* MakeStatic(Window* w, QWidget* pw) {
    // The low seven bits select the sort of static; the DT_ alignment flags are read from the
    // whole style further down.
    ULONG ss = w->style & 0x007f;
    QWidget* widget = nullptr;
    if (ss == SS_GROUPBOX) {
        widget = new QGroupBox(StaticText(w->text), pw);
    } else if (ss == SS_ICON) {
        auto* l = new QLabel(pw);
        l->setPixmap(IconPixmap(w->text));
        l->setAlignment(Qt::AlignCenter);
        widget = l;
    } else if (ss == SS_FGNDRECT || ss == SS_BKGNDRECT || ss == SS_FGNDFRAME || ss == SS_BKGNDFRAME) {
        auto* f = new QFrame(pw);
        f->setFrameShape((ss == SS_FGNDFRAME || ss == SS_BKGNDFRAME) ? QFrame::Box : QFrame::NoFrame);
        // Only the foreground rectangle is filled. A plain frame paints its palette's window
        // colour only when automatic filling is on, so both settings are needed.
        if (ss == SS_FGNDRECT) {
            f->setAutoFillBackground(true);
            QPalette p = f->palette();
            p.setColor(QPalette::Window, Qt::black);
            f->setPalette(p);
        }
        widget = f;
    } else {
        auto* l = new QLabel(StaticText(w->text), pw);
        // Otherwise Qt guesses the format, and a text that looks like HTML would be rendered as
        // markup.
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(StaticAlignment(w->style));
        l->setWordWrap((w->style & DT_WORDBREAK) != 0);
        widget = l;
    }
    widget->setFocusPolicy(Qt::NoFocus);
    return widget;
}

QWidget* MakeEntry(Window* w, QWidget* pw) {
    HWND h = w->hwnd;
    // The first text is given to the constructor, before the signal is connected, so a new field
    // does not count as changed.
    auto* e = new QLineEdit(ToQt(w->text), pw);
    if (w->style & ES_RIGHT)
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    else if (w->style & ES_CENTER)
        e->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    e->setReadOnly((w->style & ES_READONLY) != 0);
    e->setTextMargins(0, 0, 0, 0);
    // Qt emits textChanged for text set by the program too, so SetText with a different text also
    // raises the flag that EM_QUERYCHANGED reads and clears.
    QObject::connect(e, &QLineEdit::textChanged, e, [h]() {
        if (Window* cw = Find(h)) cw->changed = true;
    });
    return e;
}

QWidget* MakeListBox(Window* w, QWidget* pw) {
    HWND h = w->hwnd;
    auto* l = new QListWidget(pw);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setUniformItemSizes(true);
    // This follows the current row, not the mouse: clicking the row that is already current posts
    // nothing, while a move made by LM_SELECTITEM does post LN_SELECT.
    QObject::connect(l, &QListWidget::currentRowChanged, l, [h](int) {
        if (Window* cw = Find(h)) NotifyOwner(cw, LN_SELECT);
    });
    QObject::connect(l, &QListWidget::itemDoubleClicked, l, [h](QListWidgetItem*) {
        if (Window* cw = Find(h)) NotifyOwner(cw, LN_ENTER);
    });
    return l;
}

// The range is empty until SBM_SETSCROLLBAR gives one, so before that the position can only be 0.
QWidget* MakeScrollBar(QWidget* pw) {
    auto* s = new QScrollBar(Qt::Vertical, pw);
    s->setRange(0, 0);
    s->setFocusPolicy(Qt::NoFocus);
    return s;
}

// The default case stands for the scroll bar, the one kind from CreateControl not listed. A new
// kind needs its own case here, or it is built as a scroll bar.
QWidget* MakeWidget(Window* w, QWidget* pw) {
    switch (w->kind) {
        case Kind::Button: return MakeButton(w, pw);
        case Kind::Static: return MakeStatic(w, pw);
        case Kind::Entry: return MakeEntry(w, pw);
        case Kind::ListBox: return MakeListBox(w, pw);
        case Kind::Chart: return MakeChart(w, pw);
        default: return MakeScrollBar(pw);
    }
}

}  // namespace

// Makes the window record first and then its widget, because the widget makers read the record's
// handle, style and text. A parent without a widget or an unknown class returns null before
// anything is made, so there is nothing to undo.
Window* CreateControl(Window* parent, PCSZ cls, PCSZ text, ULONG style, LONG x, LONG y, LONG cx, LONG cy, ULONG id) {
    if (!parent->widget) return nullptr;
    Kind kind;
    if (IsClass(cls, WC_BUTTON))
        kind = Kind::Button;
    else if (IsClass(cls, WC_STATIC))
        kind = Kind::Static;
    else if (IsClass(cls, WC_ENTRYFIELD))
        kind = Kind::Entry;
    else if (IsClass(cls, WC_LISTBOX))
        kind = Kind::ListBox;
    else if (IsClass(cls, WC_SCROLLBAR))
        kind = Kind::ScrollBar;
    else if (IsClass(cls, WC_CHART))
        kind = Kind::Chart;
    else
        return nullptr;

    Window* w = NewWindow(kind, parent->hwnd, parent->hwnd, id, style);
    // Must precede MakeWidget, which takes the first caption, entry text or icon id from here.
    w->text = CopyText(text);
    w->x = x;
    w->y = y;
    w->cx = cx;
    w->cy = cy;
    QWidget* widget = MakeWidget(w, parent->widget);
    widget->setProperty("pmHwnd", static_cast<qulonglong>(w->hwnd));
    w->widget = widget;
    // Done only once the widget is stored in the record, since ShowDefaultButton sets the mark
    // through it.
    if (kind == Kind::Button && (style & BS_DEFAULT)) SetDefaultButton(w, true);
    widget->setEnabled(!(style & WS_DISABLED));
    PlaceChild(w);
    // Set after placing, so the control does not appear at a wrong spot first. The explicit false
    // matters as well: Qt shows children along with their parent unless they were hidden by
    // request.
    widget->setVisible((style & WS_VISIBLE) != 0);
    return w;
}

// A group runs from the nearest WS_GROUP control at or before this one up to, but not including,
// the next WS_GROUP control. With children A (group), B, C, D (group), E, asking for C steps back
// to A and stops at D, giving A, B, C. A control whose parent or place among the children is not
// found is a group of its own.
std::vector<HWND> GroupOf(Window* control) {
    Window* parent = Find(control->parent);
    if (!parent) return {control->hwnd};
    std::vector<HWND> order;
    for (HWND c : parent->children)
        if (Window* w = Find(c); w && w->kind != Kind::Menu && w->kind != Kind::Client) order.push_back(c);
    auto it = std::find(order.begin(), order.end(), control->hwnd);
    if (it == order.end()) return {control->hwnd};
    auto first = it;
    while (first != order.begin() && !(Find(*first)->style & WS_GROUP)) --first;
    // Starts one past the control, so that its own WS_GROUP does not end the group it opens.
    auto last = it + 1;
    while (last != order.end() && !(Find(*last)->style & WS_GROUP)) ++last;
    return std::vector<HWND>(first, last);
}

// A button without a widget counts as unchecked, and so does a push button, which is not
// checkable.
bool IsButtonChecked(Window* button) {
    auto* b = Button(button);
    return b && b->isChecked();
}

void SetButtonChecked(Window* button, bool checked) {
    auto* b = Button(button);
    if (!b) return;
    // Setting the state from code emits no clicked signal, so the owner is not notified.
    b->setChecked(checked);
    // A radio group never shows two dots.
    if (checked && button->buttonStyle() == BS_AUTORADIOBUTTON) {
        for (HWND m : GroupOf(button)) {
            Window* mate = Find(m);
            // Other buttons that share the group, such as check boxes, are left as they are.
            if (mate && mate != button && mate->kind == Kind::Button && mate->buttonStyle() == BS_AUTORADIOBUTTON)
                Button(mate)->setChecked(false);
        }
    }
}

// Qt emits clicked after nextCheckState has run, so an owner that queries an automatic button on
// BN_CLICKED sees the new state. Push buttons send WM_COMMAND with their id instead of WM_CONTROL.
void ControlClicked(HWND control) {
    Window* w = Find(control);
    if (!w) return;
    if (w->buttonStyle() == BS_PUSHBUTTON) {
        Post(w->owner ? w->owner : w->parent, WM_COMMAND, MPFROMSHORT(w->id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE));
    } else {
        NotifyOwner(w, BN_CLICKED);
    }
}

// A push button with the focus in this top-level window is the default while it keeps the focus;
// otherwise the first flagged child is. With OK flagged and the focus on Cancel the answer is
// Cancel, and once the focus moves to an entry field it is OK again. Null when neither exists.
Window* DefaultButton(Window* top) {
    Window* focus = Find(FocusWindow());
    if (focus && IsPushButton(focus) && TopLevelOf(focus->hwnd) == top) return focus;
    for (HWND c : top->children)
        if (Window* b = Find(c); b && IsPushButton(b) && b->isDefault) return b;
    return nullptr;
}

// Works the answer out afresh and also clears the mark on the other push buttons, so it has to run
// after each change of the focus or of a default flag.
void ShowDefaultButton(Window* top) {
    Window* shown = DefaultButton(top);
    for (HWND c : top->children)
        if (Window* b = Find(c); b && IsPushButton(b))
            if (auto* pb = qobject_cast<QPushButton*>(b->widget.data())) pb->setDefault(b == shown);
}

void FocusEntered(HWND control) {
    Window* w = Find(control);
    if (!w) return;
    // Needed for controls of any kind: when the focus goes from a push button to an entry field,
    // the mark must return to the flagged button.
    if (Window* top = TopLevelOf(control)) ShowDefaultButton(top);
    // Buttons report nothing when they get the focus: their code 1 is a click.
    if (w->kind == Kind::Entry)
        NotifyOwner(w, EN_SETFOCUS);
    else if (w->kind == Kind::ListBox)
        NotifyOwner(w, LN_SETFOCUS);
}

// The record keeps the text as given, tildes included, and the widget gets the form its kind
// shows. Kinds not listed, such as list boxes, only store it.
void SetText(Window* w, const std::string& text) {
    w->text = text;
    QWidget* widget = w->widget;
    switch (w->kind) {
        case Kind::Frame:
        case Kind::Dialog:
            if (widget) widget->setWindowTitle(ToQt(text));
            break;
        case Kind::Button:
            if (widget) Button(w)->setText(MnemonicText(text));
            break;
        case Kind::Entry:
            if (widget) Line(w)->setText(ToQt(text));
            break;
        case Kind::Static:
            // A label holding a pixmap is an icon, and setting a text would make Qt drop the
            // picture. Rectangles and frames are neither label nor group box, so nothing on screen
            // changes for them.
            if (auto* l = qobject_cast<QLabel*>(widget); l && l->pixmap().isNull())
                l->setText(StaticText(text));
            else if (auto* g = qobject_cast<QGroupBox*>(widget))
                g->setTitle(StaticText(text));
            break;
        default: break;
    }
}

namespace {

// ---- Buttons ---------------------------------------------------------------------------

MRESULT ButtonClick(Window* w) {
    // Runs the same course as a user's click: the check state advances, then ControlClicked tells
    // the owner. Qt ignores it on a disabled button.
    if (w->widget) Button(w)->click();
    return nullptr;
}

MRESULT ButtonSetCheck(Window* w, MPARAM mp1) {
    // Read before the change, because the reply is the former state.
    bool was = IsButtonChecked(w);
    SetButtonChecked(w, SHORT1FROMMP(mp1) != 0);
    return MRFROMSHORT(was ? 1 : 0);
}

// The index of the checked button among the buttons of W's group, -1 for none.
MRESULT ButtonCheckIndex(Window* w) {
    // Only buttons are counted, from 0: in a group of a static, button A and checked button B, the
    // answer is 1.
    SHORT index = 0;
    for (HWND m : GroupOf(w)) {
        Window* mate = Find(m);
        if (!mate || mate->kind != Kind::Button) continue;
        if (IsButtonChecked(mate)) return MRFROMSHORT(index);
        ++index;
    }
    return MRFROMSHORT(static_cast<USHORT>(-1));
}

MRESULT ButtonHilite(Window* w) { return MRFROMSHORT(w->widget && Button(w)->isDown() ? 1 : 0); }

MRESULT ButtonSetHilite(Window* w, MPARAM mp1) {
    // Changes only the pressed look; no click follows.
    if (w->widget) Button(w)->setDown(SHORT1FROMMP(mp1) != 0);
    return nullptr;
}

MRESULT ButtonSetDefault(Window* w, MPARAM mp1) {
    SetDefaultButton(w, SHORT1FROMMP(mp1) != 0);
    return MRFROMSHORT(1);
}

MRESULT ButtonKeepFocus(Window* w) {
    WinSetFocus(HWND_DESKTOP, w->hwnd);
    return nullptr;
}

MRESULT ButtonProc(Window* w, ULONG msg, MPARAM mp1) {
    switch (msg) {
        case kKeepFocus: return ButtonKeepFocus(w);
        case BM_CLICK: return ButtonClick(w);
        case BM_QUERYCHECK: return MRFROMSHORT(IsButtonChecked(w) ? 1 : 0);
        case BM_SETCHECK: return ButtonSetCheck(w, mp1);
        case BM_QUERYCHECKINDEX: return ButtonCheckIndex(w);
        case BM_QUERYHILITE: return ButtonHilite(w);
        case BM_SETHILITE: return ButtonSetHilite(w, mp1);
        case BM_SETDEFAULT: return ButtonSetDefault(w, mp1);
        default: return nullptr;
    }
}

// ---- Entry fields ----------------------------------------------------------------------

MRESULT EntrySetTextLimit(Window* w, MPARAM mp1) {
    // A limit of 0 is raised to 1, since Qt would then accept no character at all. Text already
    // longer than the limit is cut by Qt.
    if (w->widget) Line(w)->setMaxLength(std::max<int>(1, SHORT1FROMMP(mp1)));
    return MRFROMSHORT(1);
}

// Whether the text changed since the last time this was asked.
MRESULT EntryQueryChanged(Window* w) {
    bool changed = w->changed;
    w->changed = false;
    return MRFROMSHORT(changed ? 1 : 0);
}

MRESULT EntrySetSel(Window* w, MPARAM mp1) {
    if (!w->widget) return MRFROMSHORT(1);
    int len = static_cast<int>(Line(w)->text().size());
    // Both ends are cut to the text's length: for five characters, 2 and 65535 become 2 and 5 and
    // select the last three. An end before the start gives a negative length, which Qt selects
    // backwards.
    int start = std::min<int>(SHORT1FROMMP(mp1), len), end = std::min<int>(SHORT2FROMMP(mp1), len);
    Line(w)->setSelection(start, end - start);
    return MRFROMSHORT(1);
}

MRESULT EntryQuerySel(Window* w) {
    if (!w->widget) return nullptr;
    QLineEdit* e = Line(w);
    // Without a selection Qt reports no start, so both ends are given as the cursor's position.
    int start = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
    int end = e->hasSelectedText() ? e->selectionEnd() : e->cursorPosition();
    return MRFROM2SHORT(start, end);
}

MRESULT EntryProc(Window* w, ULONG msg, MPARAM mp1) {
    switch (msg) {
        case EM_SETTEXTLIMIT: return EntrySetTextLimit(w, mp1);
        case EM_QUERYCHANGED: return EntryQueryChanged(w);
        case EM_SETSEL: return EntrySetSel(w, mp1);
        case EM_QUERYSEL: return EntryQuerySel(w);
        default: return nullptr;
    }
}

// ---- List boxes ------------------------------------------------------------------------

int ItemIndex(MPARAM mp) { return static_cast<SHORT>(SHORT1FROMMP(mp)); }
// Indexes taken from a message pass through here before item() is used, because Qt returns null
// for a row out of range; the negative LIT_ values fail too.
bool HasItem(QListWidget* l, int index) { return index >= 0 && index < l->count(); }

// Inserts at the end, at an index, or in sorted place; returns where.
MRESULT ListInsert(QListWidget* l, MPARAM mp1, MPARAM mp2) {
    // Made signed because the special LIT_ values are negative and would not match as unsigned
    // shorts.
    SHORT where = static_cast<SHORT>(SHORT1FROMMP(mp1));
    QString text = ToQt(static_cast<PCSZ>(PVOIDFROMMP(mp2)));
    int index = l->count();
    if (where == LIT_SORTASCENDING || where == LIT_SORTDESCENDING) {
        index = 0;
        // Stops at the first item that belongs after the new one, so equal texts keep their order
        // of insertion: "Birch" added ascending to "Apple", "Cedar" passes the first and lands at
        // 1. This relies on the list already being in that order. The comparison is
        // case-sensitive, so "a" comes after "Z".
        while (index < l->count()) {
            int c = QString::compare(l->item(index)->text(), text);
            if (where == LIT_SORTASCENDING ? c > 0 : c < 0) break;
            ++index;
        }
    } else if (HasItem(l, where)) {
        index = where;
    }
    QSignalBlocker block(l);
    l->insertItem(index, text);
    return MRFROMSHORT(index);
}

MRESULT ListDelete(QListWidget* l, MPARAM mp1) {
    int index = ItemIndex(mp1);
    if (!HasItem(l, index)) return MRFROMSHORT(l->count());
    // Removing the current row makes Qt move to a neighbour, which would reach the owner as an
    // LN_SELECT nobody chose.
    QSignalBlocker block(l);
    // takeItem hands the item over to the caller, so it must be deleted here.
    delete l->takeItem(index);
    return MRFROMSHORT(l->count());
}

MRESULT ListDeleteAll(QListWidget* l) {
    QSignalBlocker block(l);
    l->clear();
    return MRFROMSHORT(1);
}

MRESULT ListSelect(QListWidget* l, MPARAM mp1, MPARAM mp2) {
    int index = ItemIndex(mp1);
    // Qt keeps the current row and the selection apart, so both are dropped.
    if (index == LIT_NONE) {
        l->setCurrentRow(-1);
        l->clearSelection();
        return MRFROMSHORT(1);
    }
    if (!HasItem(l, index)) return nullptr;
    // Signals are not blocked here, so moving to another row posts LN_SELECT. Deselecting leaves
    // the row current, and selecting it again then posts nothing.
    if (SHORT1FROMMP(mp2) != 0)
        l->setCurrentRow(index);
    else
        l->item(index)->setSelected(false);
    return MRFROMSHORT(1);
}

// The first selected item after the one given (LIT_FIRST: from the start).
MRESULT ListQuerySelection(QListWidget* l, MPARAM mp1) {
    int after = ItemIndex(mp1);
    // The list allows a single selection, so a caller looping on the last answer ends at its
    // second call: with row 2 selected it gets 2, then LIT_NONE.
    for (int i = after == LIT_FIRST ? 0 : after + 1; i < l->count(); ++i)
        if (l->item(i)->isSelected()) return MRFROMSHORT(i);
    return MRFROMSHORT(static_cast<USHORT>(LIT_NONE));
}

MRESULT ListSetItemText(QListWidget* l, MPARAM mp1, MPARAM mp2) {
    int index = ItemIndex(mp1);
    if (!HasItem(l, index)) return nullptr;
    l->item(index)->setText(ToQt(static_cast<PCSZ>(PVOIDFROMMP(mp2))));
    return MRFROMSHORT(1);
}

MRESULT ListItemTextLength(QListWidget* l, MPARAM mp1) {
    int index = ItemIndex(mp1);
    if (!HasItem(l, index)) return MRFROMSHORT(static_cast<USHORT>(LIT_NONE));
    // Counts the bytes of the converted text, as ListItemText copies them, without the closing
    // zero; a buffer needs one more.
    return MRFROMSHORT(FromQt(l->item(index)->text()).size());
}

// Copies an item's text into the buffer, cut to its size; returns the length copied.
MRESULT ListItemText(QListWidget* l, MPARAM mp1, MPARAM mp2) {
    int index = ItemIndex(mp1);
    int size = SHORT2FROMMP(mp1);
    char* buffer = static_cast<char*>(PVOIDFROMMP(mp2));
    if (!buffer || size <= 0) return nullptr;
    // Emptied before the index is checked, so that a wrong index still leaves a terminated string.
    buffer[0] = 0;
    if (!HasItem(l, index)) return nullptr;
    std::string text = FromQt(l->item(index)->text());
    // One byte is kept for the closing zero: a size of 10 and a text of 14 bytes copy 9 and return
    // 9.
    size_t n = std::min<size_t>(static_cast<size_t>(size - 1), text.size());
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return MRFROMSHORT(n);
}

MRESULT ListSetTop(QListWidget* l, MPARAM mp1) {
    int index = ItemIndex(mp1);
    if (HasItem(l, index)) l->scrollToItem(l->item(index), QAbstractItemView::PositionAtTop);
    return MRFROMSHORT(1);
}

MRESULT ListBoxProc(Window* w, ULONG msg, MPARAM mp1, MPARAM mp2) {
    QListWidget* l = List(w);
    // The list helpers use the widget without testing it, so this check covers them.
    if (!l) return nullptr;
    switch (msg) {
        case LM_QUERYITEMCOUNT: return MRFROMSHORT(l->count());
        case LM_INSERTITEM: return ListInsert(l, mp1, mp2);
        case LM_DELETEITEM: return ListDelete(l, mp1);
        case LM_DELETEALL: return ListDeleteAll(l);
        case LM_SELECTITEM: return ListSelect(l, mp1, mp2);
        case LM_QUERYSELECTION: return ListQuerySelection(l, mp1);
        case LM_SETITEMTEXT: return ListSetItemText(l, mp1, mp2);
        case LM_QUERYITEMTEXTLENGTH: return ListItemTextLength(l, mp1);
        case LM_QUERYITEMTEXT: return ListItemText(l, mp1, mp2);
        case LM_SETTOPINDEX: return ListSetTop(l, mp1);
        default: return nullptr;
    }
}

// ---- Scroll bars -----------------------------------------------------------------------

void MoveSlider(QScrollBar* s, int position) {
    // Qt cuts the value to the range, and the slider is then put on the value actually taken: 25
    // in a range of 0 to 10 gives 10 for both.
    s->setValue(position);
    s->setSliderPosition(s->value());
}

MRESULT ScrollSetBar(QScrollBar* s, MPARAM mp1, MPARAM mp2) {
    QSignalBlocker block(s);
    int first = static_cast<SHORT>(SHORT1FROMMP(mp2)), last = static_cast<SHORT>(SHORT2FROMMP(mp2));
    // The limits may come in either order. The range must be set before the position, which would
    // otherwise be cut to the old range.
    s->setRange(std::min(first, last), std::max(first, last));
    s->setPageStep(1);
    MoveSlider(s, static_cast<SHORT>(SHORT1FROMMP(mp1)));
    return MRFROMSHORT(1);
}

MRESULT ScrollSetPos(QScrollBar* s, MPARAM mp1) {
    QSignalBlocker block(s);
    MoveSlider(s, static_cast<SHORT>(SHORT1FROMMP(mp1)));
    return MRFROMSHORT(1);
}

MRESULT ScrollBarProc(Window* w, ULONG msg, MPARAM mp1, MPARAM mp2) {
    auto* s = static_cast<QScrollBar*>(w->widget.data());
    if (!s) return nullptr;
    switch (msg) {
        case SBM_SETSCROLLBAR: return ScrollSetBar(s, mp1, mp2);
        case SBM_SETPOS: return ScrollSetPos(s, mp1);
        case SBM_QUERYPOS: return MRFROMSHORT(s->value());
        case SBM_QUERYRANGE: return MRFROM2SHORT(s->minimum(), s->maximum());
        default: return nullptr;
    }
}

// Statics draw nothing of the program's: a paint only validates.
MRESULT StaticProc(Window* w, ULONG msg) {
    if (msg == WM_PAINT) WinEndPaint(WinBeginPaint(w->hwnd, NULLHANDLE, nullptr));
    return nullptr;
}

}  // namespace

// The kind decides which type the widget is cast to, so it must agree with what MakeWidget built.
// Charts have no case of their own and are handled with the statics.
MRESULT ControlProc(Window* w, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (w->kind) {
        case Kind::Button: return ButtonProc(w, msg, mp1);
        case Kind::Entry: return EntryProc(w, msg, mp1);
        case Kind::ListBox: return ListBoxProc(w, msg, mp1, mp2);
        case Kind::ScrollBar: return ScrollBarProc(w, msg, mp1, mp2);
        default: return StaticProc(w, msg);
    }
}

// ---- Widgets ---------------------------------------------------------------------------

void PlainCheckBox::nextCheckState() {
    Window* w = Find(hwnd_);
    if (w && w->buttonStyle() == BS_AUTOCHECKBOX) setChecked(!isChecked());
}

void PlainRadioButton::nextCheckState() {
    // An automatic radio button goes through SetButtonChecked so that its group mates are cleared;
    // clicking one that is already checked leaves it checked.
    Window* w = Find(hwnd_);
    if (w && w->buttonStyle() == BS_AUTORADIOBUTTON) SetButtonChecked(w, true);
}

}  // namespace pm
