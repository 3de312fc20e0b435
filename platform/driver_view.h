// What the test driver sees of the window layer and how it steers it; the
// program never includes this. Windows, controls, menus and drawn texts as
// plain data, the Qt widgets behind them (so that real mouse and key events
// can be sent to them), the message box showing, the idle hook, and the
// clock and printer settings.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/pm.h"

class QAbstractButton;
class QAction;
class QImage;
class QMenu;
class QMenuBar;
class QScrollBar;
class QWidget;

// Called each time the program waits for input with nothing pending (no
// posted message, no window to paint). The hook may send input to widgets;
// the layer handles what it caused before the hook is called again.
void PmSetIdleHook(std::function<void()> hook);

// The microseconds HWND has spent painting since the driver's view was first
// used: its WM_PAINT procedure and the drawing of its runs on the screen
// (the Qt widgets' own painting not included). 0 for a window that has not
// painted.
long long PmPaintMicroseconds(HWND hwnd);

// The date DosGetDateTime gives from now on (year in full), or the real one.
void PmSetToday(int month, int day, int year);
void PmClearToday();

// Whether DosOpen("PRN") succeeds; whether print jobs also go to the
// system's default printer (they are always kept as PDF files).
void PmSetPrinterAvailable(bool available);
void PmSetSystemPrinting(bool enabled);
// Every byte written to the printer device so far, all jobs in order, while
// a watcher is on (see PmWatch); empty otherwise.
const std::string& PmPrintedBytes();

// A watcher (the driver, a test) turns this on so that the layer keeps the
// texts drawn since the last mark and the bytes printed for it to read. The
// program alone keeps neither, so a long session does not grow with them.
void PmWatch(bool on);

struct PmControlInfo {
    HWND hwnd = 0;
    ULONG id = 0;
    std::string kind;  // "button", "checkbox", "radiobutton", "static", "entry", "listbox", "scrollbar"
    std::string text;  // as the program set it or the user typed it ("~" kept)
    bool enabled = false, visible = false, checked = false, focus = false;
    std::vector<std::string> entries;  // list box
    int selected = -1;                 // list box
};

struct PmMenuItemInfo {
    USHORT id = 0;
    std::string text;
    bool enabled = true, checked = false, separator = false, button = false;
    std::vector<PmMenuItemInfo> submenu;
};

struct PmTextRun {
    HWND hwnd = 0;
    LONG x = 0, y = 0;  // baseline start, from the window's bottom-left corner
    LONG color = 0;     // colour index as drawn (CLR_*)
    std::string text;
};

struct PmWindowInfo {
    HWND hwnd = 0;
    std::string kind;  // "frame" or "dialog"
    std::string title;
    ULONG templateId = 0;               // dialog template, 0 for a frame
    LONG x = 0, y = 0, cx = 0, cy = 0;  // screen pixels, from the bottom-left corner
    bool active = false, visible = false, modal = false;
    HWND client = 0;
    std::vector<PmControlInfo> controls;
    std::vector<PmMenuItemInfo> menu;
    std::vector<PmTextRun> texts;  // drawn in the client (a frame) or the window itself (a dialog)
};

// Top-level windows (frames, dialogs), front first, visible or not.
std::vector<HWND> PmTopLevelWindows();
HWND PmMainFrame();  // the first frame made, 0 once it is gone
HWND PmActiveWindow();
HWND PmModalDialog();  // the innermost modal dialog running, or 0
bool PmDescribeWindow(HWND top, PmWindowInfo* info);
HWND PmControl(HWND top, ULONG id);  // control ID of a window, 0 when none
bool PmDescribeControl(HWND control, PmControlInfo* info);

// The texts a window shows now (covered and outside-the-window runs left
// out) and the texts drawn anywhere since the last mark (kept only while a
// watcher is on).
std::vector<PmTextRun> PmShownTexts(HWND top);
void PmMarkDrawn();
std::vector<PmTextRun> PmDrawnSinceMark();

struct PmMessageBoxInfo {
    bool showing = false;
    std::string title, text;
    std::vector<std::string> buttons;
};
PmMessageBoxInfo PmMessageBox();
QAbstractButton* PmMessageBoxButton(const std::string& text);
QWidget* PmMessageBoxWidget();

// The file dialog showing (WinFileDlg), and its answer as a user gives it:
// the file's path typed into its name field and the dialog's OK (a relative
// path is taken from the dialog's folder), or Cancel for an empty PATH.
// False, with the reason in WHY, when no file dialog shows or an open dialog
// is given a file that does not exist (the dialog then stays).
struct PmFileDialogInfo {
    bool showing = false;
    bool save = false;
    std::string title, folder;
    std::vector<std::string> filters;
};
PmFileDialogInfo PmFileDialog();
// FILTER, when not empty, is chosen among the dialog's filters first (by its
// whole text; false when the dialog has no such filter).
bool PmAnswerFileDialog(const std::string& path, std::string* why, const std::string& filter = {});
QWidget* PmFileDialogWidget();

// The Qt widgets behind windows, for real input.
QWidget* PmWidget(HWND hwnd);  // a control's widget, a top-level window, a client
QMenuBar* PmMenuBar(HWND top);
QScrollBar* PmScrollBar(HWND top);  // the frame's vertical scroll bar
// The way to menu item ID: the actions to open and choose, from the menu bar
// down (the last is the item), or the button of a button item. False when the
// window's menu has no such item.
struct PmMenuPath {
    std::vector<QAction*> actions;
    QWidget* button = nullptr;
    bool enabled = true;  // the item and every submenu on the way
};
bool PmFindMenuItem(HWND top, USHORT id, PmMenuPath* path);

// Resizes a top-level window as its sizing border would (also a fixed-size one).
void PmResizeWindow(HWND top, int width, int height);

// Every window and the message box, as they stand, at their places on the screen.
QImage PmGrabScreen();
