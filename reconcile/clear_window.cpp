#include "reconcile/clear_window.h"

#include "appcore/activity_windows.h"
#include "appcore/app_state.h"
#include "appcore/help_dialog.h"
#include "reconcile/item_walk.h"
#include "reconcile/open_items.h"
#include "resources/resource.h"

namespace {

const SHORT kClearingHelpTopic = 40;

// What the Clear Checks window keeps while it is open.
struct ClearWindow {
    char statusText[81]{};
    // The window's own open of checkSet: only a successful open is closed at
    // Exit, so that a failed one never takes away another window's.
    bool checkSetOpen = false;
    // The number of the item on show, or "" when none is (nothing to clear):
    // Clear and Skip (Enter and Esc) then do nothing.
    char shownKey[5]{};
};

ClearWindow window;

void Enable(HWND hwnd, ULONG id, bool on) { WinEnableWindow(WinWindowFromID(hwnd, id), on ? TRUE : FALSE); }

void ExitClearChecks(HWND hwnd) {
    if (window.checkSetOpen) CloseISAM(&app.checkSet);
    window.checkSetOpen = false;
    window.shownKey[0] = '\0';
    CloseActivityWindow(hwnd, &AppState::clearWindowOpen);
}

// Only Exit is left to do.
void StopClearing(HWND hwnd) {
    window.shownKey[0] = '\0';
    Enable(hwnd, IDC_EXIT, true);
    Enable(hwnd, IDC_CANCEL, false);
    Enable(hwnd, IDC_OK, false);
}

// True with the next open item on show; LASTREAD is the status of the read
// that put the record to start from into checkRec.
bool ShowNextOpenItem(HWND hwnd, int16_t lastRead) {
    if (!FindNextOpenItem(hwnd, kShowOpenItem, lastRead)) return false;
    CopyText(window.shownKey, FieldText(app.checkRec.number));
    return true;
}

// After Clear or Skip: on to the next open item, or the window closes when
// the last one has been dealt with. A clear of the last one that failed
// leaves the window open with the library's text instead, since closing
// would hide the only word of it: only Exit is left then.
void MoveOn(HWND hwnd, bool failed = false) {
    if (ShowNextOpenItem(hwnd, ReadItemAfter(&app.checkSet, window.shownKey, &app.checkRec))) return;
    if (failed)
        StopClearing(hwnd);
    else
        ExitClearChecks(hwnd);
}

void ClearItem(HWND hwnd) {
    if (window.shownKey[0] == '\0') return;
    // The item is read again by its number: other windows share the record
    // buffer and may have read into it since the item was shown.
    int16_t status = ReturnToItem(&app.checkSet, window.shownKey, &app.checkRec);
    if (status == ISAM_OK) {
        app.checkRec.cleared = 1;
        status = ModifyISAM(&app.checkSet, &app.checkRec);
    }
    // Cleared once it is on the disk.
    if (status == ISAM_OK) status = SyncISAM();
    ShowOutcome(hwnd, window.statusText, status, "Check was Cleared");
    if (status == ISAM_OK) RepaintMainWindow();  // the register shows the item cleared
    MoveOn(hwnd, status != ISAM_OK);
}

void SkipItem(HWND hwnd) {
    if (window.shownKey[0] == '\0') return;
    ShowStatus(hwnd, window.statusText, "Check was skipped");
    MoveOn(hwnd);
}

MRESULT InitClearChecks(HWND hwnd) {
    const int16_t openStatus = OpenAccountDataSet(&app.checkSet, app.checkFileName);
    window.checkSetOpen = openStatus == ISAM_OK;
    window.shownKey[0] = '\0';
    window.statusText[0] = '\0';
    WinSetWindowText(hwnd, "Clear Records");
    AttachWindowMenu(hwnd, IDM_FILE_HELP);
    ShowStatus(hwnd, window.statusText, "");
    DisableItemFields(hwnd);
    if (!window.checkSetOpen) {
        ShowStatusError(hwnd, window.statusText, openStatus);
        StopClearing(hwnd);
        return MRFROMLONG(TRUE);
    }
    // The first record in number order is the control record, which the
    // search passes over.
    int16_t status = ReadFirstISAM(&app.checkSet, 1, "", &app.checkRec);
    if (status == ISAM_OK) status = ReadNextISAM(&app.checkSet, 1, &app.checkRec);
    if (!ShowNextOpenItem(hwnd, status)) {
        ShowStatus(hwnd, window.statusText, "No open items to clear");
        StopClearing(hwnd);
    }
    return MRFROMLONG(TRUE);
}

MRESULT ClearCommand(HWND hwnd, USHORT command) {
    switch (command) {
        case IDC_OK: ClearItem(hwnd); break;
        case IDC_CANCEL: SkipItem(hwnd); break;
        case IDC_EXIT: ExitClearChecks(hwnd); break;
        case CMD_TRANSACTION_HELP: ShowHelp(hwnd, kClearingHelpTopic); break;
        default: break;
    }
    return MRFROMLONG(0);
}

}  // namespace

void DisableItemFields(HWND window) {
    const ULONG fields[] = {IDC_NUMBER, IDC_DATE, IDC_PAYEE, IDC_AMOUNT, IDC_MEMO, IDC_CATEGORY};
    for (ULONG id : fields) WinEnableWindow(WinWindowFromID(window, id), FALSE);
}

MRESULT EXPENTRY CLEARWNDPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG: return InitClearChecks(hwnd);
        case WM_COMMAND: return ClearCommand(hwnd, SHORT1FROMMP(mp1));
        case WM_CLOSE:  // the title bar's close button and Alt+F4: what Exit does
            return ClearCommand(hwnd, IDC_EXIT);
        case WM_HELP:  // F1
            return ClearCommand(hwnd, CMD_TRANSACTION_HELP);
        case WM_DESTROY: ActivityWindowDestroyed(&AppState::clearWindow); return WinDefDlgProc(hwnd, msg, mp1, mp2);
        default: return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}
