// A small program of every kind of window the layer offers, for the
// driver's own scripts: a frame whose client reports what it gets, a
// modeless dialog with a control of every kind, a modal dialog, a message
// box, progress lines drawn during a command, the printer and a file.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "platform/pm.h"
#include "tests/platform/test_resources.h"

namespace {

// DemoMain sets frame and client once. The dialog handle doubles as a flag: it is null while the
// modeless dialog is closed, which Command and the WM_CLOSE case both rely on.
HWND frame, client, dialog;
// The only text Paint draws. Whatever must survive a repaint has to be put here through ShowLine.
char lastLine[80] = "Demo ready";
int drawn = 0;

// Keeps a copy, so callers may pass a local buffer, and cuts it at 79 characters. The text is not
// drawn here but at the WM_PAINT that the invalidated window gets.
void ShowLine(const char* text) {
    std::snprintf(lastLine, sizeof lastLine, "%s", text);
    WinInvalidateRect(client, nullptr, FALSE);
}

void Paint(HWND hwnd) {
    RECTL area;
    HPS ps = WinBeginPaint(hwnd, NULLHANDLE, &area);
    WinFillRect(ps, &area, SYSCLR_WINDOW);
    // Window coordinates start at the bottom left, so the line stands just above the lower edge.
    POINTL at{4, 4};
    GpiCharStringAt(ps, &at, static_cast<LONG>(std::strlen(lastLine)), lastLine);
    WinEndPaint(ps);
}

// Progress lines straight into the client while the command runs, the last
// one written over opaquely.
void DrawProgress() {
    // These lines bypass WM_PAINT and leave lastLine alone, so the next full repaint replaces them
    // with the last line shown.
    RECTL r;
    WinQueryWindowRect(client, &r);
    WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE));
    HPS ps = WinGetPS(client);
    WinFillRect(ps, &r, CLR_BACKGROUND);
    // The y axis points up: the first line starts 20 below the top edge, and each further one
    // subtracts 15.
    POINTL at{r.xLeft + 1, r.yTop - 20};
    for (const char* line : {"Working...", "Step 1"}) {
        GpiCharStringAt(ps, &at, static_cast<LONG>(std::strlen(line)), line);
        at.y -= 15;
    }
    // The loop leaves y one line too low. With a top of 200 the lines stand at 180 and 165 and y
    // ends at 150; adding 15 returns to "Step 1", with the band from 162 to 174.
    at.y += 15;
    RECTL band{at.x, at.y - 3, r.xRight, at.y + 9};
    // The opaque option fills the whole band first, so nothing of "Step 1" shows behind the new
    // text. The 6 is the length of "Step 2".
    GpiCharStringPosAt(ps, &at, &band, CHS_OPAQUE | CHS_CLIP, 6, "Step 2", nullptr);
    WinReleasePS(ps);
    WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
    ++drawn;
}

void Print() {
    HFILE printer;
    ULONG action;
    if (DosOpen("PRN", &printer, &action, 0, 0, 0x12, 0x11, nullptr) != NO_ERROR) {
        ShowLine("No printer");
        return;
    }
    const char job[] = "Page one\n\r\fPage two\n\r";
    ULONG written;
    // One is taken off the size to keep the string's closing null out of the print job. The form
    // feed inside the job separates the two pages.
    DosWrite(printer, job, sizeof job - 1, &written);
    DosClose(printer);
    ShowLine("Printed");
}

void WriteFile() {
    HFILE file;
    ULONG action, written;
    if (DosOpen("out\\deep.txt", &file, &action, 0, 0, 0x12, 0x11, nullptr) != NO_ERROR) {
        ShowLine("No file");
        return;
    }
    DosWrite(file, "deep\n", 5, &written);
    DosClose(file);
    ShowLine("Wrote out\\deep.txt");
}

// A save or an open dialog; the client then names the file chosen (by its
// name, since the folder is a temporary one) and the filter, or Cancel.
void AskForFile(bool save) {
    FILEDLG fd;
    fd.fl = save ? FDS_SAVEAS_DIALOG : FDS_OPEN_DIALOG;
    fd.pszTitle = save ? "Save Demo" : "Open Demo";
    fd.pszFilter = "Text files (*.txt);;CSV files (*.csv)";
    // Only a save proposes a name; an open starts without one.
    fd.pszFile = save ? "demo.txt" : nullptr;
    char line[80];
    if (WinFileDlg(client, &fd) != DID_OK) {
        ShowLine("File Cancel");
        return;
    }
    // The path is searched for a forward slash; if it has none, the whole of it is shown. The name
    // is capped at 40 characters to leave room in the line for the filter number.
    const char* slash = std::strrchr(fd.szFullFile, '/');
    std::snprintf(line, sizeof line, "File %.40s filter %ld", slash ? slash + 1 : fd.szFullFile, fd.filterIndex);
    ShowLine(line);
}

// Answers every command itself instead of passing it to WinDefDlgProc, which would end the dialog.
// OK and Cancel therefore only change the status text, and kButtonOther is what closes the window.
MRESULT EXPENTRY DemoDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    char text[64], line[96];
    switch (msg) {
        case WM_INITDLG:
            for (const char* entry : {"alpha", "beta", "gamma"})
                WinSendDlgItemMsg(hwnd, kList, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(entry));
            WinSendDlgItemMsg(hwnd, kRadioA, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
            return MRFROMSHORT(FALSE);
        case WM_CONTROL:
            switch (SHORT1FROMMP(mp1)) {
                case kCheckPlain: {
                    // A plain check box does not flip itself: its state is read and the opposite
                    // set, or a click would change nothing.
                    USHORT on = SHORT1FROMMR(WinSendDlgItemMsg(hwnd, kCheckPlain, BM_QUERYCHECK, MPVOID, MPVOID));
                    WinSendDlgItemMsg(hwnd, kCheckPlain, BM_SETCHECK, MPFROMSHORT(!on), MPVOID);
                    return nullptr;
                }
                case kList:
                    if (SHORT2FROMMP(mp1) == LN_ENTER) {
                        // The selection comes back as an index, which a second message turns into
                        // the entry's text. That message's first parameter carries the index and
                        // the buffer size together.
                        SHORT i = static_cast<SHORT>(SHORT1FROMMR(
                            WinSendDlgItemMsg(hwnd, kList, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), MPVOID)));
                        WinSendDlgItemMsg(hwnd, kList, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof text), MPFROMP(text));
                        std::snprintf(line, sizeof line, "Chose %s", text);
                        WinSetDlgItemText(hwnd, kStatus, line);
                    }
                    return nullptr;
                case kRadioA:
                case kRadioB:
                case kRadioC:
                    // The letter is the distance from kRadioA, so the three ids must stay
                    // consecutive and in order: kRadioC is 2 further on and gives "Kind C".
                    std::snprintf(line, sizeof line, "Kind %c", 'A' + (SHORT1FROMMP(mp1) - kRadioA));
                    WinSetDlgItemText(hwnd, kStatus, line);
                    return nullptr;
                default: return nullptr;
            }
        case WM_COMMAND:
            switch (SHORT1FROMMP(mp1)) {
                case DID_OK:
                    WinQueryDlgItemText(hwnd, kEntryName, sizeof text, text);
                    std::snprintf(line, sizeof line, "OK %s", text);
                    WinSetDlgItemText(hwnd, kStatus, line);
                    return nullptr;
                case DID_CANCEL: WinSetDlgItemText(hwnd, kStatus, "Cancelled"); return nullptr;
                case kButtonOther: WinDestroyWindow(hwnd); return nullptr;
                case kCmdHelp: WinSetDlgItemText(hwnd, kStatus, "Help here"); return nullptr;
                default: return nullptr;
            }
        case WM_DESTROY:
            // Clearing the handle lets kCmdOpen load a new dialog and lets the client close again.
            // Without it both would go on working with a destroyed window.
            dialog = NULLHANDLE;
            WinSetActiveWindow(HWND_DESKTOP, frame);
            return nullptr;
        default: return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

void Command(USHORT id) {
    char line[80];
    switch (id) {
        case kCmdOpen:
            // At most one modeless dialog exists. A second request skips the loading and just
            // activates the one already open.
            if (!dialog) {
                dialog = WinLoadDlg(HWND_DESKTOP, client, DemoDialogProc, NULLHANDLE, kDialogAll, nullptr);
                WinLoadMenu(dialog, NULLHANDLE, kMenuDialog);
                SWP swp;
                WinQueryWindowPos(dialog, &swp);
                // The menu takes its height from the dialog, so the window grows by the same
                // amount to leave the controls their room.
                WinSetWindowPos(dialog, NULLHANDLE, 0, 0, swp.cx, swp.cy + WinQuerySysValue(HWND_DESKTOP, SV_CYMENU),
                                SWP_SIZE);
            }
            WinSetActiveWindow(HWND_DESKTOP, dialog);
            return;
        case kCmdModal: {
            // Does not return until the dialog is dismissed, so the result line appears only
            // afterwards.
            ULONG result = WinDlgBox(HWND_DESKTOP, client, WinDefDlgProc, NULLHANDLE, kDialogSmall, nullptr);
            std::snprintf(line, sizeof line, "Modal result %lu", result);
            ShowLine(line);
            return;
        }
        case kCmdAsk: {
            ULONG answer =
                WinMessageBox(HWND_DESKTOP, client, "Really do it?", "Question", 0, MB_OKCANCEL | MB_ICONQUESTION);
            ShowLine(answer == MBID_OK ? "Answer OK" : "Answer Cancel");
            return;
        }
        case kCmdDraw: DrawProgress(); return;
        case kCmdPrint: Print(); return;
        case kCmdDeep: WriteFile(); return;
        case kCmdSaveFile: AskForFile(true); return;
        case kCmdOpenFile: AskForFile(false); return;
        case kCmdHelp: ShowLine("Help asked"); return;
        // Posted, so this command finishes first and the loop in DemoMain ends when it fetches the
        // message.
        case kCmdExit: WinPostMsg(client, WM_QUIT, MPVOID, MPVOID); return;
        default: return;
    }
}

MRESULT EXPENTRY DemoClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    char line[80];
    switch (msg) {
        case WM_PAINT: Paint(hwnd); return nullptr;
        case WM_COMMAND: Command(SHORT1FROMMP(mp1)); return nullptr;
        case WM_CHAR:
            // Only the press of a virtual key is reported. Releases are skipped, or each key would
            // show twice, and plain characters are skipped too.
            if ((SHORT1FROMMP(mp1) & KC_VIRTUALKEY) && !(SHORT1FROMMP(mp1) & KC_KEYUP)) {
                std::snprintf(line, sizeof line, "Key %u", SHORT2FROMMP(mp2));
                ShowLine(line);
            }
            return nullptr;
        case WM_VSCROLL:
            // The second parameter holds the slider position in its low half, taken as signed, and
            // the scroll code in its high half.
            std::snprintf(line, sizeof line, "Scroll %u at %d", SHORT2FROMMP(mp2),
                          static_cast<SHORT>(SHORT1FROMMP(mp2)));
            // Tracking and the closing notification are left out; the latter would otherwise
            // overwrite the line of the scroll it ends.
            if (SHORT2FROMMP(mp2) != SB_SLIDERTRACK && SHORT2FROMMP(mp2) != SB_ENDSCROLL) ShowLine(line);
            return nullptr;
        case WM_CLOSE:
            // While the dialog is open the close is refused with a message, and the program goes
            // on running.
            if (dialog)
                ShowLine("Close the dialog first");
            else
                WinPostMsg(hwnd, WM_QUIT, MPVOID, MPVOID);
            return nullptr;
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace

int DemoMain(int argc, char** argv) {
    WinSetArguments(argc, argv);
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    // Installed before any window is made, since the frame's menu and the dialogs are looked up by
    // id in these resources.
    WinSetResources(TestResources());
    WinRegisterClass(hab, "Demo", DemoClientProc, CS_SIZEREDRAW, 0);
    FRAMECDATA data{sizeof(FRAMECDATA), 0xCC7F, NULLHANDLE, kMenuMain};
    DATETIME now;
    DosGetDateTime(&now);
    char title[32];
    // 5 March 2026 gives "Demo 03/05/26".
    std::snprintf(title, sizeof title, "Demo %02d/%02d/%02d", now.month, now.day, now.year % 100);
    frame =
        WinCreateWindow(HWND_DESKTOP, WC_FRAME, title, 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, kMenuMain, &data, nullptr);
    client = WinCreateWindow(frame, "Demo", "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, FID_CLIENT, nullptr, nullptr);
    WinSendMsg(WinWindowFromID(frame, FID_VERTSCROLL), SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 10));
    // The frame was created hidden and is shown only once its client and scroll bar are ready. The
    // zeros are no size, as neither SWP_SIZE nor SWP_MOVE is given.
    WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE);
    QMSG msg;
    while (WinGetMsg(hab, &msg, NULLHANDLE, 0, 0)) WinDispatchMsg(hab, &msg);
    // Windows go first, then the queue that serves them, then the session: the reverse of the
    // order they were set up in.
    WinDestroyWindow(frame);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}
