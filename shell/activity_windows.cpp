/*
 * Opens, closes and serves the activity windows through a table that maps each command to a
 * template, a procedure and two AppState members. A command is looked up, then its window is
 * loaded or brought forward. Closing goes through the shared app.activateAfterClose, which is set
 * before the window is destroyed and read when activation moves on. The remaining helpers work on
 * a window's controls, its status line and its maintenance button.
 */
#include "shell/activity_windows.h"

#include <cstdio>

#include "corrections/correction_window.h"
#include "corrections/void_window.h"
#include "masters/account_window.h"
#include "masters/category_window.h"
#include "masters/payee_window.h"
#include "reconcile/balance_window.h"
#include "reconcile/clear_window.h"
#include "resources/resource.h"
#include "transactions/deposit_window.h"
#include "transactions/withdrawal_window.h"

namespace {

const ActivityWindow kWindows[] = {
    {CMD_UPDATE_ACCOUNTS, DLG_ACCOUNTS, ACCOUNTWNDPROC, &AppState::accountWindow, &AppState::accountWindowOpen},
    {CMD_UPDATE_CATEGORIES, DLG_CATEGORIES, CATEGORYWNDPROC, &AppState::categoryWindow, &AppState::categoryWindowOpen},
    {CMD_UPDATE_PAYEES, DLG_PAYEES, PAYEEWNDPROC, &AppState::payeeWindow, &AppState::payeeWindowOpen},
    {CMD_DEPOSITS, DLG_DEPOSITS, DEPOSITWNDPROC, &AppState::depositWindow, &AppState::depositWindowOpen},
    {CMD_WITHDRAWALS, DLG_WITHDRAWALS, WITHDRAWALWNDPROC, &AppState::withdrawalWindow, &AppState::withdrawalWindowOpen},
    {CMD_DATA_CORRECTIONS, DLG_CORRECTIONS, CORRECTWNDPROC, &AppState::correctWindow, &AppState::correctWindowOpen},
    {CMD_VOID_DELETE, DLG_VOID, VOIDWNDPROC, &AppState::voidWindow, &AppState::voidWindowOpen},
    {CMD_CLEAR_CHECKS, DLG_CLEAR_CHECKS, CLEARWNDPROC, &AppState::clearWindow, &AppState::clearWindowOpen},
    {CMD_BAL_BANK_STMT, DLG_BALANCE, BALANCEWNDPROC, &AppState::balanceWindow, &AppState::balanceWindowOpen},
};

}  // namespace

const ActivityWindow* ActivityWindows() { return kWindows; }
int ActivityWindowCount() { return static_cast<int>(sizeof kWindows / sizeof kWindows[0]); }

// Returns a pointer into the static table, so callers may keep it; null means that no row has this
// command.
const ActivityWindow* FindActivityWindow(USHORT command) {
    for (const ActivityWindow& w : kWindows) {
        if (w.command == command) return &w;
    }
    return nullptr;
}

void OpenActivityWindow(const ActivityWindow& window) {
    if (window.procedure == nullptr) return;
    // The open flag, not the handle, decides whether to load. The expression reads as
    // app.*(window.open), the flag this row points to.
    if (app.*window.open == 0) {
        app.*window.handle =
            WinLoadDlg(HWND_DESKTOP, app.clientWindow, window.procedure, NULLHANDLE, window.dialogTemplate, nullptr);
        // Leaving before the flag is set means that a failed load is tried again on the next
        // command.
        if (app.*window.handle == NULLHANDLE) return;
    }
    WinShowWindow(app.*window.handle, TRUE);
    WinSetActiveWindow(HWND_DESKTOP, app.*window.handle);
    app.*window.open = 1;
}

void AttachWindowMenu(HWND hwnd, ULONG menu) {
    WinLoadMenu(hwnd, NULLHANDLE, menu);
    SWP position{};
    WinQueryWindowPos(hwnd, &position);
    // The frame grows by the height of a menu bar, so the menu takes no room from the controls:
    // 200 high with a 20-high menu becomes 220. SWP_SIZE alone makes the zero position ignored. A
    // second call would add the height again.
    WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, position.cx, position.cy + WinQuerySysValue(HWND_DESKTOP, SV_CYMENU),
                    SWP_SIZE);
}

void CloseActivityWindow(HWND hwnd, SHORT AppState::*open) {
    // The next window in the stacking order must be asked for while hwnd still exists.
    app.activateAfterClose = WinQueryWindow(hwnd, QW_NEXT);
    WinDestroyWindow(hwnd);
    app.*open = 0;
}

void ActivityWindowDestroyed(HWND AppState::*handle) {
    // With no next window recorded, activation falls back to the main window's client.
    WinSetActiveWindow(HWND_DESKTOP, app.activateAfterClose != NULLHANDLE ? app.activateAfterClose : app.clientWindow);
    app.*handle = NULLHANDLE;
}

// The array reference keeps sizeof at 81, so text past 80 characters is cut and still terminated.
void ShowStatus(HWND hwnd, char (&buffer)[81], const char* text) {
    std::snprintf(buffer, sizeof buffer, "%s", text);
    WinSetDlgItemText(hwnd, IDC_STATUS, buffer);
}

void ShowStatusError(HWND hwnd, char (&buffer)[81], int16_t status) {
    // A separate array is needed because snprintf must not read from the buffer it writes to.
    char text[81];
    ErrorISAM(status, text);
    ShowStatus(hwnd, buffer, text);
}

void EnableControl(HWND hwnd, ULONG id, bool enabled) {
    WinEnableWindow(WinWindowFromID(hwnd, id), enabled ? TRUE : FALSE);
}

void FocusControl(HWND hwnd, ULONG id) { WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, id)); }

// A status that is already an error skips the sync and is shown as it is.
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
    case MaintenanceMode::kAwaitingKey:
        actions.retrieve(hwnd);
        break;
    case MaintenanceMode::kAdding:
        actions.add(hwnd);
        break;
    case MaintenanceMode::kChanging:
        // Only a reply of exactly 1, checked, removes the record; any other reply modifies it. The
        // box is consulted in this mode alone.
        if (SHORT1FROMMR(WinSendDlgItemMsg(hwnd, deleteBox, BM_QUERYCHECK, MPVOID, MPVOID)) == 1) {
            actions.remove(hwnd);
        } else {
            actions.modify(hwnd);
        }
        break;
    }
}
