/*
 * Opens, tracks and closes the modeless activity windows through a table of pointers to members of
 * the global app, so one set of routines serves each window's own handle and open flag. The table
 * must be set before a lookup can find anything. Opening loads the dialog and sets the flag;
 * closing destroys the window, whose WM_DESTROY handling then clears the handle. The rest gives
 * these windows menu, focus, status-line and maintenance-button handling in common.
 */
#include "appcore/activity_windows.h"

#include <cstdio>

#include "resources/resource.h"

namespace {

const char kShutDownFirst[] = "You must shut down all transactions first";

const ActivityWindow* table = nullptr;
int tableCount = 0;

}  // namespace

void SetActivityWindows(const ActivityWindow* windows, int count) {
    table = windows;
    tableCount = count;
}

const ActivityWindow* ActivityWindows() { return table; }
int ActivityWindowCount() { return tableCount; }

const ActivityWindow* FindActivityWindow(USHORT command) {
    // With no table set the count is 0, so the null pointer is never read.
    for (int i = 0; i < tableCount; ++i) {
        if (table[i].command == command) return &table[i];
    }
    return nullptr;
}

void OpenActivityWindow(const ActivityWindow& window) {
    if (window.procedure == nullptr) return;
    // The flag, not the handle, decides whether to load; a failed load leaves it 0, so the next
    // command tries again.
    if (app.*window.open == 0) {
        app.*window.handle =
            WinLoadDlg(HWND_DESKTOP, app.clientWindow, window.procedure, NULLHANDLE, window.dialogTemplate, nullptr);
        if (app.*window.handle == NULLHANDLE) return;
    }
    WinShowWindow(app.*window.handle, TRUE);
    WinSetActiveWindow(HWND_DESKTOP, app.*window.handle);
    app.*window.open = 1;
}

bool AnyActivityWindowOpen() {
    for (int i = 0; i < tableCount; ++i) {
        if (app.*table[i].open) return true;
    }
    return false;
}

bool RefuseWhileWindowsOpen() {
    if (!AnyActivityWindowOpen()) return false;
    WinMessageBox(HWND_DESKTOP, app.clientWindow, kShutDownFirst, "Error", 0, MB_OK | MB_CRITICAL);
    return true;
}

void RepaintMainWindow() { WinInvalidateRect(app.frameWindow, nullptr, TRUE); }

void AttachWindowMenu(HWND hwnd, ULONG menu) {
    WinLoadMenu(hwnd, NULLHANDLE, menu);
    SWP position{};
    WinQueryWindowPos(hwnd, &position);
    // SWP_SIZE makes the call ignore the zero position: a window 200 high with a 20-high menu bar
    // becomes 220 high where it stands.
    WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, position.cx, position.cy + WinQuerySysValue(HWND_DESKTOP, SV_CYMENU),
                    SWP_SIZE);
}

void CloseActivityWindow(HWND hwnd, SHORT AppState::*open) {
    // The neighbour must be asked for while hwnd still exists, and stored before WinDestroyWindow,
    // which sends WM_DESTROY before it returns; ActivityWindowDestroyed reads it there.
    app.activateAfterClose = WinQueryWindow(hwnd, QW_NEXT);
    WinDestroyWindow(hwnd);
    app.*open = 0;
}

void ActivityWindowDestroyed(HWND AppState::*handle) {
    WinSetActiveWindow(HWND_DESKTOP, app.activateAfterClose != NULLHANDLE ? app.activateAfterClose : app.clientWindow);
    app.*handle = NULLHANDLE;
}

void ShowStatus(HWND hwnd, char (&buffer)[81], const char* text) {
    std::snprintf(buffer, sizeof buffer, "%s", text);
    WinSetDlgItemText(hwnd, IDC_STATUS, buffer);
}

void ShowStatusError(HWND hwnd, char (&buffer)[81], int16_t status) {
    char text[81];
    ErrorISAM(status, text);
    ShowStatus(hwnd, buffer, text);
}

void EnableControl(HWND hwnd, ULONG id, bool enabled) {
    WinEnableWindow(WinWindowFromID(hwnd, id), enabled ? TRUE : FALSE);
}

void FocusControl(HWND hwnd, ULONG id) { WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, id)); }

void ShowOutcome(HWND hwnd, char (&buffer)[81], int16_t status, const char* success) {
    // A change is acknowledged once it is on the disk: a sync that fails is
    // said here, with the change, instead of going unseen at the end of the
    // message.
    if (status == ISAM_OK) status = SyncISAM();
    if (status == ISAM_OK) {
        ShowStatus(hwnd, buffer, success);
    } else {
        ShowStatusError(hwnd, buffer, status);
    }
}

void PressMaintenanceButton(HWND hwnd, MaintenanceMode mode, ULONG deleteBox, const MaintenanceActions& actions) {
    switch (mode) {
        case MaintenanceMode::kAwaitingKey: actions.retrieve(hwnd); break;
        case MaintenanceMode::kAdding: actions.add(hwnd); break;
        case MaintenanceMode::kChanging:
            // Only a check state of exactly 1 deletes; any other answer modifies the record.
            if (SHORT1FROMMR(WinSendDlgItemMsg(hwnd, deleteBox, BM_QUERYCHECK, MPVOID, MPVOID)) == 1) {
                actions.remove(hwnd);
            } else {
                actions.modify(hwnd);
            }
            break;
    }
}
