// The driver's view of the layer.
#include "platform/driver_view.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <map>

#include "platform/internal.h"

using namespace pm;

namespace {

// Gives a test driver a plain-data view of the window layer and a few ways to steer it. Queries
// look handles up in the layer's state and copy what they find into result structs, so a handle
// that no longer resolves gives an empty, zero, null or false answer. PmDescribeWindow gathers the
// most, drawing on PmDescribeControl, DescribeMenu and PmShownTexts. Settings and recorded output
// live in one DriverInspector, which Inspection() hooks into the layer's global state and whose
// overrides the layer calls back. Drawn texts and printed bytes accumulate only between
// PmWatch(true) and PmWatch(false), so they must be read before the watch is turned off.
std::string ControlKind(Window* w) {
    if (w->kind == Kind::Button) {
        switch (w->buttonStyle()) {
            case BS_CHECKBOX:
            case BS_AUTOCHECKBOX: return "checkbox";
            case BS_RADIOBUTTON:
            case BS_AUTORADIOBUTTON: return "radiobutton";
            default: return "button";
        }
    }
    return KindName(w->kind);
}

void DescribeMenu(const std::vector<MenuItem>& items, std::vector<PmMenuItemInfo>* out) {
    for (const MenuItem& item : items) {
        PmMenuItemInfo info;
        info.id = item.id;
        info.text = item.text;
        // The item's own attribute only: an item inside a disabled submenu still reports enabled
        // here, whereas FindPath takes the submenus on the way into account.
        info.enabled = !(item.attr & MIA_DISABLED);
        info.checked = (item.attr & MIA_CHECKED) != 0;
        info.separator = (item.style & MIS_SEPARATOR) != 0;
        info.button = item.button != nullptr;
        DescribeMenu(item.children, &info.submenu);
        out->push_back(std::move(info));
    }
}

// Depth-first search that keeps the submenus opened so far in path->actions. With File holding
// item 10 and Edit holding item 20, a search for 20 pushes File, finds nothing, pops it, pushes
// Edit and then the item, leaving Edit, item. The caller must pass a fresh path, since enabled is
// only ever lowered from true or put back. With duplicate ids the first in menu order wins.
bool FindPath(std::vector<MenuItem>& items, USHORT id, PmMenuPath* path) {
    for (MenuItem& item : items) {
        // Skipped before the id test, so a separator sharing the wanted id cannot be returned.
        if (item.style & MIS_SEPARATOR) continue;
        // Tested before descending, so a submenu's own id can be found too, with its action as the
        // last step.
        if (item.id == id) {
            if (item.button)
                path->button = item.button;
            else
                path->actions.push_back(item.action);
            if (item.attr & MIA_DISABLED) path->enabled = false;
            return true;
        }
        if (item.submenu) {
            path->actions.push_back(item.action);
            // Remembered so that a disabled submenu that turns out not to hold the item leaves no
            // mark on the path finally found.
            bool wasEnabled = path->enabled;
            if (item.attr & MIA_DISABLED) path->enabled = false;
            if (FindPath(item.children, id, path)) return true;
            path->actions.pop_back();
            path->enabled = wasEnabled;
        }
    }
    return false;
}

// A frame's texts are recorded on its client window, other windows' on themselves. Null when the
// handle, or a frame's client, does not resolve.
Window* DrawingWindow(HWND top) {
    Window* w = Find(top);
    if (w && w->kind == Kind::Frame) return Find(w->client);
    return w;
}

}  // namespace

namespace {

// The driver's settings and what it reads back, kept here rather than in the
// layer's own state; installed the first time the driver's view is used.
class DriverInspector : public Inspector {
public:
    void Drawn(HWND hwnd, LONG x, LONG y, LONG color, const std::string& text) override {
        if (watched) drawn.push_back(PmTextRun{hwnd, x, y, color, text});
    }
    void Printed(const char* bytes, size_t length) override {
        if (watched) printed.append(bytes, length);
    }
    bool Today(int* month, int* day, int* year) const override {
        if (!todaySet) return false;
        *month = todayMonth;
        *day = todayDay;
        *year = todayYear;
        return true;
    }
    bool PrinterAvailable() const override { return printerAvailable; }
    bool SystemPrinting() const override { return systemPrinting; }
    // Runs the hook once and returns whether it ran. A hook that makes the program wait for input
    // again would come back here, and inHook turns that nested call away with false instead of
    // recursing.
    bool Idle() override {
        if (!idleHook || inHook) return false;
        inHook = true;
        // Assigning idleHook while it runs would destroy the callable being executed; the copy
        // keeps it alive until it returns.
        auto hook = idleHook;  // the hook may replace itself
        hook();
        inHook = false;
        return true;
    }
    void Painted(HWND hwnd, long long microseconds) override { painting[hwnd] += microseconds; }

    bool watched = false;  // a watcher reads drawn and printed; without one neither grows
    std::vector<PmTextRun> drawn;
    std::string printed;
    bool todaySet = false;
    int todayMonth = 1, todayDay = 1, todayYear = 1970;
    bool printerAvailable = true;
    bool systemPrinting = true;
    std::function<void()> idleHook;
    bool inHook = false;
    std::map<HWND, long long> painting;  // microseconds each window has spent painting
};

// The inspector is built on the first call and lives until the program exits. The pointer is set
// again on every call, so any use of the driver's view puts this inspector back in place.
DriverInspector& Inspection() {
    static DriverInspector inspector;
    G().inspector = &inspector;
    return inspector;
}

}  // namespace

// An empty function removes the hook: Idle then returns false.
void PmSetIdleHook(std::function<void()> hook) { Inspection().idleHook = std::move(hook); }

void PmSetToday(int month, int day, int year) {
    DriverInspector& i = Inspection();
    i.todaySet = true;
    i.todayMonth = month;
    i.todayDay = day;
    i.todayYear = year;
}

void PmClearToday() { Inspection().todaySet = false; }

long long PmPaintMicroseconds(HWND hwnd) {
    const auto& painting = Inspection().painting;
    // Looked up with find, since operator[] would add an entry for every window merely asked
    // about.
    const auto found = painting.find(hwnd);
    return found == painting.end() ? 0 : found->second;
}
void PmSetPrinterAvailable(bool available) { Inspection().printerAvailable = available; }
void PmSetSystemPrinting(bool enabled) { Inspection().systemPrinting = enabled; }
// The reference is to the live buffer, which grows with further printing and is emptied by
// PmWatch(false); copy it to keep a snapshot.
const std::string& PmPrintedBytes() { return Inspection().printed; }

void PmWatch(bool on) {
    DriverInspector& i = Inspection();
    i.watched = on;
    // Turning the watch on again does not clear what has been kept; only turning it off does.
    if (on) return;
    i.drawn = {};
    i.printed = {};
}

std::vector<HWND> PmTopLevelWindows() {
    std::vector<HWND> out;
    for (HWND h : G().zorder)
        if (Find(h)) out.push_back(h);
    return out;
}

HWND PmMainFrame() { return Find(G().mainFrame) ? G().mainFrame : 0; }
HWND PmActiveWindow() { return Find(G().active) ? G().active : 0; }

HWND PmModalDialog() {
    // Searched from the innermost outwards. A dismissed dialog can still be on the stack, so it is
    // passed over and the next one out is reported.
    for (auto it = G().modalStack.rbegin(); it != G().modalStack.rend(); ++it)
        if (Window* w = Find(*it); w && !w->dismissed) return *it;
    return 0;
}

HWND PmControl(HWND top, ULONG id) {
    Window* t = Find(top);
    if (!t) return 0;
    // The menu, the client and a frame's own scroll bar are not controls; the last is reached
    // through PmScrollBar. FID_VERTSCROLL is excluded for frames only, so a dialog control with
    // that id is still found. Direct children are tried before charts.
    for (HWND c : t->children)
        if (Window* w = Find(c); w && w->id == id && w->kind != Kind::Menu && w->kind != Kind::Client &&
                                 !(t->kind == Kind::Frame && w->id == FID_VERTSCROLL))
            return c;
    // A chart over a frame's client window counts as the frame's control.
    if (Window* client = t->kind == Kind::Frame ? Find(t->client) : nullptr)
        for (HWND c : client->children)
            if (Window* w = Find(c); w && w->id == id && w->kind == Kind::Chart) return c;
    return 0;
}

bool PmDescribeControl(HWND control, PmControlInfo* info) {
    Window* w = Find(control);
    if (!w || !info) return false;
    *info = PmControlInfo{};
    info->hwnd = control;
    info->id = w->id;
    info->kind = ControlKind(w);
    info->text = w->text;
    QWidget* widget = w->widget;
    // Without a widget the description still succeeds, with the layer's text and with enabled,
    // visible, checked and focus all false.
    if (!widget) return true;
    info->enabled = widget->isEnabled();
    // Measured relative to the control's window, so a control that is not hidden itself counts as
    // visible even while its whole window is hidden.
    info->visible = widget->isVisibleTo(widget->window()) && !widget->isHidden();
    // The window's own focus widget, which Qt remembers while the window is inactive; a control in
    // a background window can therefore report focus.
    QWidget* focus = widget->window()->focusWidget();
    info->focus = focus == widget;
    if (auto* b = qobject_cast<QAbstractButton*>(widget)) info->checked = b->isCheckable() && b->isChecked();
    // Typed input is read from the widget, replacing the layer's text copied above.
    if (auto* e = qobject_cast<QLineEdit*>(widget)) info->text = FromQt(e->text());
    if (auto* l = qobject_cast<QListWidget*>(widget)) {
        for (int i = 0; i < l->count(); ++i) info->entries.push_back(FromQt(l->item(i)->text()));
        info->selected = -1;
        // The first selected row is reported when several are. With entries A, B, C and B
        // selected, selected is 1 and text is B; with no selection they are -1 and empty.
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->isSelected()) {
                info->selected = i;
                break;
            }
        info->text = info->selected >= 0 ? info->entries[static_cast<size_t>(info->selected)] : "";
    }
    return true;
}

bool PmDescribeWindow(HWND top, PmWindowInfo* info) {
    Window* t = Find(top);
    if (!t || !info || !IsTopLevel(t)) return false;
    *info = PmWindowInfo{};
    info->hwnd = top;
    info->kind = KindName(t->kind);
    info->title = t->text;
    info->templateId = t->kind == Kind::Dialog ? t->templateId : 0;
    SWP swp;
    // If the query fails, position and size stay 0 and the rest is still filled in.
    if (WinQueryWindowPos(top, &swp)) {
        info->x = swp.x;
        info->y = swp.y;
        info->cx = swp.cx;
        info->cy = swp.cy;
    }
    info->active = G().active == top;
    info->visible = t->widget && t->widget->isVisible();
    info->modal = t->modal;
    info->client = t->client;
    for (HWND c : t->children) {
        PmControlInfo ci;
        Window* cw = Find(c);
        if (!cw || cw->kind == Kind::Menu || cw->kind == Kind::Client) continue;
        if (t->kind == Kind::Frame && cw->id == FID_VERTSCROLL) continue;
        if (PmDescribeControl(c, &ci)) info->controls.push_back(std::move(ci));
    }
    if (Window* m = Find(t->menu)) DescribeMenu(m->items, &info->menu);
    info->texts = PmShownTexts(top);
    return true;
}

std::vector<PmTextRun> PmShownTexts(HWND top) {
    std::vector<PmTextRun> out;
    Window* w = DrawingWindow(top);
    if (!w) return out;
    // A window without a widget gets height 0, which makes the range test below reject every run.
    int width = w->widget ? w->widget->width() : 0, height = w->widget ? w->widget->height() : 0;
    for (const DrawOp& op : w->ops) {
        if (op.isFill) continue;
        // Judges a run by a point 2 pixels above its baseline, y counting upwards from the bottom.
        // In a window 100 high, y = -2 gives 0 and is kept, -3 gives -1 and is dropped, 97 gives
        // 99 and is kept, 98 gives 100 and is dropped.
        LONG core = op.pos.y + 2;
        // A negative x is let through, as such a run may still reach into the window.
        if (op.pos.x >= width || core < 0 || core >= height) continue;
        // An empty clip rectangle, such as xLeft = xRight = 10, lets nothing of the text through.
        if (op.clipped && (op.rect.xLeft >= op.rect.xRight || op.rect.yBottom >= op.rect.yTop)) continue;
        out.push_back(PmTextRun{w->hwnd, op.pos.x, op.pos.y, op.color, op.text});
    }
    return out;
}

void PmMarkDrawn() { Inspection().drawn.clear(); }

std::vector<PmTextRun> PmDrawnSinceMark() { return Inspection().drawn; }

PmMessageBoxInfo PmMessageBox() {
    PmMessageBoxInfo info;
    QMessageBox* box = G().messageBox;
    if (!box) return info;
    info.showing = true;
    info.title = G().messageBoxTitle;
    info.text = G().messageBoxText;
    for (QAbstractButton* b : box->buttons()) info.buttons.push_back(FromQt(b->text()));
    return info;
}

QAbstractButton* PmMessageBoxButton(const std::string& text) {
    QMessageBox* box = G().messageBox;
    if (!box) return nullptr;
    // Compared after the same FromQt conversion PmMessageBox uses, so a button text taken from
    // there matches exactly. The first match wins.
    for (QAbstractButton* b : box->buttons())
        if (FromQt(b->text()) == text) return b;
    return nullptr;
}

QWidget* PmMessageBoxWidget() { return G().messageBox.data(); }

QWidget* PmWidget(HWND hwnd) {
    Window* w = Find(hwnd);
    return w ? w->widget.data() : nullptr;
}

QMenuBar* PmMenuBar(HWND top) {
    Window* t = Find(top);
    Window* m = t ? Find(t->menu) : nullptr;
    return m ? m->menuBar : nullptr;
}

QScrollBar* PmScrollBar(HWND top) {
    Window* t = Find(top);
    Window* s = t ? Find(t->vscroll) : nullptr;
    return s ? static_cast<QScrollBar*>(s->widget.data()) : nullptr;
}

// Without a menu the path is left untouched; otherwise it is reset first, and a failed search
// leaves its actions empty because FindPath pops what it pushed.
bool PmFindMenuItem(HWND top, USHORT id, PmMenuPath* path) {
    Window* t = Find(top);
    Window* m = t ? Find(t->menu) : nullptr;
    if (!m || !path) return false;
    *path = PmMenuPath{};
    return FindPath(m->items, id, path);
}

void PmResizeWindow(HWND top, int width, int height) {
    Window* t = Find(top);
    if (!t || !t->widget) return;
    QWidget* w = t->widget;
    // Equal limits mean a fixed-size window, where resize would be held to the old size.
    // setFixedSize moves both limits, so the window stays fixed at its new size.
    if (w->minimumSize() == w->maximumSize())
        w->setFixedSize(width, height);
    else
        w->resize(width, height);
}

namespace {

// What a window manager draws around a window with a title bar, which the
// offscreen screen has none of: the title strip above it and a border.
void DrawTitleBar(QPainter* p, QWidget* w, bool active) {
    const QFontMetrics metrics(DialogFont());
    const int height = metrics.height() + 6;
    const QRect g = w->geometry();
    // The strip lies outside the widget's geometry: with a font height of 14 it is 20 high, so a
    // window whose top is at 100 gets a strip from 80 to 99.
    const QRect strip(g.left(), g.top() - height, g.width(), height);
    p->fillRect(strip, active ? QColor(48, 80, 140) : QColor(128, 128, 128));
    p->setPen(Qt::white);
    p->setFont(DialogFont());
    p->drawText(strip.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, w->windowTitle());
    p->setPen(QColor(40, 40, 40));
    // drawRect with a one-pixel pen reaches one past the rectangle's right and bottom, so moving
    // only the top-left corner puts the border just outside on all four sides: for columns 100 to
    // 299 the lines fall at 99 and 300.
    p->drawRect(QRect(strip.topLeft(), g.bottomRight()).adjusted(-1, -1, 0, 0));
}

}  // namespace

QImage PmGrabScreen() {
    // Fonts and widget rendering need a QApplication, so it must exist before any painting starts.
    EnsureApplication();
    QImage image(ScreenWidth(), ScreenHeight(), QImage::Format_RGB32);
    image.fill(QColor(0, 128, 128));
    QPainter p(&image);
    std::vector<HWND> tops = PmTopLevelWindows();
    // The list is front first, so walking it backwards lets nearer windows paint over those
    // behind, title strips included.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        QWidget* w = PmWidget(*it);
        if (!w || !w->isVisible()) continue;
        if (Window* top = Find(*it); top && (top->frameFlags & FCF_TITLEBAR)) DrawTitleBar(&p, w, *it == G().active);
        p.drawPixmap(w->geometry().topLeft(), w->grab());
    }
    // Painted last so that it lies over every window.
    if (QWidget* box = PmMessageBoxWidget(); box && box->isVisible())
        p.drawPixmap(box->geometry().topLeft(), box->grab());
    return image;
}
