// The window system Pennant is written against: windows with procedures,
// sent and posted messages, frames, dialogs from templates, controls, menus,
// message boxes, presentation spaces that draw text, the clock, files and the
// printer. The calls keep their classic meaning; they are built on Qt 6
// Widgets (platform/*.cpp), and nothing in here knows about checks.
//
// Coordinates are pixels with the origin at the bottom-left corner of a
// window, y growing upwards. Dialog templates are placed in dialog units (a
// quarter of the dialog font's average character width across, an eighth of
// its height up), also from the bottom-left corner.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// ---- Basic types -----------------------------------------------------------

typedef unsigned long ULONG;
typedef long LONG;
typedef unsigned short USHORT;
typedef short SHORT;
typedef unsigned char UCHAR;
typedef char CHAR;
typedef int BOOL;
typedef char* PSZ;
typedef const char* PCSZ;
typedef char* PCH;
typedef void* PVOID;
typedef LONG* PLONG;
typedef ULONG* PULONG;
typedef SHORT* PSHORT;
typedef ULONG APIRET;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

typedef uintptr_t LHANDLE;
typedef LHANDLE HWND;
typedef LHANDLE HAB;
typedef LHANDLE HMQ;
typedef LHANDLE HPS;
typedef LHANDLE HPOINTER;
typedef LHANDLE HMODULE;
typedef LHANDLE HFILE;
typedef HFILE* PHFILE;

typedef void* MPARAM;
typedef void* MRESULT;

#define EXPENTRY
typedef MRESULT(EXPENTRY* PFNWP)(HWND, ULONG, MPARAM, MPARAM);

#define NULLHANDLE ((LHANDLE)0)
#define HWND_DESKTOP ((HWND)1)
#define HWND_TOP ((HWND)3)
#define HWND_BOTTOM ((HWND)4)

// Packing of message parameters.
#define MPVOID ((MPARAM)0)
#define MPFROMP(p) ((MPARAM)(p))
#define MPFROMHWND(h) ((MPARAM)(uintptr_t)(h))
#define MPFROMLONG(l) ((MPARAM)(uintptr_t)(ULONG)(l))
#define MPFROMSHORT(s) ((MPARAM)(uintptr_t)(USHORT)(s))
#define MPFROM2SHORT(lo, hi) ((MPARAM)(uintptr_t)(((ULONG)(USHORT)(lo)) | (((ULONG)(USHORT)(hi)) << 16)))
#define MPFROMSH2CH(s, c1, c2) MPFROM2SHORT((s), ((USHORT)(UCHAR)(c1)) | (((USHORT)(UCHAR)(c2)) << 8))
#define PVOIDFROMMP(mp) ((void*)(mp))
#define LONGFROMMP(mp) ((ULONG)(uintptr_t)(mp))
#define SHORT1FROMMP(mp) ((USHORT)(uintptr_t)(mp))
#define SHORT2FROMMP(mp) ((USHORT)(((uintptr_t)(mp)) >> 16))
#define MRFROMLONG(l) ((MRESULT)(uintptr_t)(ULONG)(l))
#define MRFROMSHORT(s) ((MRESULT)(uintptr_t)(USHORT)(s))
#define MRFROM2SHORT(lo, hi) ((MRESULT)MPFROM2SHORT(lo, hi))
#define SHORT1FROMMR(mr) ((USHORT)(uintptr_t)(mr))

struct POINTL {
    LONG x, y;
};

struct RECTL {
    LONG xLeft, yBottom, xRight, yTop;
};
typedef RECTL* PRECTL;

struct QMSG {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1, mp2;
    ULONG time;
    POINTL ptl;
    ULONG reserved;
};
typedef QMSG* PQMSG;

struct SWP {
    ULONG fl;
    LONG cy, cx, y, x;
    HWND hwndInsertBehind;
    HWND hwnd;
    ULONG ulReserved1, ulReserved2;
};
typedef SWP* PSWP;

// ---- Messages ----------------------------------------------------------------
//
// Sent messages (WinSendMsg) call the window procedure at once; posted ones
// (WinPostMsg) wait in one queue, in order. Everything the user does arrives
// posted: a push button's click is WM_COMMAND (CMDSRC_PUSHBUTTON) to its
// owner, a check box's or radio button's click WM_CONTROL BN_CLICKED, a menu
// choice WM_COMMAND (CMDSRC_MENU) to the menu's frame or dialog (a frame
// hands commands, WM_CLOSE, WM_VSCROLL and WM_CHAR to its client), the
// accelerator F1 of a frame made with FCF_ACCELTABLE WM_COMMAND 400
// (CMDSRC_ACCELERATOR), F1 in a dialog WM_HELP (MPFROMSHORT(the focus's id),
// CMDSRC_ACCELERATOR), keys in a frame's client WM_CHAR (down and up), the
// close button and Alt+F4 WM_CLOSE, a new size WM_SIZE and then WM_PAINT.
// An entry field that gets the focus sends WM_CONTROL EN_SETFOCUS, a list
// box LN_SETFOCUS; a selection LN_SELECT, a double-click or Enter LN_ENTER.
// Buttons send nothing when they get the focus (their code 1 is a click).
// WM_PAINT is made by WinGetMsg when no message waits and a window has been
// invalidated, once for all invalidations since the last paint.

#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0006
#define WM_SIZE 0x0007
#define WM_COMMAND 0x0020
#define WM_HELP 0x0022
#define WM_PAINT 0x0023
#define WM_CLOSE 0x0029
#define WM_QUIT 0x002a
#define WM_CONTROL 0x0030
#define WM_VSCROLL 0x0031
#define WM_HSCROLL 0x0032
#define WM_INITDLG 0x003b
#define WM_UPDATEFRAME 0x0042
#define WM_CHAR 0x007a
#define WM_BUTTON1DOWN 0x0071    // mp1: x, y of the pointer in the client (from its bottom-left corner)
#define WM_BUTTON1DBLCLK 0x0073  // the same for the second click of a double-click
#define WM_USER 0x1000

// WM_COMMAND's second parameter: where the command came from.
#define CMDSRC_PUSHBUTTON 1
#define CMDSRC_MENU 2
#define CMDSRC_ACCELERATOR 3
#define CMDSRC_OTHER 0

// WM_CHAR: first parameter MPFROMSH2CH(flags, repeat, scan), second MPFROM2SHORT(char, virtual key).
#define KC_CHAR 0x0001
#define KC_VIRTUALKEY 0x0002
#define KC_SHIFT 0x0008
#define KC_CTRL 0x0010
#define KC_ALT 0x0020
#define KC_KEYUP 0x0040

#define VK_BACKSPACE 0x05
#define VK_TAB 0x06
#define VK_BACKTAB 0x07
#define VK_NEWLINE 0x08
#define VK_SHIFT 0x09
#define VK_CTRL 0x0a
#define VK_ALT 0x0b
#define VK_ESC 0x0f
#define VK_SPACE 0x10
#define VK_PAGEUP 0x11
#define VK_PAGEDOWN 0x12
#define VK_END 0x13
#define VK_HOME 0x14
#define VK_LEFT 0x15
#define VK_UP 0x16
#define VK_RIGHT 0x17
#define VK_DOWN 0x18
#define VK_INSERT 0x1a
#define VK_DELETE 0x1b
#define VK_ENTER 0x1e
#define VK_F1 0x20
#define VK_F3 0x22

// Buttons.
#define BM_CLICK 0x0120
#define BM_QUERYCHECKINDEX 0x0121
#define BM_QUERYHILITE 0x0122
#define BM_SETHILITE 0x0123
#define BM_QUERYCHECK 0x0124
#define BM_SETCHECK 0x0125
#define BM_SETDEFAULT 0x0126
#define BN_CLICKED 1

// Entry fields.
#define EM_QUERYCHANGED 0x0140
#define EM_QUERYSEL 0x0141
#define EM_SETSEL 0x0142
#define EM_SETTEXTLIMIT 0x0143
#define EN_SETFOCUS 0x0001

// List boxes.
#define LM_QUERYITEMCOUNT 0x0160
#define LM_INSERTITEM 0x0161
#define LM_SETTOPINDEX 0x0162
#define LM_DELETEITEM 0x0163
#define LM_SELECTITEM 0x0164
#define LM_QUERYSELECTION 0x0165
#define LM_SETITEMTEXT 0x0166
#define LM_QUERYITEMTEXTLENGTH 0x0167
#define LM_QUERYITEMTEXT 0x0168
#define LM_DELETEALL 0x016e
#define LIT_END (-1)
#define LIT_NONE (-1)
#define LIT_FIRST (-1)
#define LIT_SORTASCENDING (-2)
#define LIT_SORTDESCENDING (-3)
#define LN_SELECT 1
#define LN_SETFOCUS 2
#define LN_ENTER 5

// Menus. MM_SETITEMATTR: MPFROM2SHORT(item id, include submenus), MPFROM2SHORT(mask, value).
#define MM_INSERTITEM 0x0180
#define MM_DELETEITEM 0x0181
#define MM_QUERYITEMCOUNT 0x0184
#define MM_QUERYITEMTEXT 0x018b
#define MM_SETITEMTEXT 0x018e
#define MM_QUERYITEMATTR 0x0191
#define MM_SETITEMATTR 0x0192
#define MIA_CHECKED 0x2000
#define MIA_DISABLED 0x4000
#define MIS_TEXT 0x0001
#define MIS_SUBMENU 0x0010
#define MIS_SEPARATOR 0x0004
#define MIS_BUTTONSEPARATOR 0x0200
#define MIT_ERROR (-1)

// Scroll bars. SBM_SETSCROLLBAR: MPFROMSHORT(position), MPFROM2SHORT(first, last).
// WM_VSCROLL to the owner: MPFROMSHORT(scroll bar id), MPFROM2SHORT(position, command).
#define SBM_SETSCROLLBAR 0x01a0
#define SBM_SETPOS 0x01a1
#define SBM_QUERYPOS 0x01a2
#define SBM_QUERYRANGE 0x01a3
#define SB_LINEUP 1
#define SB_LINEDOWN 2
#define SB_PAGEUP 3
#define SB_PAGEDOWN 4
#define SB_SLIDERTRACK 5
#define SB_SLIDERPOSITION 6
#define SB_ENDSCROLL 7

// ---- Window classes and styles ------------------------------------------------

#define WC_FRAME ((PCSZ)(uintptr_t)0xffff0001)
#define WC_BUTTON ((PCSZ)(uintptr_t)0xffff0003)
#define WC_STATIC ((PCSZ)(uintptr_t)0xffff0005)
#define WC_ENTRYFIELD ((PCSZ)(uintptr_t)0xffff0006)
#define WC_LISTBOX ((PCSZ)(uintptr_t)0xffff0007)
#define WC_SCROLLBAR ((PCSZ)(uintptr_t)0xffff0008)
#define WC_CHART ((PCSZ)(uintptr_t)0xffff0009)  // a chart: WinSetChartData gives it its picture

#define WS_VISIBLE 0x80000000UL
#define WS_DISABLED 0x40000000UL
#define WS_TABSTOP 0x00020000UL
#define WS_GROUP 0x00010000UL

#define CS_SIZEREDRAW 0x00000004UL

#define BS_PUSHBUTTON 0
#define BS_CHECKBOX 1
#define BS_AUTOCHECKBOX 2
#define BS_RADIOBUTTON 3
#define BS_AUTORADIOBUTTON 4
#define BS_DEFAULT 0x0400
#define BS_NOPOINTERFOCUS 0x0800

#define SS_TEXT 0x0001
#define SS_GROUPBOX 0x0002
#define SS_ICON 0x0003
#define SS_FGNDRECT 0x0005
#define SS_BKGNDRECT 0x0007
#define SS_FGNDFRAME 0x0008
#define SS_BKGNDFRAME 0x000a

#define DT_LEFT 0x0000
#define DT_CENTER 0x0100
#define DT_RIGHT 0x0200
#define DT_TOP 0x0000
#define DT_VCENTER 0x0400
#define DT_BOTTOM 0x0800
#define DT_WORDBREAK 0x4000

#define ES_LEFT 0x0000
#define ES_CENTER 0x0001
#define ES_RIGHT 0x0002
#define ES_AUTOSCROLL 0x0004
#define ES_MARGIN 0x0008
#define ES_READONLY 0x0040

// Frame creation flags.
#define FCF_TITLEBAR 0x00000001UL
#define FCF_SYSMENU 0x00000002UL
#define FCF_MENU 0x00000004UL
#define FCF_SIZEBORDER 0x00000008UL
#define FCF_VERTSCROLL 0x00000040UL
#define FCF_DLGBORDER 0x00000100UL
#define FCF_SHELLPOSITION 0x00000400UL
#define FCF_ICON 0x00004000UL
#define FCF_ACCELTABLE 0x00008000UL

struct FRAMECDATA {
    USHORT cb;
    ULONG flCreateFlags;
    HMODULE hmodResources;
    USHORT idResources;
};

// Frame control ids.
#define FID_MENU 0x8005
#define FID_VERTSCROLL 0x8006
#define FID_CLIENT 0x8008

// WinQueryWindow.
#define QW_NEXT 0
#define QW_PREV 1
#define QW_TOP 2
#define QW_BOTTOM 3
#define QW_OWNER 4
#define QW_PARENT 5

// WinSetWindowPtr / WinQueryWindowPtr.
#define QWP_PFNWP (-3)

// WinSetWindowPos.
#define SWP_SIZE 0x0001
#define SWP_MOVE 0x0002
#define SWP_ZORDER 0x0004
#define SWP_SHOW 0x0008
#define SWP_HIDE 0x0010
#define SWP_ACTIVATE 0x0080

// System values (WinQuerySysValue).
#define SV_CXSCREEN 20
#define SV_CYSCREEN 21
#define SV_CYMENU 35

// System pointers.
#define SPTR_ARROW 1
#define SPTR_TEXT 2
#define SPTR_WAIT 3

// Message boxes.
#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_YESNO 0x0004
#define MB_YESNOCANCEL 0x0005
#define MB_CANCEL 0x0006
#define MB_ENTER 0x0007
#define MB_ENTERCANCEL 0x0008
#define MB_ICONQUESTION 0x0010
#define MB_ICONEXCLAMATION 0x0020
#define MB_ICONASTERISK 0x0030
#define MB_ICONHAND 0x0040
#define MB_CRITICAL MB_ICONHAND
#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
#define MBID_OK 1
#define MBID_CANCEL 2
#define MBID_YES 6
#define MBID_NO 7
#define MBID_ENTER 9
#define MBID_ERROR 0xffff

// Dialog results used by the default dialog procedure (Esc ends a dialog with DID_CANCEL).
#define DID_OK 1
#define DID_CANCEL 2
#define DID_ERROR 0xffff

// ---- Resources -------------------------------------------------------------------
// The program hands its resources to the window layer as data (resources/).

// A control of a template is created visible only with WS_VISIBLE, disabled
// with WS_DISABLED; WS_GROUP starts a group (the arrow keys stay inside it,
// auto radio buttons of a group clear each other), WS_TABSTOP makes it a stop
// of Tab and Backtab.
struct DLGITEMDEF {
    PCSZ windowClass;  // WC_BUTTON, WC_STATIC, WC_ENTRYFIELD, WC_LISTBOX
    PCSZ text;
    USHORT id;
    SHORT x, y, cx, cy;    // dialog units, from the bottom-left corner of the dialog
    ULONG style;           // WS_*, BS_*, SS_* | DT_*, ES_*
    USHORT textLimit = 0;  // an entry field: the most characters it takes (0: the layer's own limit)
};

struct DLGTEMPLATEDEF {
    USHORT id;
    PCSZ title;
    SHORT x, y, cx, cy;  // dialog units; position from the bottom-left corner of the desktop
    ULONG frameFlags;    // FCF_TITLEBAR, FCF_SYSMENU, FCF_DLGBORDER, ...
    ULONG style;         // WS_VISIBLE, ...
    const DLGITEMDEF* items;
    int itemCount;
};

struct MENUITEMDEF {
    USHORT id;
    PCSZ text;    // "~" marks the mnemonic
    ULONG style;  // MIS_TEXT, MIS_SUBMENU, MIS_SEPARATOR, MIS_BUTTONSEPARATOR
    ULONG attr;   // MIA_DISABLED, MIA_CHECKED
    const MENUITEMDEF* submenu;
    int submenuCount;
};

struct MENUTEMPLATEDEF {
    USHORT id;
    const MENUITEMDEF* items;
    int itemCount;
};

#define AF_CHAR 0x0001
#define AF_VIRTUALKEY 0x0002

struct ACCELDEF {
    USHORT flags;  // AF_VIRTUALKEY or AF_CHAR
    USHORT key;    // VK_* or the character
    USHORT cmd;    // command id sent as WM_COMMAND, source CMDSRC_ACCELERATOR
};

struct ACCELTABLEDEF {
    USHORT id;
    const ACCELDEF* entries;
    int entryCount;
};

struct ICONDEF {
    USHORT id;
    const char* const* xpm;  // the picture as XPM text lines
};

struct PMRESOURCES {
    const DLGTEMPLATEDEF* dialogs;
    int dialogCount;
    const MENUTEMPLATEDEF* menus;
    int menuCount;
    const ACCELTABLEDEF* accelTables;
    int accelTableCount;
    const ICONDEF* icons;
    int iconCount;
};

// Makes RESOURCES the program's own resources (module handle 0). Call before
// the first window is created.
void WinSetResources(const PMRESOURCES* resources);

// The program's command line, for the toolkit's own options (-platform,
// -display, ...). Call before WinInitialize; without it the program runs as
// if started with no arguments.
void WinSetArguments(int argc, char** argv);

// ---- Windows -----------------------------------------------------------------------

HAB WinInitialize(ULONG options);
BOOL WinTerminate(HAB hab);
HMQ WinCreateMsgQueue(HAB hab, LONG queueSize);
BOOL WinDestroyMsgQueue(HMQ hmq);

BOOL WinRegisterClass(HAB hab, PCSZ className, PFNWP windowProc, ULONG classStyle, ULONG windowWords);
HWND WinCreateWindow(HWND parent, PCSZ windowClass, PCSZ text, ULONG style, LONG x, LONG y, LONG cx, LONG cy,
                     HWND owner, HWND insertBehind, ULONG id, PVOID controlData, PVOID presParams);
BOOL WinDestroyWindow(HWND hwnd);

BOOL WinGetMsg(HAB hab, PQMSG qmsg, HWND filter, ULONG first, ULONG last);
MRESULT WinDispatchMsg(HAB hab, PQMSG qmsg);
BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Posts MSG to the client HWND once what it drew at its WM_PAINT has been put
// on the screen (at once when that has happened already): for work that
// should not keep the window's first paint waiting. FALSE for a window that
// is no client.
BOOL WinPostMsgWhenShown(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

PVOID WinQueryWindowPtr(HWND hwnd, LONG index);
BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p);  // QWP_PFNWP exchanges the procedure

HWND WinQueryWindow(HWND hwnd, LONG cmd);
HWND WinWindowFromID(HWND parent, ULONG id);
HWND WinQueryActiveWindow(HWND desktop);
BOOL WinSetActiveWindow(HWND desktop, HWND hwnd);
HWND WinQueryFocus(HWND desktop);
BOOL WinSetFocus(HWND desktop, HWND hwnd);
BOOL WinShowWindow(HWND hwnd, BOOL show);
BOOL WinIsWindowVisible(HWND hwnd);
BOOL WinEnableWindow(HWND hwnd, BOOL enable);
BOOL WinIsWindowEnabled(HWND hwnd);
BOOL WinSetWindowPos(HWND hwnd, HWND insertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl);
BOOL WinQueryWindowPos(HWND hwnd, PSWP swp);
BOOL WinQueryWindowRect(HWND hwnd, PRECTL rect);
BOOL WinSetWindowText(HWND hwnd, PCSZ text);
LONG WinQueryWindowText(HWND hwnd, LONG bufferSize, PCH buffer);
BOOL WinInvalidateRect(HWND hwnd, const RECTL* rect, BOOL includeChildren);
BOOL WinUpdateWindow(HWND hwnd);
LONG WinScrollWindow(HWND hwnd, LONG dx, LONG dy, const RECTL* scroll, const RECTL* clip, LHANDLE updateRegion,
                     PRECTL update, ULONG flags);
LONG WinQuerySysValue(HWND desktop, LONG index);
HPOINTER WinQuerySysPointer(HWND desktop, LONG id, BOOL copy);
BOOL WinSetPointer(HWND desktop, HPOINTER pointer);
BOOL WinAlarm(HWND desktop, ULONG style);

// Loads menu ID into FRAME as its menu bar (FID_MENU), replacing the one it had.
HWND WinLoadMenu(HWND frame, HMODULE module, ULONG id);

ULONG WinMessageBox(HWND parent, HWND owner, PCSZ text, PCSZ title, ULONG windowId, ULONG style);

// ---- Dialogs --------------------------------------------------------------------------

// Modeless: creates the dialog from template ID, sends WM_INITDLG, shows it
// (unless the template lacks WS_VISIBLE) and returns its handle.
HWND WinLoadDlg(HWND parent, HWND owner, PFNWP dialogProc, HMODULE module, ULONG id, PVOID createParams);
// Modal: creates, runs until WinDismissDlg, destroys; returns the dismissal result.
ULONG WinDlgBox(HWND parent, HWND owner, PFNWP dialogProc, HMODULE module, ULONG id, PVOID createParams);
BOOL WinDismissDlg(HWND dialog, ULONG result);
// Enter presses the default button, Esc sends WM_COMMAND DID_CANCEL, Tab and
// Backtab walk the tab stops, the arrows move inside a radio group by its
// layout (along a row or a column, else to the next or previous button) and
// keep the focus there, whatever the owner does on the click; WM_CLOSE
// sends WM_COMMAND DID_CANCEL (a window whose close is its Exit answers
// WM_CLOSE itself); WM_HELP (F1) does nothing; a modal dialog's DID_OK /
// DID_CANCEL dismiss it.
MRESULT WinDefDlgProc(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);

LONG WinQueryDlgItemText(HWND dialog, ULONG id, LONG bufferSize, PSZ buffer);
BOOL WinSetDlgItemText(HWND dialog, ULONG id, PCSZ text);
BOOL WinQueryDlgItemShort(HWND dialog, ULONG id, PSHORT result, BOOL isSigned);
BOOL WinSetDlgItemShort(HWND dialog, ULONG id, USHORT value, BOOL isSigned);
MRESULT WinSendDlgItemMsg(HWND dialog, ULONG id, ULONG msg, MPARAM mp1, MPARAM mp2);

// ---- File dialogs ---------------------------------------------------------------------

#define FDS_OPEN_DIALOG 0x0100
#define FDS_SAVEAS_DIALOG 0x0200
#define CCHMAXPATH 1024

// The standard dialog that asks for a file to open or a name to save under.
// The caller fills fl, pszTitle, pszFilter ("CSV files (*.csv);;QIF files
// (*.qif)", each filter "TEXT (PATTERNS)", ";;" between them; null or "" for
// every file), pszFolder (where it starts; null or "" the working directory),
// pszFile (the name proposed, may be null) and filterIndex (the filter shown
// first, from 0). On OK: lReturn DID_OK, szFullFile the chosen file's full
// path, filterIndex the filter chosen. On Cancel (or a path that does not
// fit): lReturn DID_CANCEL and szFullFile empty. A save dialog never asks
// about a file that exists: the caller decides that.
struct FILEDLG {
    ULONG fl = FDS_OPEN_DIALOG;
    LONG lReturn = DID_CANCEL;
    PCSZ pszTitle = nullptr;
    PCSZ pszFilter = nullptr;
    PCSZ pszFolder = nullptr;
    PCSZ pszFile = nullptr;
    LONG filterIndex = 0;
    CHAR szFullFile[CCHMAXPATH] = {};
};
typedef FILEDLG* PFILEDLG;

// Runs the dialog, owned by OWNER, until it is answered (posted messages go
// on meanwhile, as under a message box); returns lReturn.
LONG WinFileDlg(HWND owner, PFILEDLG dialog);

// ---- Drawing ----------------------------------------------------------------------------

#define CLR_DEFAULT (-3L)
#define CLR_WHITE (-2L)
#define CLR_BLACK (-1L)
#define CLR_BACKGROUND 0L
#define CLR_BLUE 1L
#define CLR_RED 2L
#define CLR_PINK 3L
#define CLR_GREEN 4L
#define CLR_CYAN 5L
#define CLR_YELLOW 6L
#define CLR_NEUTRAL 7L
#define CLR_DARKGRAY 8L
#define CLR_DARKBLUE 9L
#define CLR_DARKRED 10L
#define CLR_DARKPINK 11L
#define CLR_DARKGREEN 12L
#define CLR_DARKCYAN 13L
#define CLR_BROWN 14L
#define CLR_PALEGRAY 15L
#define SYSCLR_WINDOW (-20L)

// GpiCharStringPosAt options.
#define CHS_OPAQUE 0x0001
#define CHS_CLIP 0x0010

// Drawing goes to a retained list of fills and texts that the window shows;
// a fill covers the texts under it, an opaque string (CHS_OPAQUE) fills its
// rectangle first. Drawing outside WM_PAINT shows at once. When WM_PAINT is
// sent, what the invalid area showed is gone. WinBeginPaint outside WM_PAINT
// takes the invalid area (and validates it, so that no WM_PAINT follows)
// without wiping it; with nothing invalid it gives an empty rectangle and
// draws nothing.
HPS WinBeginPaint(HWND hwnd, HPS ps, PRECTL update);
BOOL WinEndPaint(HPS ps);
HPS WinGetPS(HWND hwnd);
BOOL WinReleasePS(HPS ps);
BOOL WinFillRect(HPS ps, const RECTL* rect, LONG color);

// A control's font: PP_FONTNAMESIZE with "POINTS.FACE" ("8.Courier") gives a
// list box or an entry field that face, so that columns of text line up.
// False for a face the layer does not offer.
#define PP_FONTNAMESIZE 1L
BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG length, PCSZ value);

BOOL GpiSetColor(HPS ps, LONG color);
BOOL GpiSetBackColor(HPS ps, LONG color);
LONG GpiCharStringAt(HPS ps, const POINTL* start, LONG count, PCSZ text);
LONG GpiCharStringPosAt(HPS ps, const POINTL* start, const RECTL* rect, ULONG options, LONG count, PCSZ text,
                        const LONG* increments);

#define FACESIZE 32
struct FONTMETRICS {  // 208 bytes
    CHAR szFamilyname[FACESIZE];
    CHAR szFacename[FACESIZE];
    USHORT idRegistry;
    USHORT usCodePage;
    LONG lEmHeight;
    LONG lXHeight;
    LONG lMaxAscender;
    LONG lMaxDescender;
    LONG lLowerCaseAscent;
    LONG lLowerCaseDescent;
    LONG lInternalLeading;
    LONG lExternalLeading;
    LONG lAveCharWidth;
    LONG lMaxCharInc;
    LONG lEmInc;
    LONG lMaxBaselineExt;
    SHORT sCharSlope;
    SHORT sInlineDir;
    SHORT sCharRot;
    USHORT usWeightClass;
    USHORT usWidthClass;
    SHORT sXDeviceRes;
    SHORT sYDeviceRes;
    SHORT sFirstChar;
    SHORT sLastChar;
    SHORT sDefaultChar;
    SHORT sBreakChar;
    SHORT sNominalPointSize;
    SHORT sMinimumPointSize;
    SHORT sMaximumPointSize;
    USHORT fsType;
    USHORT fsDefn;
    USHORT fsSelection;
    USHORT fsCapabilities;
    LONG lSubscriptXSize;
    LONG lSubscriptYSize;
    LONG lSubscriptXOffset;
    LONG lSubscriptYOffset;
    LONG lSuperscriptXSize;
    LONG lSuperscriptYSize;
    LONG lSuperscriptXOffset;
    LONG lSuperscriptYOffset;
    LONG lUnderscoreSize;
    LONG lUnderscorePosition;
    LONG lStrikeoutSize;
    LONG lStrikeoutPosition;
    SHORT sKerningPairs;
    SHORT sFamilyClass;
    LONG lMatch;
    LONG FamilyClass;
    LONG reserved;
};
typedef FONTMETRICS* PFONTMETRICS;

struct FATTRS {  // 56 bytes
    USHORT usRecordLength;
    USHORT fsSelection;
    LONG lMatch;
    CHAR szFacename[FACESIZE];
    USHORT idRegistry;
    USHORT usCodePage;
    LONG lMaxBaselineExt;
    LONG lAveCharWidth;
    USHORT fsType;
    USHORT fsFontUse;
};

struct STR8 {
    CHAR str[8];
};

#define QF_PUBLIC 0x0001
#define QF_PRIVATE 0x0002
#define FATTR_FONTUSE_NOMIX 0x0002
#define FONT_DEFAULT 1
#define FONT_MATCH 2
#define GPI_ERROR 0L
#define GPI_OK 1L
#define FM_TYPE_FIXED 0x0001
#define LCID_DEFAULT 0L

BOOL GpiQueryFontMetrics(HPS ps, LONG length, PFONTMETRICS metrics);
BOOL GpiLoadFonts(HAB hab, PCSZ fileName);
BOOL GpiUnloadFonts(HAB hab, PCSZ fileName);
LONG GpiQueryFonts(HPS ps, ULONG options, PCSZ faceName, PLONG count, LONG metricsLength, PFONTMETRICS metrics);
LONG GpiCreateLogFont(HPS ps, const STR8* name, LONG lcid, const FATTRS* attrs);
BOOL GpiSetCharSet(HPS ps, LONG lcid);
BOOL GpiDeleteSetId(HPS ps, LONG lcid);

// ---- Base services --------------------------------------------------------------------------

struct DATETIME {
    UCHAR hours, minutes, seconds, hundredths;
    UCHAR day, month;
    USHORT year;
    SHORT timezone;
    UCHAR weekday;
};
typedef DATETIME* PDATETIME;

APIRET DosGetDateTime(PDATETIME dateTime);

#define NO_ERROR 0
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_PATH_NOT_FOUND 3
#define ERROR_ACCESS_DENIED 5
#define ERROR_INVALID_HANDLE 6
#define ERROR_NOT_READY 21
#define ERROR_WRITE_FAULT 29
#define ERROR_DISK_FULL 112
#define ERROR_OPEN_FAILED 110

// DosOpen's action result.
#define FILE_EXISTED 1
#define FILE_CREATED 2
#define FILE_TRUNCATED 3

#define FILE_NORMAL 0x0000
#define OPEN_ACTION_FAIL_IF_NEW 0x0000
#define OPEN_ACTION_OPEN_IF_EXISTS 0x0001
#define OPEN_ACTION_REPLACE_IF_EXISTS 0x0002
#define OPEN_ACTION_CREATE_IF_NEW 0x0010
#define OPEN_ACCESS_WRITEONLY 0x0001
#define OPEN_ACCESS_READWRITE 0x0002
#define OPEN_SHARE_DENYWRITE 0x0020

// "PRN" names the printer: each open-write-close is one print job. Its
// bytes ("\n\r" line ends, form feeds between pages) become pages of 57
// lines of 80 columns, kept as a PDF in Printouts/ and sent to the system's
// default printer when there is one. Any other name is a file (path mapped
// as PmHostPath says, created readable by its owner only).
APIRET DosOpen(PCSZ fileName, PHFILE file, PULONG action, ULONG size, ULONG attributes, ULONG openFlags, ULONG openMode,
               PVOID extendedAttributes);
// The title of the print jobs from now on ("Checking Account Payee Report"):
// the PDF is Printouts/TITLE YYYY-MM-DD HH-MM-SS.pdf (a "/" in TITLE becomes
// "-"; a second job within the same second gets " (2)" and so on before
// ".pdf") and carries TITLE as its document title. Empty: "Pennant printout".
void PmSetPrintJobTitle(PCSZ title);
APIRET DosWrite(HFILE file, const void* buffer, ULONG length, PULONG written);
APIRET DosClose(HFILE file);

// A data set or file name as the program forms it (path + file name, "\"
// between folders) as a path of this system ("/" between folders).
void PmHostPath(PCSZ name, char* out, size_t outSize);

// ---- Charts ----------------------------------------------------------------------

// What a chart control (WC_CHART) shows, in plain numbers and texts.
// Stacked bars: one bar a category, each series one part of every bar, with
// a legend of the series' names and BARLABELS written above the bars. Lines:
// each series a line through its points (X, VALUE), or its points alone;
// the x axis is labelled with CATEGORIES at TICKS.
enum CHARTKIND { CHART_STACKED_BARS, CHART_LINES };

struct CHARTSERIES {
    std::string name;
    uint32_t rgb = 0;            // 0xRRGGBB
    std::vector<double> values;  // bars: one a category; lines: one a point
    std::vector<double> xs;      // lines: the x of each value
    bool pointsOnly = false;     // lines: the points without a line between them
};

struct CHARTDATA {
    CHARTKIND kind = CHART_STACKED_BARS;
    std::string title;
    std::vector<std::string> categories;
    std::vector<double> ticks;  // lines: where each category label stands on the x axis
    std::vector<std::string> barLabels;
    std::vector<CHARTSERIES> series;
    // Not empty: the chart shows this text alone, in place of an empty frame
    // (it is the control's text too).
    std::string emptyText;
};

// A click on a part of a bar sends the owner WM_CONTROL with
// MPFROM2SHORT(id, CN_PARTCLICKED) and mp2 = MPFROM2SHORT(series, category).
#define CN_PARTCLICKED 1

BOOL WinSetChartData(HWND chart, const CHARTDATA* data);
// The chart as it stands, as a PNG file of its size on the screen.
BOOL WinSaveChartImage(HWND chart, PCSZ fileName);
// The chart on one page, as a print job (PmSetPrintJobTitle): a PDF in
// Printouts/ and the system's default printer when there is one.
BOOL WinPrintChart(HWND chart);
// DATA drawn at CX x CY pixels into a PNG file, without any window.
BOOL PmRenderChartImage(const CHARTDATA* data, LONG cx, LONG cy, PCSZ fileName);
