#include "shell/activity_windows.h"

#include "resources/resource.h"

namespace {

const ActivityWindow kWindows[] = {
    {CMD_UPDATE_ACCOUNTS, DLG_ACCOUNTS, nullptr, &AppState::accountWindow, &AppState::accountWindowOpen},
    {CMD_UPDATE_CATEGORIES, DLG_CATEGORIES, nullptr, &AppState::categoryWindow, &AppState::categoryWindowOpen},
    {CMD_UPDATE_PAYEES, DLG_PAYEES, nullptr, &AppState::payeeWindow, &AppState::payeeWindowOpen},
    {CMD_DEPOSITS, DLG_DEPOSITS, nullptr, &AppState::depositWindow, &AppState::depositWindowOpen},
    {CMD_WITHDRAWALS, DLG_WITHDRAWALS, nullptr, &AppState::withdrawalWindow, &AppState::withdrawalWindowOpen},
    {CMD_DATA_CORRECTIONS, DLG_CORRECTIONS, nullptr, &AppState::correctWindow, &AppState::correctWindowOpen},
    {CMD_VOID_DELETE, DLG_VOID, nullptr, &AppState::voidWindow, &AppState::voidWindowOpen},
    {CMD_CLEAR_CHECKS, DLG_CLEAR_CHECKS, nullptr, &AppState::clearWindow, &AppState::clearWindowOpen},
    {CMD_BAL_BANK_STMT, DLG_BALANCE, nullptr, &AppState::balanceWindow, &AppState::balanceWindowOpen},
};

}  // namespace

const ActivityWindow* ActivityWindows() { return kWindows; }
int ActivityWindowCount() { return static_cast<int>(sizeof kWindows / sizeof kWindows[0]); }

const ActivityWindow* FindActivityWindow(USHORT command) {
    for (const ActivityWindow& w : kWindows) {
        if (w.command == command) return &w;
    }
    return nullptr;
}

void OpenActivityWindow(const ActivityWindow& window) {
    if (window.procedure == nullptr) return;
    if (app.*window.open == 0) {
        app.*window.handle =
            WinLoadDlg(HWND_DESKTOP, app.clientWindow, window.procedure, NULLHANDLE, window.dialogTemplate, nullptr);
        if (app.*window.handle == NULLHANDLE) return;
    }
    WinShowWindow(app.*window.handle, TRUE);
    WinSetActiveWindow(HWND_DESKTOP, app.*window.handle);
    app.*window.open = 1;
}
