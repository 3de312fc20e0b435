// The window layer's own state: the table of windows behind the handles, the
// posted-message queue, presentation spaces and the retained drawing of each
// window. Only platform/*.cpp include this.
#pragma once

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/pm.h"

class QPainter;

class QAction;
class QMenu;
class QMenuBar;
class QFileDialog;
class QMessageBox;
class QScrollBar;
class QStyle;

namespace pm {

enum class Kind { Frame, Client, Dialog, Button, Static, Entry, ListBox, ScrollBar, Menu, Chart };

const char* KindName(Kind kind);

// A fixed-pitch font as the program sees it: average (and every) character
// width and maximum baseline extent, in pixels.
struct FontSize {
    LONG width = 8;
    LONG height = 15;
    int pixelSize = 13;
    bool operator==(const FontSize&) const = default;
};

// One retained drawing operation, in window coordinates (origin bottom-left).
struct DrawOp {
    bool isFill = false;
    RECTL rect{};  // a fill's area; a clipped text's clip rectangle
    POINTL pos{};  // a text's baseline start
    LONG color = CLR_BLACK;
    bool clipped = false;
    std::string text;
    FontSize font;
    // Made at a text's first paint and kept, so that a run is not shaped
    // again at every paint: the text as Qt draws it; whether the font gives
    // every character of it exactly the font's width (-1: not known yet), so
    // that it is drawn as one string; else the glyphs of its characters, each
    // placed in its cell (baseline at 0), and the characters drawn alone.
    QString qtext;
    int evenPitch = -1;
    std::vector<QGlyphRun> glyphs;
    std::vector<qsizetype> alone;
};

struct MenuItem {
    USHORT id = 0;
    std::string text;
    ULONG style = 0;
    ULONG attr = 0;
    QAction* action = nullptr;  // pull-down entry, or the menu-bar title of a submenu
    QMenu* submenu = nullptr;
    QWidget* button = nullptr;  // a button item at the right of the menu bar
    std::vector<MenuItem> children;
};

struct Window {
    HWND hwnd = 0;
    Kind kind = Kind::Client;
    HWND parent = 0, owner = 0;
    ULONG id = 0;
    ULONG style = 0;
    PFNWP proc = nullptr;  // null: the built-in procedure of the kind
    std::string text;      // title, caption or static text as the program set it
    QPointer<QWidget> widget;
    // A child's place in pixels from its parent's bottom-left corner.
    LONG x = 0, y = 0, cx = 0, cy = 0;
    std::vector<HWND> children;  // in creation order (tab and group order)

    // Frames and dialogs.
    ULONG frameFlags = 0;
    ULONG templateId = 0;
    HWND client = 0, menu = 0, vscroll = 0;
    const ACCELTABLEDEF* accel = nullptr;
    bool modal = false, dismissed = false;
    ULONG result = 0;
    HWND defaultButton = 0;

    // Buttons.
    ULONG buttonStyle() const { return style & 0x000f; }
    bool isDefault = false;
    // Entry fields.
    bool changed = false;

    // Menus.
    std::vector<MenuItem> items;
    QMenuBar* menuBar = nullptr;

    // Drawing.
    std::vector<DrawOp> ops;
    bool invalid = false;
    RECTL invalidRect{};
    bool painting = false;  // inside the WM_PAINT it is being sent
    RECTL paintRect{};
    QRect unshown;  // drawn outside WM_PAINT, not yet on the screen (widget pixels)
    bool shownOnScreen = false;  // a client's drawing has been put on the screen once
    std::vector<QMSG> whenShown;  // posted once it has (WinPostMsgWhenShown)

    bool destroyed = false;
};

struct PresSpace {
    HWND hwnd = 0;
    LONG color = CLR_DEFAULT;
    LONG backColor = CLR_BACKGROUND;
    LONG charSet = 0;
    std::map<LONG, FontSize> fonts;
    bool fromBeginPaint = false;
    bool clip = false;
    RECTL clipRect{};
};

// What a watcher of the layer (the driver, the layer's tests) sets and reads,
// behind platform/driver_view.h. The product's own state keeps none of it:
// with no inspector, today is the system's date, the printer is there, a
// print job also goes to the system's printer, and nothing drawn or printed
// is kept.
class Inspector {
public:
    virtual ~Inspector() = default;
    virtual void Drawn(HWND hwnd, LONG x, LONG y, LONG color, const std::string& text) = 0;
    virtual void Printed(const char* bytes, size_t length) = 0;
    // The date set in place of the system's; false when none is.
    virtual bool Today(int* month, int* day, int* year) const = 0;
    virtual bool PrinterAvailable() const = 0;
    virtual bool SystemPrinting() const = 0;
    // Called when the program waits for input with nothing pending: true
    // when the watcher's idle hook ran (and may have given input) instead.
    virtual bool Idle() = 0;
    // A window's WM_PAINT or the drawing of its runs on the screen took
    // MICROSECONDS.
    virtual void Painted(HWND hwnd, long long microseconds) = 0;
};

// Tells the watcher, if there is one, how long a paint of HWND begun at
// STARTED took.
void NotePaintTime(HWND hwnd, std::chrono::steady_clock::time_point started);

struct Globals {
    bool initialized = false;
    std::map<HWND, std::unique_ptr<Window>> windows;
    HWND nextHandle = 0x10000;
    std::deque<QMSG> queue;
    std::vector<HWND> zorder;  // top-level windows, front first
    HWND active = 0;
    HWND mainFrame = 0;  // the first frame made
    struct ClassInfo {
        PFNWP proc;
        ULONG style;
    };
    std::map<std::string, ClassInfo> classes;
    const PMRESOURCES* resources = nullptr;
    int modalDepth = 0;
    std::vector<HWND> modalStack;

    std::map<HPS, PresSpace> spaces;
    HPS nextSpace = 0x1000;
    std::vector<HWND> unshown;               // windows whose drawing waits for the next frame
    std::map<std::string, int> loadedFonts;  // font file name -> load count

    bool waitPointer = false;  // the wait pointer shows (an override cursor is set)
    bool waitWanted = false;   // the program asked for it; applied once a window is on the screen

    // Message box showing, if any.
    QPointer<QMessageBox> messageBox;
    std::string messageBoxTitle, messageBoxText;
    // File dialog showing, if any, and its title.
    QPointer<QFileDialog> fileDialog;
    std::string fileDialogTitle;

    Inspector* inspector = nullptr;  // set once the driver's view is used
};

Globals& G();

Window* Find(HWND hwnd);
bool IsTopLevel(const Window* w);            // a frame or a dialog
Window* TopLevelOf(HWND hwnd);               // the frame or dialog a window lives in
HWND HandleOfWidget(const QWidget* widget);  // the window a widget (or its ancestor) stands for
HWND NewHandle();
Window* NewWindow(Kind kind, HWND parent, HWND owner, ULONG id, ULONG style);

QString ToQt(const std::string& text);
QString ToQt(PCSZ text);
std::string FromQt(const QString& text);
QString MnemonicText(const std::string& text);  // "~x" -> "&x", "&" -> "&&"
std::string CopyText(PCSZ text, LONG count = -1);

// Messages.
MRESULT Send(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
void Post(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Gets the next message, waiting for input meanwhile; false for WM_QUIT.
bool NextMessage(QMSG* msg);
MRESULT Dispatch(const QMSG& msg);
void WaitForInput();
void ApplyPointer();  // the pointer the program asked for, on the screen
bool Pending();       // a posted message or a window to paint
// Shows BOX on top and runs the program's messages until ANSWERED is set (or
// WM_QUIT is next): how a message box and a file dialog wait, as modal
// windows do, while the program's other windows still paint.
void ShowAndWait(QWidget* box, const bool& answered);
void EnsureApplication();

// Built-in procedures.
MRESULT FrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT ControlProc(Window* w, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT MenuProc(Window* w, ULONG msg, MPARAM mp1, MPARAM mp2);

// Geometry.
int ScreenHeight();
int ScreenWidth();
void LayoutFrame(Window* frame);
void LayoutDialog(Window* dialog);
void PlaceChild(Window* child);
int MenuBarHeight();

// Windows.
void Activate(HWND hwnd);
void BringToFront(HWND top);
void DestroyWidgets(Window* w);
void InvalidateClient(Window* w, const RECTL* rect);
HWND FocusWindow();

// Controls and dialogs.
Window* CreateControl(Window* parent, PCSZ cls, PCSZ text, ULONG style, LONG x, LONG y, LONG cx, LONG cy, ULONG id);
void ControlClicked(HWND control);
void FocusEntered(HWND control);
// Posted to a control to take the focus back once what is ahead of it in
// the queue has been handled (the layer's own message, below WM_USER).
inline constexpr ULONG kKeepFocus = 0x0ff0;
// The button Enter presses in TOP, drawn as the default: a push button that
// has the focus, else the program's default button; null when neither is.
Window* DefaultButton(Window* top);
void ShowDefaultButton(Window* top);  // draws DefaultButton(top) as the default, no other
std::vector<HWND> GroupOf(Window* control);
bool DialogKey(Window* dialog, USHORT flags, USHORT vk);
void SetButtonChecked(Window* button, bool checked);
void SetText(Window* w, const std::string& text);
bool IsButtonChecked(Window* button);

// Menus.
HWND LoadMenu(Window* owner, ULONG id);
MenuItem* FindMenuItem(std::vector<MenuItem>& items, USHORT id, bool deep);

// Drawing.
QColor ColorOf(LONG color, bool background);
FontSize DefaultFont();
QFont QtFontFor(const FontSize& size);
void PaintOps(QWidget* widget, Window* w, const QRect& area);
void BeginPaintCycle(Window* w);
// Drawing outside WM_PAINT reaches the screen at once, but a burst of it
// not drawing by drawing: within a frame (16 ms) the first few drawings
// show at once, the others wait for the next drawing after the frame, the
// end of the message, or the program's next wait for input, whichever comes
// first.
void ShowDrawing();       // every window's waiting drawing, now
void ShowDrawingIfDue();  // the same when a frame has passed since the last
void EndPaintCycle(Window* w);
QRect ToQtRect(const RECTL& r, int height);

// Dialog font.
QFont DialogFont();

// The style every window is drawn in (Fusion), made once.
QStyle* MakeStyle();
LONG DialogX(LONG du);
// An entry field's border lies outside the rectangle its template gives it, by this many pixels.
inline constexpr int kEntryBorder = 3;
LONG DialogY(LONG du);

// Printer.
void FinishPrintJob(const std::string& bytes);
// A print job of one page that DRAW fills (the painter's page minus its
// margins): a PDF in Printouts/, and the system's default printer.
bool PrintPage(const std::function<void(QPainter&, const QRectF&)>& draw);

// Chart controls (chart.cpp).
QWidget* MakeChart(Window* w, QWidget* parent);

}  // namespace pm
