// Dialogs from templates, modeless and modal, the default dialog procedure
// with the dialog keys, and the dialog-item shorthands.
#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/internal.h"
#include "platform/metrics.h"
#include "platform/widgets.h"

namespace pm {

// Builds dialogs from templates and runs them, modeless or in a message loop of their own. A
// dialog is created hidden with its controls, gets WM_INITDLG, and is then shown unless that
// message dismissed it or, when modeless, its style lacks WS_VISIBLE. Dismissing sets a flag, a
// result and hides the window; the modal loop sees the flag, reads the result and destroys the
// dialog. The default procedure hands virtual keys to the key handler, which moves the focus or
// clicks buttons. Positions and sizes are scaled from the metrics of one fixed font, cached at
// first use, so the application object must exist before anything is measured.
QFont DialogFont() {
    static QFont font = [] {
        QFont f(QStringLiteral("Liberation Sans"));
        f.setStyleHint(QFont::SansSerif);
        f.setPixelSize(13);
        return f;
    }();
    return font;
}

namespace {

// Measured at the first call and kept, so later conversions agree with earlier ones.
int DialogAverageWidth() {
    static int width = QFontMetrics(DialogFont()).averageCharWidth();
    return width;
}

// The dialog font at SCALE times its size, as a desktop that scales its fonts gives it.
QFontMetrics ScaledDialogMetrics(int scale) {
    QFont f = DialogFont();
    f.setPixelSize(f.pixelSize() * scale);
    return QFontMetrics(f);
}

int DialogLineHeight() {
    static int height = QFontMetrics(DialogFont()).height();
    return height;
}

// Null when no resources are registered or the id is unknown; of two templates with the same id
// the earlier one wins.
const DLGTEMPLATEDEF* FindTemplate(ULONG id) {
    if (!G().resources) return nullptr;
    for (int i = 0; i < G().resources->dialogCount; ++i)
        if (G().resources->dialogs[i].id == id) return &G().resources->dialogs[i];
    return nullptr;
}

// The order of the dialog's child list is kept, and Tab walks the controls in that order. Handles
// that no longer resolve to a window are skipped, as are menus.
std::vector<Window*> Controls(Window* dialog) {
    std::vector<Window*> out;
    for (HWND c : dialog->children)
        if (Window* w = Find(c); w && w->kind != Kind::Menu) out.push_back(w);
    return out;
}

// Tests isHidden rather than isVisible because this also runs before the dialog is shown: a child
// of an unshown parent is not visible, yet it is not hidden either. With isVisible no first focus
// could be found for WM_INITDLG.
bool CanTakeFocus(Window* w) {
    return w->widget && w->widget->isEnabled() && !w->widget->isHidden() && w->kind != Kind::Static &&
           w->kind != Kind::ScrollBar;
}

// The tab stop a Tab lands on: in a radio group, its checked button.
Window* TabTarget(Window* w) {
    if (w->kind == Kind::Button && (w->buttonStyle() == BS_AUTORADIOBUTTON || w->buttonStyle() == BS_RADIOBUTTON)) {
        // When no member of the group is both checked and able to take the focus, the loop finds
        // nothing and the button passed in is the target itself.
        for (HWND m : GroupOf(w))
            if (Window* mate = Find(m);
                mate && CanTakeFocus(mate) && mate->kind == Kind::Button && IsButtonChecked(mate))
                return mate;
    }
    return w;
}

// Null also when the dialog window itself has the focus; callers read null as "no control is
// current".
Window* FocusIn(Window* dialog) {
    Window* f = Find(FocusWindow());
    if (f && TopLevelOf(f->hwnd) == dialog && f != dialog) return f;
    return nullptr;
}

// A control without WS_TABSTOP is taken only when no tab stop can have the focus.
Window* FirstTabStop(Window* dialog) {
    for (Window* w : Controls(dialog))
        if ((w->style & WS_TABSTOP) && CanTakeFocus(w)) return TabTarget(w);
    for (Window* w : Controls(dialog))
        if (CanTakeFocus(w)) return w;
    return nullptr;
}

// Creates without showing. Returns 0 when the template is missing or when the dialog did not
// survive its own WM_INITDLG.
HWND CreateDialogWindow(HWND owner, PFNWP proc, ULONG id, PVOID params, bool modal) {
    EnsureApplication();
    const DLGTEMPLATEDEF* t = FindTemplate(id);
    if (!t) return 0;
    Window* d = NewWindow(Kind::Dialog, HWND_DESKTOP, owner, t->id, t->style);
    d->templateId = t->id;
    d->frameFlags = t->frameFlags;
    d->text = CopyText(t->title);
    d->proc = proc;
    d->modal = modal;
    HWND h = d->hwnd;
    auto* widget = new TopLevelWidget(h);
    d->widget = widget;
    // CustomizeWindowHint turns off Qt's default decorations, so the title bar, system menu and
    // close button appear only where the template's frame flags ask for them.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
    if (t->frameFlags & FCF_TITLEBAR)
        flags |= Qt::WindowTitleHint;
    else
        flags |= Qt::FramelessWindowHint;
    if (t->frameFlags & FCF_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    widget->setWindowFlags(flags);
    widget->setWindowTitle(ToQt(d->text));
    if (modal) widget->setWindowModality(Qt::ApplicationModal);
    int width = DialogX(t->cx), height = DialogY(t->cy);
    int left = DialogX(t->x), bottom = DialogY(t->y);
    // The template places the dialog's bottom edge above the bottom of the screen, while Qt counts
    // from the top. On a screen 768 high, bottom 100 and height 200 give top 468. A dialog too
    // tall for its place would come out negative and is held at 0, which keeps its top edge on the
    // screen.
    int top = std::max(0, ScreenHeight() - bottom - height);
    if (t->frameFlags & FCF_SIZEBORDER)
        widget->resize(width, height);
    else
        widget->setFixedSize(width, height);
    widget->move(left, top);
    widget->setGeometry(left, top, width, height);
    for (int i = 0; i < t->itemCount; ++i) {
        const DLGITEMDEF& item = t->items[i];
        LONG x = DialogX(item.x), y = DialogY(item.y);
        // The size is the difference of the two converted edges, not the converted size, so
        // neighbouring items still meet after rounding. With an average width of 7, x 1 and cx 2
        // give edges 2 and 5, a width of 3; converting cx alone gives 4 and would overlap an item
        // starting at unit 3.
        LONG cx = DialogX(item.x + item.cx) - x, cy = DialogY(item.y + item.cy) - y;
        Window* c = CreateControl(d, item.windowClass, item.text, item.style, x, y, cx, cy, item.id);
        // A limit of 0 in the template leaves the field with the limit it was created with.
        if (c && c->kind == Kind::Entry && item.textLimit > 0)
            Send(c->hwnd, EM_SETTEXTLIMIT, MPFROMSHORT(item.textLimit), MPVOID);
    }
    G().zorder.insert(G().zorder.begin(), h);
    Window* first = FirstTabStop(d);
    // The procedure is told which control would get the focus. A nonzero answer means it has set
    // the focus itself, and the default below is then skipped.
    MRESULT setFocusItself = Send(h, WM_INITDLG, MPFROMHWND(first ? first->hwnd : 0), params);
    // The dialog procedure may have destroyed the window during WM_INITDLG, so the old pointer is
    // not used again before the handle has been looked up.
    d = Find(h);
    if (!d) return 0;
    if (!setFocusItself && first && Find(first->hwnd) && first->widget) first->widget->setFocus(Qt::OtherFocusReason);
    return h;
}

void ShowDialog(HWND h) {
    Window* d = Find(h);
    if (!d || !d->widget) return;
    LayoutDialog(d);
    // Read before showing and activating, and restored afterwards, so that the control chosen
    // during creation keeps the focus whatever activation does.
    QWidget* focus = d->widget->focusWidget();
    d->widget->show();
    Activate(h);
    if (focus && Find(HandleOfWidget(focus))) focus->setFocus(Qt::ActiveWindowFocusReason);
}

// The extents must truly overlap; touching edges do not count. A control at y 10 with height 10
// and one at y 20 are in different rows.
bool SameRow(const Window* a, const Window* b) { return a->y < b->y + b->cy && b->y < a->y + a->cy; }
bool SameColumn(const Window* a, const Window* b) { return a->x < b->x + b->cx && b->x < a->x + a->cx; }

// The members of a group as one reads them: rows from the top, each from the left.
void ReadingOrder(std::vector<Window*>* members) {
    std::vector<Window*>& m = *members;
    std::sort(m.begin(), m.end(), [](const Window* a, const Window* b) {
        // Coordinates grow upwards, so the member with the higher top edge comes first.
        if (!SameRow(a, b)) return a->y + a->cy > b->y + b->cy;
        return a->x < b->x;
    });
}

// Where an arrow key moves the focus in FOCUS's group: to the nearest member
// in that direction in the same row (Left, Right) or column (Up, Down), as
// the group is laid out; with none there, to the next (Right, Down) or
// previous (Left, Up) member in reading order, round the group. Null when the
// group has no other member that can take the focus.
Window* ArrowTarget(Window* focus, USHORT vk) {
    std::vector<Window*> group;
    for (HWND m : GroupOf(focus))
        if (Window* mate = Find(m); mate && CanTakeFocus(mate)) group.push_back(mate);
    if (group.size() < 2 || std::find(group.begin(), group.end(), focus) == group.end()) return nullptr;
    const bool across = vk == VK_LEFT || vk == VK_RIGHT;
    const bool forward = vk == VK_RIGHT || vk == VK_DOWN;
    Window* best = nullptr;
    LONG bestDistance = 0;
    for (Window* w : group) {
        if (w == focus || !(across ? SameRow(w, focus) : SameColumn(w, focus))) continue;
        // Pixels from the bottom-left corner: down is a smaller y.
        LONG distance =
            across ? (forward ? w->x - focus->x : focus->x - w->x) : (forward ? focus->y - w->y : w->y - focus->y);
        // Members on the other side give a negative distance and drop out. For Right from x 100, a
        // member at 60 gives -40, one at 180 gives 80 and one at 140 gives 40, which wins. On a
        // tie the earlier member of the group stays.
        if (distance > 0 && (!best || distance < bestDistance)) {
            best = w;
            bestDistance = distance;
        }
    }
    if (best) return best;
    ReadingOrder(&group);
    size_t at = static_cast<size_t>(std::find(group.begin(), group.end(), focus) - group.begin());
    size_t n = group.size();
    // Adding n before subtracting keeps the unsigned index from wrapping below zero: from member 0
    // of 3, going back gives (0 + 3 - 1) % 3 = 2.
    return group[forward ? (at + 1) % n : (at + n - 1) % n];
}

// The cast is unchecked, so the window passed must be a button. A disabled one is left alone;
// otherwise click() runs the same handlers as a click by the user.
void ClickButton(Window* w) {
    if (w && w->widget && w->widget->isEnabled()) static_cast<QAbstractButton*>(w->widget.data())->click();
}

}  // namespace

// Four horizontal units make one average character width, and eight vertical units one line
// height. Halves round away from zero: with an average width of 7, 10 units are 17.5 and become
// 18.
LONG DialogX(LONG du) { return static_cast<LONG>(std::lround(du * DialogAverageWidth() / 4.0)); }
LONG DialogY(LONG du) { return static_cast<LONG>(std::lround(du * DialogLineHeight() / 8.0)); }

// True means the key is used up, even when nothing could move or be clicked; only keys not listed
// here return false.
bool DialogKey(Window* dialog, USHORT, USHORT vk) {
    Window* focus = FocusIn(dialog);
    switch (vk) {
        case VK_TAB:
        case VK_BACKTAB: {
            std::vector<Window*> all = Controls(dialog);
            int n = static_cast<int>(all.size());
            if (n == 0) return true;
            int at = -1;
            for (int i = 0; i < n; ++i)
                if (all[static_cast<size_t>(i)] == focus) at = i;
            int step = vk == VK_TAB ? 1 : -1;
            // With no current control the walk starts just outside the list, so the first step
            // lands on index 0 for Tab and on n - 1 for Backtab.
            int i = at < 0 ? (step > 0 ? -1 : n) : at;
            // At most n steps, so the search ends even when no control qualifies. The last step
            // comes back to the starting control, and the focus then stays where it is.
            for (int tries = 0; tries < n; ++tries) {
                i = (i + step + n) % n;
                Window* w = all[static_cast<size_t>(i)];
                if (!(w->style & WS_TABSTOP) || !CanTakeFocus(w)) continue;
                Window* target = TabTarget(w);
                if (target == focus) continue;  // the stop of the focus's own radio group
                WinSetFocus(HWND_DESKTOP, target->hwnd);
                return true;
            }
            return true;
        }
        case VK_ESC:
            // Sent to the dialog's own procedure, so it can act on the cancel before the default
            // handling dismisses anything.
            Send(dialog->hwnd, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
            return true;
        case VK_ENTER:
        case VK_NEWLINE:
            if (Window* b = DefaultButton(dialog); b && b->widget && b->widget->isVisible()) ClickButton(b);
            return true;
        case VK_UP:
        case VK_LEFT:
        case VK_DOWN:
        case VK_RIGHT: {
            if (!focus) return true;
            Window* target = ArrowTarget(focus, vk);
            if (!target) return true;
            WinSetFocus(HWND_DESKTOP, target->hwnd);
            // An automatic radio button is selected as the focus reaches it; other members of a
            // group just receive the focus.
            if (target->kind == Kind::Button && target->buttonStyle() == BS_AUTORADIOBUTTON) {
                ClickButton(target);
                // The owner's answer to the click may put the focus into a
                // field; walking the group, the user keeps it here.
                Post(target->hwnd, kKeepFocus, MPVOID, MPVOID);
            }
            return true;
        }
        default: return false;
    }
}

}  // namespace pm

using namespace pm;

HWND WinLoadDlg(HWND, HWND owner, PFNWP dialogProc, HMODULE, ULONG id, PVOID createParams) {
    HWND h = CreateDialogWindow(owner, dialogProc, id, createParams, false);
    Window* d = Find(h);
    // A dialog dismissed during WM_INITDLG is not shown, and its handle is still returned. The
    // lookup on return gives 0 if showing it led to its destruction.
    if (d && (d->style & WS_VISIBLE) && !d->dismissed) ShowDialog(h);
    return Find(h) ? h : 0;
}

ULONG WinDlgBox(HWND, HWND owner, PFNWP dialogProc, HMODULE, ULONG id, PVOID createParams) {
    HWND h = CreateDialogWindow(owner, dialogProc, id, createParams, true);
    if (!h) return DID_ERROR;
    // Shown whether or not the template has WS_VISIBLE, unlike a modeless dialog, since the loop
    // below waits for the user to answer it.
    if (Window* d = Find(h); d && !d->dismissed) ShowDialog(h);
    G().modalStack.push_back(h);
    for (;;) {
        // Looked up again on each turn, because any dispatched message may have destroyed or
        // dismissed the dialog.
        Window* d = Find(h);
        if (!d || d->dismissed) break;
        QMSG m;
        if (!NextMessage(&m)) {
            // The program is ending: leave the dialog and let the outer loop see the quit.
            G().queue.push_front(m);
            d->result = DID_ERROR;
            break;
        }
        Dispatch(m);
    }
    // Removes the last entry without checking it. This relies on nesting: a modal dialog opened
    // from inside the loop has popped its own entry before control returns here.
    G().modalStack.pop_back();
    auto it = G().windows.find(h);
    // Must be read before the dialog is destroyed, as the result is stored in the window. A dialog
    // destroyed by its own procedure yields DID_ERROR.
    ULONG result = it != G().windows.end() ? it->second->result : DID_ERROR;
    WinDestroyWindow(h);
    if (Window* o = TopLevelOf(owner)) Activate(o->hwnd);
    return result;
}

// The window is hidden but not destroyed, so WinDlgBox can still fetch the result. A modeless
// dialog stays in existence until someone destroys it. A second call replaces the earlier result.
BOOL WinDismissDlg(HWND dialog, ULONG result) {
    Window* w = Find(dialog);
    if (!w || w->kind != Kind::Dialog) return FALSE;
    w->dismissed = true;
    w->result = result;
    if (w->widget) w->widget->hide();
    return TRUE;
}

MRESULT WinDefDlgProc(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Window* w = Find(dialog);
    if (!w) return nullptr;
    if (w->kind != Kind::Dialog) return WinDefWindowProc(dialog, msg, mp1, mp2);
    switch (msg) {
        case WM_INITDLG: return MRFROMSHORT(FALSE);
        case WM_COMMAND: {
            USHORT id = SHORT1FROMMP(mp1);
            // A modeless dialog gets no default answer to OK or Cancel; its own procedure has to
            // act on them.
            if (w->modal && (id == DID_OK || id == DID_CANCEL)) WinDismissDlg(dialog, id);
            return nullptr;
        }
        case WM_CLOSE:
            // Closing takes the same path as Esc, so a dialog procedure handles both as
            // DID_CANCEL.
            Send(dialog, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
            return nullptr;
        case WM_CHAR: {
            USHORT flags = SHORT1FROMMP(mp1);
            // Key releases and plain characters are reported as unused; only presses of virtual
            // keys reach DialogKey.
            if ((flags & KC_KEYUP) || !(flags & KC_VIRTUALKEY)) return MRFROMSHORT(FALSE);
            return MRFROMSHORT(DialogKey(w, flags, SHORT2FROMMP(mp2)) ? TRUE : FALSE);
        }
        // Nothing is drawn, but the pair takes over the invalid area and then frees the temporary
        // presentation space.
        case WM_PAINT: WinEndPaint(WinBeginPaint(dialog, NULLHANDLE, nullptr)); return nullptr;
        default: return nullptr;
    }
}

LONG WinQueryDlgItemText(HWND dialog, ULONG id, LONG bufferSize, PSZ buffer) {
    // Emptied first, so the caller has a valid string even when the control does not exist.
    if (buffer && bufferSize > 0) buffer[0] = 0;
    HWND c = WinWindowFromID(dialog, id);
    return c ? WinQueryWindowText(c, bufferSize, buffer) : 0;
}

BOOL WinSetDlgItemText(HWND dialog, ULONG id, PCSZ text) {
    HWND c = WinWindowFromID(dialog, id);
    return c ? WinSetWindowText(c, text) : FALSE;
}

// Accepts digits with spaces around them and, when signed, one leading sign: " -12 " gives -12,
// while "12a" and an empty field fail. On failure the caller's value is untouched.
BOOL WinQueryDlgItemShort(HWND dialog, ULONG id, PSHORT result, BOOL isSigned) {
    char text[64];
    if (!result) return FALSE;
    HWND c = WinWindowFromID(dialog, id);
    if (!c) return FALSE;
    WinQueryWindowText(c, sizeof text, text);
    const char* p = text;
    while (*p == ' ') ++p;
    bool negative = false;
    if (isSigned && (*p == '-' || *p == '+')) negative = *p++ == '-';
    if (*p < '0' || *p > '9') return FALSE;
    long value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (*p++ - '0');
        // Checked after each digit, which keeps the running value far below overflow however many
        // digits follow.
        if (value > 65535) return FALSE;
    }
    while (*p == ' ') ++p;
    if (*p) return FALSE;
    if (negative) value = -value;
    // An unsigned value above 32767 is accepted and keeps its 16 bits in the signed result: 40000
    // is stored as -25536, and the caller must read it back as unsigned.
    if (isSigned ? (value < -32768 || value > 32767) : value > 65535) return FALSE;
    *result = static_cast<SHORT>(value);
    return TRUE;
}

BOOL WinSetDlgItemShort(HWND dialog, ULONG id, USHORT value, BOOL isSigned) {
    char text[16];
    // The same bits print differently: 65535 becomes "-1" when signed and "65535" when not.
    if (isSigned)
        std::snprintf(text, sizeof text, "%d", static_cast<SHORT>(value));
    else
        std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
    return WinSetDlgItemText(dialog, id, text);
}

// A null reply can mean a missing control as well as a control that answered null.
MRESULT WinSendDlgItemMsg(HWND dialog, ULONG id, ULONG msg, MPARAM mp1, MPARAM mp2) {
    HWND c = WinWindowFromID(dialog, id);
    return c ? Send(c, msg, mp1, mp2) : nullptr;
}

// ---- The dialog font, for checks of the templates ---------------------------------------

int PmDialogFontAverageWidth() {
    EnsureApplication();
    return DialogAverageWidth();
}

int PmDialogFontHeight() {
    EnsureApplication();
    return DialogLineHeight();
}

LONG PmDialogUnitsToPixelsX(LONG du) {
    EnsureApplication();
    return DialogX(du);
}

LONG PmDialogUnitsToPixelsY(LONG du) {
    EnsureApplication();
    return DialogY(du);
}

int PmDialogTextWidth(PCSZ text) {
    EnsureApplication();
    QString s = ToQt(text);
    // The tilde marks the mnemonic letter and is not drawn as text, so it must not add to the
    // width.
    s.remove(QLatin1Char('~'));
    return QFontMetrics(DialogFont()).horizontalAdvance(s);
}

// The pixels left for an item's text once the current style's margin or indicator and label
// spacing are taken off. The result is not held at zero, so a very narrow item can give a negative
// room.
int PmControlTextRoom(const DLGITEMDEF& item) {
    EnsureApplication();
    int width = static_cast<int>(DialogX(item.x + item.cx) - DialogX(item.x));
    if (item.windowClass == WC_BUTTON) {
        ULONG bs = item.style & 0x000f;
        QStyle* style = QApplication::style();
        if (bs == BS_PUSHBUTTON) {
            width -= 2 * style->pixelMetric(QStyle::PM_ButtonMargin);
        } else {
            // Any button style other than push and radio is measured as a check box.
            bool radio = bs == BS_RADIOBUTTON || bs == BS_AUTORADIOBUTTON;
            width -= style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth);
            width -= style->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing);
        }
    } else if (item.windowClass == WC_ENTRYFIELD) {
        width -= 4;
    }
    return width;
}

namespace {

// Rounds exactly as DialogX and DialogY do, but with the measures of a chosen font scale.
struct Units {
    int average, height;
    LONG X(LONG du) const { return static_cast<LONG>(std::lround(du * average / 4.0)); }
    LONG Y(LONG du) const { return static_cast<LONG>(std::lround(du * height / 8.0)); }
};

Units UnitsAt(int scale) {
    EnsureApplication();
    // Scales of 1 and below share the cached measures of the real dialog font. Larger scales
    // measure the enlarged font itself, whose metrics need not be exact multiples.
    if (scale <= 1) return {DialogAverageWidth(), DialogLineHeight()};
    QFontMetrics m = ScaledDialogMetrics(scale);
    return {m.averageCharWidth(), m.height()};
}

}  // namespace

RECTL PmControlArea(const DLGITEMDEF& item, int scale) {
    Units u = UnitsAt(scale);
    RECTL r{u.X(item.x), u.Y(item.y), u.X(item.x + item.cx), u.Y(item.y + item.cy)};
    // An entry field's border lies outside its item rectangle, so the area it occupies is larger
    // on all four sides.
    if (item.windowClass == WC_ENTRYFIELD) {
        r.xLeft -= kEntryBorder;
        r.yBottom -= kEntryBorder;
        r.xRight += kEntryBorder;
        r.yTop += kEntryBorder;
    }
    return r;
}

// One unit, already rounded: with an average width of 7 it is 2, not 1.75. Multiplying it does not
// convert longer distances.
LONG PmDialogUnitX(int scale) { return UnitsAt(scale).X(1); }
LONG PmDialogUnitY(int scale) { return UnitsAt(scale).Y(1); }
