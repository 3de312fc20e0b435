// Windows behind handles, sent and posted messages, the one waiting routine,
// z-order, activation, focus, positions and sizes.
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>

#include <fontconfig/fontconfig.h>

#include <pthread.h>
#include <sched.h>
#include <algorithm>
#include <cstring>

#include "isam/isam.h"
#include "platform/internal.h"
#include "platform/widgets.h"

namespace pm {

namespace {

// QApplication takes argc by reference and goes on using argv, so both need storage that lasts as
// long as it does. WinSetArguments replaces these defaults by the caller's own pointers; it has to
// run before the first EnsureApplication to have an effect, and the caller's array must stay
// alive.
int appArgc = 1;
char appName[] = "pennant";
char* defaultArgv[] = {appName, nullptr};
char** appArgv = defaultArgv;

// Does nothing in a build without PM_HAVE_ISAM. Dispatch calls it after each message, and
// WaitForInput on both sides of its blocking wait.
void SyncData() {
#ifdef PM_HAVE_ISAM
    SyncISAM();
#endif
}

}  // namespace

// Built at the first call, so it does not depend on the order in which static objects of different
// files are initialised.
Globals& G() {
    static Globals globals;
    return globals;
}

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Frame: return "frame";
        case Kind::Client: return "client";
        case Kind::Dialog: return "dialog";
        case Kind::Button: return "button";
        case Kind::Static: return "static";
        case Kind::Entry: return "entry";
        case Kind::ListBox: return "listbox";
        case Kind::ScrollBar: return "scrollbar";
        case Kind::Menu: return "menu";
        case Kind::Chart: return "chart";
    }
    return "?";
}

// A destroyed window counts as absent, although WinDestroyWindow only marks its entry and leaves
// it in the map. Code that sends a message must therefore keep the handle and call this again
// afterwards: an old pointer would still show a window that is gone.
Window* Find(HWND hwnd) {
    auto it = G().windows.find(hwnd);
    if (it == G().windows.end() || it->second->destroyed) return nullptr;
    return it->second.get();
}

bool IsTopLevel(const Window* w) { return w->kind == Kind::Frame || w->kind == Kind::Dialog; }

// The window itself counts when it is a frame or a dialog. Null when the handle, or a parent on
// the way up, no longer exists.
Window* TopLevelOf(HWND hwnd) {
    Window* w = Find(hwnd);
    while (w && !IsTopLevel(w)) w = Find(w->parent);
    return w;
}

// Climbs from the widget through its parents, so an inner part of a control leads to the control's
// handle. A widget whose window is destroyed is passed over, and the search goes on to its parent.
HWND HandleOfWidget(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        QVariant v = widget->property("pmHwnd");
        if (v.isValid()) {
            HWND h = static_cast<HWND>(v.toULongLong());
            if (Find(h)) return h;
        }
    }
    return 0;
}

HWND NewHandle() { return G().nextHandle++; }

// The map owns the window, and since it holds a unique_ptr the returned pointer stays good while
// the map grows. The caller still has to set the widget and the procedure. A parent that is not a
// window, as for a frame on the desktop, simply gets no child entry; such windows are found
// through the z-order.
Window* NewWindow(Kind kind, HWND parent, HWND owner, ULONG id, ULONG style) {
    auto w = std::make_unique<Window>();
    w->hwnd = NewHandle();
    w->kind = kind;
    w->parent = parent;
    w->owner = owner;
    w->id = id;
    w->style = style;
    Window* raw = w.get();
    G().windows[raw->hwnd] = std::move(w);
    if (Window* p = Find(parent)) p->children.push_back(raw->hwnd);
    return raw;
}

// Text is Latin-1 inside the layer, one byte to a character, and is converted only at the border
// to Qt. Characters outside Latin-1 are lost on the way back.
QString ToQt(const std::string& text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }
QString ToQt(PCSZ text) { return text ? QString::fromLatin1(text) : QString(); }
std::string FromQt(const QString& text) {
    QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// Turns the '~' that marks a mnemonic into Qt's '&', and doubles a real '&' so that Qt shows it:
// "~Save & exit" becomes "&Save && exit". The cast to uchar keeps bytes above 0x7f from being
// taken as negative values.
QString MnemonicText(const std::string& text) {
    QString out;
    for (char c : text) {
        if (c == '~')
            out += QLatin1Char('&');
        else if (c == '&')
            out += QStringLiteral("&&");
        else
            out += QChar(static_cast<uchar>(c));
    }
    return out;
}

// A negative count copies up to the terminating null. Otherwise the count is an upper limit and a
// null still ends the copy, so a count of 5 on "abc" gives "abc" and reads nothing behind it. A
// null pointer gives an empty string.
std::string CopyText(PCSZ text, LONG count) {
    if (!text) return {};
    if (count < 0) return text;
    size_t n = 0;
    while (n < static_cast<size_t>(count) && text[n]) ++n;
    return std::string(text, n);
}

// The application object: made at the first use of the window layer, it
// lives as long as the program.
QApplication* application = nullptr;

// The offscreen platform says at every menu and activation what it cannot do.
QtMessageHandler previousHandler = nullptr;

void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support"))) return;
    if (previousHandler) previousHandler(type, context, message);
}

void* ReadFontConfiguration(void*) {
    FcInit();
    return nullptr;
}

// Starts ROUTINE on a thread kept off the processor this thread runs on: a
// new thread is often queued on its maker's processor, and the two then take
// turns where they were meant to run side by side. False when no thread could
// be made.
bool StartBesideThisThread(void* (*routine)(void*), pthread_t* thread) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    cpu_set_t others;
    CPU_ZERO(&others);
    const int here = sched_getcpu();
    // The mask is changed only if this thread's processor is known, is in the allowed set and is
    // not the only one there, since a thread needs at least one processor to run on. Allowed 0 to
    // 3 and running on 2, the new thread gets 0, 1 and 3; otherwise it starts with the default
    // placement.
    if (here >= 0 && sched_getaffinity(0, sizeof others, &others) == 0 && CPU_ISSET(here, &others) &&
        CPU_COUNT(&others) > 1) {
        CPU_CLR(here, &others);
        // Without the wish the thread runs all the same, wherever it is put.
        static_cast<void>(pthread_attr_setaffinity_np(&attributes, sizeof others, &others));
    }
    const bool started = pthread_create(thread, &attributes, routine, nullptr) == 0;
    pthread_attr_destroy(&attributes);
    return started;
}

// Does its work once and is cheap afterwards, so every entry point that needs Qt can call it
// first.
void EnsureApplication() {
    if (!QApplication::instance()) {
        // Reading the system's font configuration is the largest part of the
        // first use of a font, which the menu bar's layout needs before the
        // main window shows. It is done on a thread of its own while Qt
        // connects to the display, and is finished before any font is asked for.
        pthread_t fontConfiguration{};
        const bool reading = StartBesideThisThread(ReadFontConfiguration, &fontConfiguration);
        // Every menu bar is drawn in its window (none is handed to a desktop's
        // global menu), so Qt need not ask the session bus for such a menu
        // each time one is made.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
        application = new QApplication(appArgc, appArgv);
        if (reading)
            pthread_join(fontConfiguration, nullptr);
        else
            FcInit();
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            // The name of the platform is known only once the application exists, so the filter
            // for its messages goes in here and not earlier.
            previousHandler = qInstallMessageHandler(QuietHandler);
        }
        QApplication::setStyle(MakeStyle());
        QApplication::setFont(DialogFont());
        // The program ends when its message loop meets WM_QUIT; Qt must not end it because the
        // last window was closed.
        QApplication::setQuitOnLastWindowClosed(false);
        QApplication::setEffectEnabled(Qt::UI_AnimateMenu, false);
        QApplication::setEffectEnabled(Qt::UI_FadeMenu, false);
        QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
        QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, false);
        QApplication::setEffectEnabled(Qt::UI_FadeTooltip, false);
    }
    // Kept apart from the block above: if a Qt application already exists when the layer is first
    // used, that block is skipped, but the keys of dialogs and the focus changes still need the
    // filter. The application owns it as its parent.
    static bool filterInstalled = false;
    if (!filterInstalled) {
        qApp->installEventFilter(new InputFilter(qApp));
        filterInstalled = true;
    }
}

// ---- Messages -------------------------------------------------------------------

MRESULT Send(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // Runs the procedure at once, past the queue. A procedure set on the window comes before the
    // default of its kind. A missing window gives null, which the caller cannot tell from a
    // procedure that returned zero.
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    if (w->proc) return w->proc(hwnd, msg, mp1, mp2);
    switch (w->kind) {
        case Kind::Frame: return FrameProc(hwnd, msg, mp1, mp2);
        case Kind::Dialog: return WinDefDlgProc(hwnd, msg, mp1, mp2);
        case Kind::Client: return WinDefWindowProc(hwnd, msg, mp1, mp2);
        case Kind::Menu: return MenuProc(w, msg, mp1, mp2);
        default: return ControlProc(w, msg, mp1, mp2);
    }
}

// The handle is not checked: if its window is gone when the message comes up, Dispatch finds
// nothing and drops it. Handle 0 is used for WM_QUIT, which NextMessage recognises by the message
// alone.
void Post(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    QMSG q{};
    q.hwnd = hwnd;
    q.msg = msg;
    q.mp1 = mp1;
    q.mp2 = mp2;
    G().queue.push_back(q);
}

namespace {

// A visible window that needs painting; 0 when none.
HWND NextInvalid() {
    for (auto& [h, w] : G().windows) {
        // A hidden window keeps its invalid flag and is passed over, so its WM_PAINT comes once it
        // is visible. Returning it earlier would keep the message loop busy with a window that
        // cannot show anything.
        if (w->destroyed || !w->invalid) continue;
        if (w->widget && w->widget->isVisible()) return h;
    }
    return 0;
}

}  // namespace

bool Pending() { return !G().queue.empty() || NextInvalid() != 0; }

void ShowAndWait(QWidget* box, const bool& answered) {
    box->show();
    box->raise();
    box->activateWindow();
    // A message loop inside the caller's: the reference is changed by a handler of the box while
    // messages are handled here. NextMessage is called only when something is pending, because it
    // would otherwise wait for a message even after the answer had come; WaitForInput returns
    // after each round, so the answer is looked at again.
    while (!answered) {
        // WM_QUIT is looked at but left in the queue, so that the outer message loop finds it too
        // and ends.
        if (!G().queue.empty() && G().queue.front().msg == WM_QUIT) break;
        QMSG m;
        if (Pending()) {
            NextMessage(&m);
            Dispatch(m);
        } else {
            WaitForInput();
        }
    }
}

void WaitForInput() {
    // What the program drew is on the screen before it waits. Then let Qt
    // deliver what it has; when nothing of ours is pending, hand over to the
    // idle hook (the driver), or block until input arrives.
    ShowDrawing();
    ApplyPointer();
    // Qt's own events come first, because their handlers may post messages or make a window
    // invalid. If they did, the function returns at the check below instead of blocking with work
    // at hand.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    SyncData();
    if (!G().queue.empty() || NextInvalid()) return;
    // A true result sends the caller round again without blocking; only when there is no hook, or
    // it had nothing to do, does Qt sleep until an event arrives.
    if (G().inspector && G().inspector->Idle()) return;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    SyncData();
}

// Queued messages come before painting, so several invalidations made while the queue is worked
// off end in one WM_PAINT over their joined area. That message is made up here, not stored, and
// comes again for as long as the window stays invalid. WM_QUIT is taken out of the queue, copied
// to the caller and reported as false.
bool NextMessage(QMSG* msg) {
    for (;;) {
        if (!G().queue.empty()) {
            *msg = G().queue.front();
            G().queue.pop_front();
            return msg->msg != WM_QUIT;
        }
        if (HWND h = NextInvalid()) {
            *msg = QMSG{};
            msg->hwnd = h;
            msg->msg = WM_PAINT;
            return true;
        }
        WaitForInput();
    }
}

MRESULT Dispatch(const QMSG& msg) {
    MRESULT result = nullptr;
    if (Window* w = Find(msg.hwnd)) {
        const bool paint = msg.msg == WM_PAINT;
        const auto started = std::chrono::steady_clock::now();
        if (paint) BeginPaintCycle(w);
        result = Send(msg.hwnd, msg.msg, msg.mp1, msg.mp2);
        if (paint) {
            // The procedure may have destroyed its own window while painting, so the window is
            // looked up again rather than used through the old pointer.
            if (Window* again = Find(msg.hwnd)) EndPaintCycle(again);
            NotePaintTime(msg.hwnd, started);
        }
    }
    // Done even when the message had no window left, so that drawing and data do not depend on
    // where the message went.
    ShowDrawingIfDue();
    SyncData();
    return result;
}

MRESULT FrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    switch (msg) {
        case WM_COMMAND:
        case WM_CONTROL:
        case WM_CLOSE:
        case WM_VSCROLL:
        case WM_HSCROLL:
        case WM_CHAR:
        case WM_HELP:
            // The client answers for its frame: commands, scrolling, keys and the close request go
            // to it with their parameters unchanged. Without a client only WM_CLOSE has an effect,
            // and ends the message loop.
            if (Find(w->client)) return Send(w->client, msg, mp1, mp2);
            if (msg == WM_CLOSE) Post(0, WM_QUIT, nullptr, nullptr);
            return nullptr;
        case WM_UPDATEFRAME: LayoutFrame(w); return nullptr;
        case WM_PAINT: WinEndPaint(WinBeginPaint(hwnd, NULLHANDLE, nullptr)); return nullptr;
        default: return nullptr;
    }
}

// ---- Geometry -----------------------------------------------------------------------

int ScreenHeight() {
    QScreen* s = QGuiApplication::primaryScreen();
    // A fixed height stands in when Qt has no screen, so that the conversions between bottom-up
    // and top-down positions still have a number to work with.
    return s ? s->geometry().height() : 600;
}

int ScreenWidth() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 800;
}

int MenuBarHeight() {
    static int height = 0;
    // Measured once on a throwaway menu bar and then kept. The bar needs one menu in it, as the
    // height comes from the items, and it must not be a native one, whose place is outside the
    // window.
    if (height == 0) {
        EnsureApplication();
        QMenuBar bar;
        bar.setNativeMenuBar(false);
        bar.addMenu(QStringLiteral("&File"));
        height = bar.sizeHint().height();
    }
    return height;
}

// Gives the menu the full width at the top, the scroll bar the right edge below it and the client
// the rest. With a frame of 640 by 480, a menu 20 high and a bar 16 wide, the client gets 624 by
// 460 at (0, 20). A part that is missing takes no room, and a frame smaller than its parts gives
// sizes of 0, not negative ones.
void LayoutFrame(Window* frame) {
    QWidget* fw = frame->widget;
    if (!fw) return;
    int w = fw->width(), h = fw->height();
    int top = 0;
    if (Window* m = Find(frame->menu); m && m->widget) {
        top = m->widget->sizeHint().height();
        m->widget->setGeometry(0, 0, w, top);
    }
    int barWidth = 0;
    if (Window* sb = Find(frame->vscroll); sb && sb->widget) {
        barWidth = sb->widget->sizeHint().width();
        sb->widget->setGeometry(w - barWidth, top, barWidth, std::max(0, h - top));
    }
    if (Window* c = Find(frame->client); c && c->widget)
        c->widget->setGeometry(0, top, std::max(0, w - barWidth), std::max(0, h - top));
}

void PlaceChild(Window* child) {
    Window* parent = Find(child->parent);
    if (!parent || !parent->widget || !child->widget) return;
    // The places of these two follow from the size of the frame, not from their own x, y, cx and
    // cy.
    if (parent->kind == Kind::Frame && (child->id == FID_CLIENT || child->id == FID_VERTSCROLL)) {
        LayoutFrame(parent);
        return;
    }
    int h = parent->widget->height();
    // Positions count from the parent's bottom-left corner. With a parent 200 high, a child at y
    // 10 with a height of 20 gets the Qt top 200 - 10 - 20 = 170.
    QRect r(child->x, h - child->y - child->cy, child->cx, child->cy);
    // An entry field draws its border outside its text area.
    if (child->kind == Kind::Entry) r.adjust(-kEntryBorder, -kEntryBorder, kEntryBorder, kEntryBorder);
    child->widget->setGeometry(r);
}

void LayoutDialog(Window* dialog) {
    QWidget* dw = dialog->widget;
    if (!dw) return;
    if (Window* m = Find(dialog->menu); m && m->widget) m->widget->setGeometry(0, 0, dw->width(), MenuBarHeight());
    // All children are placed again after a change of size, because their distance to the bottom
    // is what stays the same and Qt measures from the top. The menu already has its place.
    for (HWND c : dialog->children)
        if (Window* cw = Find(c); cw && cw->kind != Kind::Menu) PlaceChild(cw);
}

// ---- Z-order, activation, focus ----------------------------------------------------------

void BringToFront(HWND top) {
    // The front of the list is the topmost window. Erasing before inserting keeps each handle in
    // it once, and also lets a window in that was not there. Only the list changes; raising the
    // widget is up to the caller.
    auto& z = G().zorder;
    z.erase(std::remove(z.begin(), z.end(), top), z.end());
    z.insert(z.begin(), top);
}

void Activate(HWND hwnd) {
    Window* top = TopLevelOf(hwnd);
    if (!top) return;
    BringToFront(top->hwnd);
    G().active = top->hwnd;
    // A hidden window is recorded as active but not raised; Qt is asked only for one that is
    // visible.
    if (top->widget && top->widget->isVisible()) {
        top->widget->raise();
        top->widget->activateWindow();
        // The client gets the focus only if the frame has no widget that held it before; otherwise
        // Qt gives it back to that one.
        if (top->kind == Kind::Frame && !top->widget->focusWidget())
            if (Window* c = Find(top->client); c && c->widget) c->widget->setFocus(Qt::ActiveWindowFocusReason);
    }
}

HWND FocusWindow() {
    // Qt has no focus widget while another program is active. Then the widget that last had the
    // focus in the active window counts, and failing that the active window itself.
    if (QWidget* f = QApplication::focusWidget())
        if (HWND h = HandleOfWidget(f)) return h;
    if (Window* a = Find(G().active); a && a->widget)
        if (QWidget* f = a->widget->focusWidget())
            if (HWND h = HandleOfWidget(f)) return h;
    return G().active;
}

void InvalidateClient(Window* w, const RECTL* rect) {
    if (!w) return;
    if (w->kind == Kind::Frame) {
        InvalidateClient(Find(w->client), rect);
        return;
    }
    if (w->kind != Kind::Client) {
        // Only clients are painted through WM_PAINT. For the other kinds Qt is asked to repaint
        // the widget, and no message reaches the window.
        if (w->widget) w->widget->update();
        return;
    }
    RECTL r{0, 0, 0, 0};
    if (w->widget) r = RECTL{0, 0, w->widget->width(), w->widget->height()};
    if (rect) {
        r.xLeft = std::max(r.xLeft, rect->xLeft);
        r.yBottom = std::max(r.yBottom, rect->yBottom);
        r.xRight = std::min(r.xRight, rect->xRight);
        r.yTop = std::min(r.yTop, rect->yTop);
        // A rectangle wholly outside the client leaves nothing to draw, so the window is not
        // marked at all.
        if (r.xLeft >= r.xRight || r.yBottom >= r.yTop) return;
    }
    // Only one rectangle is kept, so a second one widens it to the box around both: (0, 0, 10, 10)
    // and (50, 50, 60, 60) become (0, 0, 60, 60), including the area between them.
    if (w->invalid) {
        w->invalidRect.xLeft = std::min(w->invalidRect.xLeft, r.xLeft);
        w->invalidRect.yBottom = std::min(w->invalidRect.yBottom, r.yBottom);
        w->invalidRect.xRight = std::max(w->invalidRect.xRight, r.xRight);
        w->invalidRect.yTop = std::max(w->invalidRect.yTop, r.yTop);
    } else {
        w->invalid = true;
        w->invalidRect = r;
    }
}

void DestroyWidgets(Window* w) {
    if (w->widget) {
        QWidget* widget = w->widget;
        // The pointer is cleared first, so that whatever hiding and deleting sets off in Qt finds
        // a window without a widget. Deleting also takes the child widgets along.
        w->widget = nullptr;
        widget->hide();
        delete widget;
    }
}

}  // namespace pm

using namespace pm;

// ---- Initialisation -----------------------------------------------------------------

void WinSetArguments(int argc, char** argv) {
    if (argc > 0 && argv) {
        appArgc = argc;
        appArgv = argv;
    }
}

HAB WinInitialize(ULONG) {
    EnsureApplication();
    G().initialized = true;
    return 1;
}

BOOL WinTerminate(HAB) {
    // A copy, because WinDestroyWindow takes each handle out of the z-order while this loop runs.
    std::vector<HWND> tops = G().zorder;
    for (HWND h : tops) WinDestroyWindow(h);
    // Takes what the first loop left. Walking the map here relies on WinDestroyWindow marking
    // entries and not erasing them.
    for (auto& [h, w] : G().windows)
        if (!w->destroyed) WinDestroyWindow(h);
    // After the windows, since their WM_DESTROY handlers may still have posted messages.
    G().queue.clear();
    G().spaces.clear();
    G().waitWanted = false;
    ApplyPointer();
    G().initialized = false;
    return TRUE;
}

// The program has one queue, made together with the globals; the handle is a constant, and
// destroying the queue only empties it.
HMQ WinCreateMsgQueue(HAB, LONG) { return 1; }
BOOL WinDestroyMsgQueue(HMQ) {
    G().queue.clear();
    return TRUE;
}

// Only the pointer is kept, and a frame's accelerator table points into it, so the resources must
// outlive the windows made from them.
void WinSetResources(const PMRESOURCES* resources) { G().resources = resources; }

BOOL WinRegisterClass(HAB, PCSZ className, PFNWP windowProc, ULONG classStyle, ULONG) {
    if (!className || !windowProc) return FALSE;
    // Registering a name again replaces its procedure for windows made later; existing ones keep
    // the copy they got when they were created.
    G().classes[className] = Globals::ClassInfo{windowProc, classStyle};
    return TRUE;
}

namespace {

// The name of a built-in class is not a string but a number in a pointer: 0xffff above the low 16
// bits, as in 0xffff0003. It must be recognised before the pointer is used as text, for there is
// no memory behind it.
bool IsBuiltinClass(PCSZ cls) { return (reinterpret_cast<uintptr_t>(cls) >> 16) == 0xffff; }

HWND CreateFrame(PCSZ title, ULONG style, LONG x, LONG y, LONG cx, LONG cy, HWND owner, ULONG id,
                 const FRAMECDATA* data) {
    EnsureApplication();
    Window* w = NewWindow(Kind::Frame, HWND_DESKTOP, owner, id, style);
    w->frameFlags = data ? data->flCreateFlags : 0;
    w->text = CopyText(title);
    auto* widget = new TopLevelWidget(w->hwnd);
    w->widget = widget;
    Qt::WindowFlags flags = Qt::Window;
    widget->setWindowFlags(flags);
    widget->setWindowTitle(ToQt(w->text));
    if (!G().mainFrame) G().mainFrame = w->hwnd;
    // One resource number serves the frame's menu, its accelerator table and its icon; the flags
    // say which of them to look for.
    USHORT res = data ? data->idResources : 0;
    if ((w->frameFlags & FCF_SHELLPOSITION) || cx <= 0 || cy <= 0) {
        widget->setGeometry(40, 40, 640, 480);
    } else {
        // The given y is the distance from the bottom of the screen to the window's bottom edge.
        // On a screen 1080 high, y 100 and a height of 300 give the Qt top 680.
        widget->setGeometry(x, ScreenHeight() - y - cy, cx, cy);
    }
    if (w->frameFlags & FCF_VERTSCROLL) {
        Window* sb = NewWindow(Kind::ScrollBar, w->hwnd, w->hwnd, FID_VERTSCROLL, WS_VISIBLE);
        auto* bar = new QScrollBar(Qt::Vertical, widget);
        bar->setProperty("pmHwnd", static_cast<qulonglong>(sb->hwnd));
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setRange(0, 0);
        sb->widget = bar;
        w->vscroll = sb->hwnd;
        // The handlers below hold handles, not Window pointers, and look them up on each call, as
        // the frame may be gone by then. The bar is the context of both connections, so they end
        // with it.
        HWND frame = w->hwnd;
        HWND sbh = sb->hwnd;
        QObject::connect(bar, &QScrollBar::actionTriggered, bar, [frame, sbh, bar](int action) {
            USHORT cmd = 0;
            switch (action) {
                case QAbstractSlider::SliderSingleStepSub: cmd = SB_LINEUP; break;
                case QAbstractSlider::SliderSingleStepAdd: cmd = SB_LINEDOWN; break;
                case QAbstractSlider::SliderPageStepSub: cmd = SB_PAGEUP; break;
                case QAbstractSlider::SliderPageStepAdd: cmd = SB_PAGEDOWN; break;
                case QAbstractSlider::SliderMove: cmd = SB_SLIDERTRACK; break;
                default: return;
            }
            // The window moves the slider itself (SBM_SETPOS); a step or a page
            // only reports what the user asked for, at the slider's place.
            int position = cmd == SB_SLIDERTRACK ? bar->sliderPosition() : bar->value();
            // Qt reports the action when it has moved the slider position but not yet the value.
            // Setting the position back to the value cancels its own step: at value 10 with a page
            // of 5, the window is told 10 and SB_PAGEDOWN.
            if (cmd != SB_SLIDERTRACK) bar->setSliderPosition(bar->value());
            Window* fw = Find(frame);
            if (!fw) return;
            // The client gets the scrolling directly; the frame stands in as long as it has none.
            Post(fw->client ? fw->client : frame, WM_VSCROLL, MPFROMSHORT(Find(sbh) ? FID_VERTSCROLL : 0),
                 MPFROM2SHORT(position, cmd));
        });
        QObject::connect(bar, &QScrollBar::sliderReleased, bar, [frame, bar]() {
            Window* fw = Find(frame);
            if (!fw) return;
            HWND target = fw->client ? fw->client : frame;
            // Letting go of the slider gives two messages, first the final position and then the
            // end of scrolling, both with the same place.
            Post(target, WM_VSCROLL, MPFROMSHORT(FID_VERTSCROLL),
                 MPFROM2SHORT(bar->sliderPosition(), SB_SLIDERPOSITION));
            Post(target, WM_VSCROLL, MPFROMSHORT(FID_VERTSCROLL), MPFROM2SHORT(bar->sliderPosition(), SB_ENDSCROLL));
        });
    }
    if ((w->frameFlags & FCF_MENU) && res) LoadMenu(w, res);
    if ((w->frameFlags & FCF_ACCELTABLE) && G().resources) {
        for (int i = 0; i < G().resources->accelTableCount; ++i)
            if (G().resources->accelTables[i].id == res) w->accel = &G().resources->accelTables[i];
    }
    if ((w->frameFlags & FCF_ICON) && G().resources) {
        for (int i = 0; i < G().resources->iconCount; ++i)
            if (G().resources->icons[i].id == res && G().resources->icons[i].xpm)
                widget->setWindowIcon(QIcon(QPixmap(G().resources->icons[i].xpm)));
    }
    G().zorder.push_back(w->hwnd);
    LayoutFrame(w);
    HWND h = w->hwnd;
    // Comes after the scroll bar, the menu and the layout, so the handler finds the frame
    // complete. The client is not there yet; it is made by its own WinCreateWindow with
    // FID_CLIENT. The handler may destroy the frame, hence the new lookup before showing it.
    Send(h, WM_CREATE, MPFROMP(const_cast<FRAMECDATA*>(data)), nullptr);
    if ((style & WS_VISIBLE) && Find(h)) WinShowWindow(h, TRUE);
    return h;
}

}  // namespace

HWND WinCreateWindow(HWND parent, PCSZ windowClass, PCSZ text, ULONG style, LONG x, LONG y, LONG cx, LONG cy,
                     HWND owner, HWND, ULONG id, PVOID controlData, PVOID) {
    EnsureApplication();
    // Comes before the check of the parent, because a frame is made on the desktop, which is no
    // window of the map.
    if (windowClass == WC_FRAME)
        return CreateFrame(text, style, x, y, cx, cy, owner, id, static_cast<const FRAMECDATA*>(controlData));
    Window* p = Find(parent);
    if (!p) return 0;
    if (IsBuiltinClass(windowClass)) {
        Window* c = CreateControl(p, windowClass, text, style, x, y, cx, cy, id);
        if (!c) return 0;
        // Without an owner the parent takes that part: it is the owner that gets notices such as
        // LN_ENTER from a list.
        c->owner = owner ? owner : parent;
        return c->hwnd;
    }
    if (!windowClass) return 0;
    auto cls = G().classes.find(windowClass);
    if (cls == G().classes.end() || !p->widget) return 0;
    Window* w = NewWindow(Kind::Client, parent, owner ? owner : parent, id, style);
    w->proc = cls->second.proc;
    w->text = CopyText(text);
    auto* widget = new ClientWidget(w->hwnd, p->widget);
    w->widget = widget;
    w->x = x;
    w->y = y;
    w->cx = cx;
    w->cy = cy;
    // The frame must know its client before the layout, which places whatever frame->client names
    // and does not use the size passed in.
    if (p->kind == Kind::Frame && id == FID_CLIENT) {
        p->client = w->hwnd;
        LayoutFrame(p);
    } else {
        PlaceChild(w);
    }
    widget->show();
    HWND h = w->hwnd;
    // A procedure refuses its window by returning anything but null from WM_CREATE; the window is
    // then destroyed and the caller gets 0.
    if (Send(h, WM_CREATE, controlData, nullptr) != nullptr) {
        WinDestroyWindow(h);
        return 0;
    }
    if (Window* again = Find(h)) InvalidateClient(again, nullptr);
    return h;
}

BOOL WinDestroyWindow(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    // Sent while the window and its children still exist, so the handler can still ask them for
    // their text or state.
    Send(hwnd, WM_DESTROY, nullptr, nullptr);
    // The handler may have destroyed the window itself; then the work is done.
    w = Find(hwnd);
    if (!w) return TRUE;
    // Marked before any widget is deleted: events that Qt sends during the deletion find no
    // window, and a second call for the same handle returns at once.
    w->destroyed = true;
    // A copy, because the handlers called in the loop may change the list of children.
    std::vector<HWND> children = w->children;
    for (HWND c : children) {
        auto it = G().windows.find(c);
        if (it != G().windows.end() && !it->second->destroyed) {
            Send(c, WM_DESTROY, nullptr, nullptr);
            it->second->destroyed = true;
            it->second->widget = nullptr;  // deleted with its parent's widget
            for (HWND g : it->second->children)
                if (auto gi = G().windows.find(g); gi != G().windows.end()) gi->second->destroyed = true;
        }
    }
    // Looked up in the map itself, not through Find, so that the lists of a parent already marked
    // destroyed are still corrected.
    auto parentIt = G().windows.find(w->parent);
    Window* parent = parentIt != G().windows.end() ? parentIt->second.get() : nullptr;
    if (parent) {
        auto& pc = parent->children;
        pc.erase(std::remove(pc.begin(), pc.end(), hwnd), pc.end());
        if (parent->client == hwnd) parent->client = 0;
        if (parent->vscroll == hwnd) parent->vscroll = 0;
        if (parent->menu == hwnd) parent->menu = 0;
    }
    bool topLevel = IsTopLevel(w);
    if (w->kind == Kind::Menu) w->menuBar = nullptr;
    DestroyWidgets(w);
    // A removed menu or scroll bar leaves room that the client takes over here.
    if (parent && !parent->destroyed) {
        if (parent->kind == Kind::Frame) LayoutFrame(parent);
        if (parent->kind == Kind::Dialog) LayoutDialog(parent);
    }
    if (topLevel) {
        auto& z = G().zorder;
        z.erase(std::remove(z.begin(), z.end(), hwnd), z.end());
        if (G().active == hwnd) {
            G().active = 0;
            // The topmost visible window becomes the active one. Activate reorders the very list
            // this loop walks, so the break right after it is needed: its iterators are no longer
            // good.
            for (HWND next : z)
                if (Window* n = Find(next); n && n->widget && n->widget->isVisible()) {
                    Activate(next);
                    break;
                }
        }
        if (G().mainFrame == hwnd) G().mainFrame = 0;
    }
    return TRUE;
}

BOOL WinGetMsg(HAB, PQMSG qmsg, HWND, ULONG, ULONG) {
    if (!qmsg) return FALSE;
    // False for WM_QUIT, which is what ends the usual loop of getting and dispatching. Only the
    // first two parameters matter to the result, and the window and message range are not used as
    // a filter.
    return NextMessage(qmsg) ? TRUE : FALSE;
}

MRESULT WinDispatchMsg(HAB, PQMSG qmsg) { return qmsg ? Dispatch(*qmsg) : nullptr; }

BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // Handle 0 is let through for messages that belong to no window, such as WM_QUIT; a handle
    // whose window is gone is refused.
    if (hwnd != 0 && !Find(hwnd)) return FALSE;
    Post(hwnd, msg, mp1, mp2);
    return TRUE;
}

BOOL WinPostMsgWhenShown(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Window* w = Find(hwnd);
    if (!w || w->kind != Kind::Client) return FALSE;
    // Until the client's first paint with nothing left invalid, the message waits in the window,
    // and ClientWidget::paintEvent moves it to the queue. After that there is nothing to wait for,
    // so it is posted directly.
    if (w->shownOnScreen) {
        Post(hwnd, msg, mp1, mp2);
    } else {
        QMSG q{};
        q.hwnd = hwnd;
        q.msg = msg;
        q.mp1 = mp1;
        q.mp2 = mp2;
        w->whenShown.push_back(q);
    }
    return TRUE;
}

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) { return Send(hwnd, msg, mp1, mp2); }

MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    switch (w->kind) {
        case Kind::Frame: return FrameProc(hwnd, msg, mp1, mp2);
        case Kind::Dialog:
        case Kind::Client: break;
        case Kind::Menu: return MenuProc(w, msg, mp1, mp2);
        default: return ControlProc(w, msg, mp1, mp2);
    }
    switch (msg) {
        case WM_PAINT: WinEndPaint(WinBeginPaint(hwnd, NULLHANDLE, nullptr)); return nullptr;
        // A client or dialog whose procedure passes WM_CLOSE on to here ends the message loop, and
        // with it usually the program.
        case WM_CLOSE: Post(hwnd, WM_QUIT, nullptr, nullptr); return nullptr;
        default: return nullptr;
    }
}

PVOID WinQueryWindowPtr(HWND hwnd, LONG index) {
    Window* w = Find(hwnd);
    if (!w || index != QWP_PFNWP) return nullptr;
    // Null for a window without a procedure of its own, which Send then handles by its kind. A
    // caller that wants to replace a procedure and still pass messages on must be ready for that.
    return reinterpret_cast<PVOID>(w->proc);
}

BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p) {
    Window* w = Find(hwnd);
    if (!w || index != QWP_PFNWP) return FALSE;
    w->proc = reinterpret_cast<PFNWP>(p);
    return TRUE;
}

HWND WinQueryWindow(HWND hwnd, LONG cmd) {
    if (hwnd == HWND_DESKTOP) {
        auto& z = G().zorder;
        if (z.empty()) return 0;
        if (cmd == QW_TOP) return z.front();
        if (cmd == QW_BOTTOM) return z.back();
        return 0;
    }
    Window* w = Find(hwnd);
    if (!w) return 0;
    switch (cmd) {
        case QW_PARENT: return w->parent;
        case QW_OWNER: return w->owner;
        case QW_TOP:
        case QW_BOTTOM:
            if (w->children.empty()) return 0;
            return cmd == QW_TOP ? w->children.front() : w->children.back();
        case QW_NEXT:
        case QW_PREV: {
            bool topLevel = IsTopLevel(w);
            std::vector<HWND> siblings;
            // Frames and dialogs have their neighbours in the z-order, other windows in their
            // parent's list, which is in the order of creation. Hidden top-level windows are
            // skipped, but the starting one stays in so that its place can be found: with A,
            // hidden B and C in the z-order, QW_NEXT from A gives C.
            if (topLevel) {
                for (HWND h : G().zorder)
                    if (Window* s = Find(h); s && (h == hwnd || (s->widget && s->widget->isVisible())))
                        siblings.push_back(h);
            } else if (Window* p = Find(w->parent)) {
                siblings = p->children;
            }
            auto it = std::find(siblings.begin(), siblings.end(), hwnd);
            if (it == siblings.end()) return 0;
            if (cmd == QW_NEXT) return (it + 1 == siblings.end()) ? 0 : *(it + 1);
            return it == siblings.begin() ? 0 : *(it - 1);
        }
        default: return 0;
    }
}

HWND WinWindowFromID(HWND parent, ULONG id) {
    if (parent == HWND_DESKTOP) {
        // On the desktop the topmost window with the number wins. Under a parent it is the first
        // one created, and only direct children are searched.
        for (HWND h : G().zorder)
            if (Window* w = Find(h); w && w->id == id) return h;
        return 0;
    }
    Window* p = Find(parent);
    if (!p) return 0;
    for (HWND c : p->children)
        if (Window* w = Find(c); w && w->id == id) return c;
    return 0;
}

HWND WinQueryActiveWindow(HWND) { return Find(G().active) ? G().active : 0; }

BOOL WinSetActiveWindow(HWND, HWND hwnd) {
    // A control is accepted too: it is the frame or dialog around it that becomes active.
    if (!TopLevelOf(hwnd)) return FALSE;
    Activate(hwnd);
    return TRUE;
}

HWND WinQueryFocus(HWND) { return FocusWindow(); }

BOOL WinSetFocus(HWND, HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    Window* top = TopLevelOf(hwnd);
    // Activation comes first, because it may itself give the focus to the frame's client and would
    // otherwise undo the choice made below.
    if (top && G().active != top->hwnd) Activate(top->hwnd);
    QWidget* target = w->widget;
    if (w->kind == Kind::Frame) {
        if (Window* c = Find(w->client)) target = c->widget;
    }
    if (target) target->setFocus(Qt::OtherFocusReason);
    return TRUE;
}

BOOL WinShowWindow(HWND hwnd, BOOL show) {
    Window* w = Find(hwnd);
    if (!w || !w->widget) return FALSE;
    if (show) {
        bool topLevel = IsTopLevel(w);
        // Only a window that was hidden moves to the front; showing a visible one again leaves the
        // z-order as it is.
        if (topLevel && !w->widget->isVisible()) {
            BringToFront(hwnd);
            if (w->kind == Kind::Frame) LayoutFrame(w);
            if (w->kind == Kind::Dialog) LayoutDialog(w);
        }
        w->widget->show();
        if (w->kind == Kind::Frame) InvalidateClient(w, nullptr);
    } else {
        w->widget->hide();
    }
    return TRUE;
}

BOOL WinIsWindowVisible(HWND hwnd) {
    Window* w = Find(hwnd);
    // Qt's answer takes the parents into account, so a control in a hidden dialog is not visible
    // even after it has been shown.
    return w && w->widget && w->widget->isVisible();
}

BOOL WinEnableWindow(HWND hwnd, BOOL enable) {
    Window* w = Find(hwnd);
    if (!w || !w->widget) return FALSE;
    w->widget->setEnabled(enable != FALSE);
    if (enable)
        w->style &= ~WS_DISABLED;
    else
        w->style |= WS_DISABLED;
    return TRUE;
}

BOOL WinIsWindowEnabled(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && w->widget && w->widget->isEnabled();
}

BOOL WinSetWindowPos(HWND hwnd, HWND insertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl) {
    Window* w = Find(hwnd);
    if (!w || !w->widget) return FALSE;
    bool topLevel = IsTopLevel(w);
    if (topLevel && (fl & (SWP_SIZE | SWP_MOVE))) {
        QRect g = w->widget->geometry();
        int newW = (fl & SWP_SIZE) ? cx : g.width();
        int newH = (fl & SWP_SIZE) ? cy : g.height();
        int left = g.x();
        // At a Qt top of 100 and a height of 300, shrinking to 200 gives the top 200, and the
        // bottom edge stays at 400.
        int top = g.y() + g.height() - newH;  // the bottom-left corner stays
        if (fl & SWP_MOVE) {
            left = x;
            top = ScreenHeight() - y - newH;
        }
        // Equal limits mean a window of fixed size, for which Qt would hold setGeometry to the old
        // size; the limits are moved to the new one first.
        if (w->widget->minimumSize() == w->widget->maximumSize()) w->widget->setFixedSize(newW, newH);
        w->widget->setGeometry(left, top, newW, newH);
        if (w->kind == Kind::Frame)
            LayoutFrame(w);
        else
            LayoutDialog(w);
    } else if (!topLevel && (fl & (SWP_SIZE | SWP_MOVE))) {
        // Only the values named by the flags are taken over; PlaceChild then works with all four,
        // the old ones included.
        if (fl & SWP_MOVE) {
            w->x = x;
            w->y = y;
        }
        if (fl & SWP_SIZE) {
            w->cx = cx;
            w->cy = cy;
        }
        PlaceChild(w);
    }
    if ((fl & SWP_ZORDER) && topLevel) {
        if (insertBehind == HWND_TOP) {
            BringToFront(hwnd);
            w->widget->raise();
        } else if (insertBehind == HWND_BOTTOM) {
            auto& z = G().zorder;
            z.erase(std::remove(z.begin(), z.end(), hwnd), z.end());
            z.push_back(hwnd);
            w->widget->lower();
        }
    }
    if (fl & SWP_SHOW) WinShowWindow(hwnd, TRUE);
    if (fl & SWP_HIDE) WinShowWindow(hwnd, FALSE);
    if (fl & SWP_ACTIVATE) Activate(hwnd);
    return TRUE;
}

BOOL WinQueryWindowPos(HWND hwnd, PSWP swp) {
    Window* w = Find(hwnd);
    if (!w || !w->widget || !swp) return FALSE;
    *swp = SWP{};
    swp->hwnd = hwnd;
    bool topLevel = IsTopLevel(w);
    QRect g = w->widget->geometry();
    swp->cx = g.width();
    swp->cy = g.height();
    if (topLevel) {
        swp->x = g.x();
        swp->y = ScreenHeight() - g.y() - g.height();
    } else {
        swp->x = w->x;
        swp->y = w->y;
        // The widget of an entry field is larger than its window by the border that PlaceChild
        // adds, so the stored size is the true one. Other children report the size of their widget
        // where none is stored.
        if (w->kind != Kind::Entry) {
            swp->cx = w->cx ? w->cx : g.width();
            swp->cy = w->cy ? w->cy : g.height();
        } else {
            swp->cx = w->cx;
            swp->cy = w->cy;
        }
    }
    return TRUE;
}

BOOL WinQueryWindowRect(HWND hwnd, PRECTL rect) {
    Window* w = Find(hwnd);
    if (!w || !w->widget || !rect) return FALSE;
    *rect = RECTL{0, 0, w->widget->width(), w->widget->height()};
    return TRUE;
}

BOOL WinSetWindowText(HWND hwnd, PCSZ text) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    SetText(w, CopyText(text));
    return TRUE;
}

LONG WinQueryWindowText(HWND hwnd, LONG bufferSize, PCH buffer) {
    Window* w = Find(hwnd);
    if (!w || !buffer || bufferSize <= 0) return 0;
    std::string text = w->text;
    // The widget has what the user typed, so an entry field is read from there and not from the
    // stored text. The cast relies on each entry field having a QLineEdit as its widget.
    if (w->kind == Kind::Entry && w->widget) text = FromQt(static_cast<QLineEdit*>(w->widget.data())->text());
    // One byte is kept for the closing null, which the result does not count: "Hello" into a
    // buffer of 4 gives "Hel" and 3.
    LONG n = std::min<LONG>(bufferSize - 1, static_cast<LONG>(text.size()));
    std::memcpy(buffer, text.data(), static_cast<size_t>(n));
    buffer[n] = 0;
    return n;
}

BOOL WinInvalidateRect(HWND hwnd, const RECTL* rect, BOOL) {
    if (hwnd == HWND_DESKTOP) {
        // For the desktop the rectangle is not used; the client of each frame is invalidated as a
        // whole.
        for (HWND h : G().zorder) InvalidateClient(Find(h), nullptr);
        return TRUE;
    }
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    InvalidateClient(w, rect);
    return TRUE;
}

BOOL WinUpdateWindow(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    if (w->kind == Kind::Frame) w = Find(w->client);
    // Paints at once, ahead of everything in the queue. A window with nothing invalid gets no
    // message.
    if (w && w->invalid) {
        QMSG q{};
        q.hwnd = w->hwnd;
        q.msg = WM_PAINT;
        Dispatch(q);
    }
    return TRUE;
}

LONG WinQuerySysValue(HWND, LONG index) {
    EnsureApplication();
    switch (index) {
        case SV_CXSCREEN: return ScreenWidth();
        case SV_CYSCREEN: return ScreenHeight();
        case SV_CYMENU: return MenuBarHeight();
        default: return 0;
    }
}

HPOINTER WinQuerySysPointer(HWND, LONG id, BOOL) {
    // The offset keeps every handle different from 0, the answer for an unknown pointer;
    // WinSetPointer recognises the wait pointer by the same sum.
    if (id == SPTR_ARROW || id == SPTR_TEXT || id == SPTR_WAIT) return 0x100 + static_cast<HPOINTER>(id);
    return 0;
}

namespace pm {

namespace {

bool AnyWindowOnScreen() {
    // Being shown is not enough: the native window exists only after Qt has made it, and counts as
    // exposed once it can be seen.
    for (HWND h : G().zorder)
        if (Window* w = Find(h); w && w->widget && w->widget->windowHandle() && w->widget->windowHandle()->isExposed())
            return true;
    return false;
}

}  // namespace

void ApplyPointer() {
    // waitWanted is what the program asked for, waitPointer what Qt has been told. Qt stacks
    // override cursors, so comparing the two keeps it at one push and one matching restore,
    // however often the program sets the pointer.
    if (G().waitWanted && !G().waitPointer) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        G().waitPointer = true;
    } else if (!G().waitWanted && G().waitPointer) {
        QApplication::restoreOverrideCursor();
        G().waitPointer = false;
    }
}

}  // namespace pm

BOOL WinSetPointer(HWND, HPOINTER pointer) {
    if (!QApplication::instance()) return FALSE;
    // Any other pointer, the arrow included, takes the wish for the wait pointer back.
    G().waitWanted = pointer == 0x100 + SPTR_WAIT;
    // Before any window is on the screen (at start-up) the pointer shows
    // nowhere: the wish is kept for the next wait for input, and the wait
    // pointer of a start-up that ends before then costs nothing.
    if (AnyWindowOnScreen()) ApplyPointer();
    return TRUE;
}

BOOL WinAlarm(HWND, ULONG) {
    QApplication::beep();
    return TRUE;
}
