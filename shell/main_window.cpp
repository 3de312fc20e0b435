/*
 * Turns the main window's messages into commands and paints its status line and register.
 * MAINWNDPROC passes a menu command to RunCommand, which looks its id up in kCommands and calls
 * the function listed there; a key goes to UndoKey first, then to the register, then to the
 * default procedure. The commands that make new masters go through the same steps: no activity
 * window open, a yes to the question, then ReplaceDataSets. The functions share the global app,
 * which holds the account master, the current account's name and the values PaintMainWindow shows.
 */
#include "shell/main_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "appcore/activity_windows.h"
#include "appcore/app_state.h"
#include "appcore/create_data_sets.h"
#include "appcore/dialog_utils.h"
#include "appcore/help_dialog.h"
#include "appcore/open_account.h"
#include "appcore/status_line.h"
#include "appcore/undo_commands.h"
#include "reconcile/import_window.h"
#include "reports/inquiry_window.h"
#include "resources/resource.h"
#include "shell/bills_due_window.h"
#include "shell/export_window.h"
#include "shell/register_pane.h"
#include "utilities/utility_commands.h"

namespace {

// ---- commands ------------------------------------------------------------------

// Exit and closing the frame end the program only when no activity window is open.
void ExitCheck() {
    if (RefuseWhileWindowsOpen()) return;
    // Posted, not acted on here: PennantMain's loop ends when it takes this message, and its
    // clean-up follows.
    WinPostMsg(app.clientWindow, WM_QUIT, MPVOID, MPVOID);
}

void CmdExit() { ExitCheck(); }

void CmdAbout() {
    WinDlgBox(HWND_DESKTOP, app.clientWindow, ABOUT, NULLHANDLE, DLG_ABOUT, nullptr);
    RepaintMainWindow();
}

void CmdNewFeatures() {
    ShowHelp(app.clientWindow, 1);
    RepaintMainWindow();
}

void CmdSystemHelp() { ShowHelp(app.clientWindow, 0); }

// Update Accounts holds the account master open, so no account is changed
// while any activity window exists (and nothing is said).
void CmdChangeAccounts() {
    if (AnyActivityWindowOpen()) return;
    if (OpenISAM(&app.accountSet, kAccountMasterName, &kAccountMasterDescriptor) == ISAM_OK) {
        char id[kPickedTextSize];
        // OpenAccount runs while the master is still open; the master is closed below whether or
        // not an account was picked.
        if (PickAccount(app.clientWindow, id)) {
            OpenAccount(id, OpenAccountAt::kChangeAccounts);
            WinSetPointer(HWND_DESKTOP, app.arrowPointer);
        }
        CloseISAM(&app.accountSet);
    }
    RepaintMainWindow();
}

// The data-set commands ask first, naming what they replace, and run only
// once a backup is made; each routine's progress lines say how it went, so
// its status needs nothing more here.
std::string Question(const char* what, const char* removed) {
    return std::string("This replaces the ") + what + " data set of " + std::string(FieldText(app.currentAccountName)) +
           ": " + removed + ". A backup is kept. Are you sure?";
}

void CmdNewAccountMaster() {
    // The question is asked only when no activity window stands in the way; a refusal or a no
    // still reaches the repaint.
    if (!RefuseWhileWindowsOpen() &&
        AskImportant("This replaces the account master: every account but the default one is removed. A backup is "
                     "kept. Are you sure?")) {
        ReplaceDataSets("New Account Master", true, [] {
            static_cast<void>(CreateAccountMaster());
            // Account "0" is loaded at once, because the account in use before may not be in the
            // new master.
            if (OpenISAM(&app.accountSet, kAccountMasterName, &kAccountMasterDescriptor) == ISAM_OK) {
                OpenAccount("0", OpenAccountAt::kNewAccountMaster);
                CloseISAM(&app.accountSet);
            }
        });
    }
    RepaintMainWindow();
}

// Shared by the three masters below: what and removed word the question, and create is handed to
// ReplaceDataSets only after a yes.
void NewMaster(const char* command, const char* what, const char* removed, int16_t (*create)()) {
    if (!RefuseWhileWindowsOpen() && AskImportant(Question(what, removed).c_str()))
        ReplaceDataSets(command, true, [create] { static_cast<void>(create()); });
    RepaintMainWindow();
}

void CmdNewCheckMaster() { NewMaster("New Check Master", "check", "every item is removed", CreateCheckSet); }

void CmdNewPayeeMaster() { NewMaster("New Payee Master", "payee", "every payee is removed", CreatePayeeSet); }

void CmdNewCategoryMaster() {
    NewMaster("New Category Master", "category", "every category name is set back", CreateCategorySet);
}

void CmdOpenActivityWindow(USHORT command) {
    if (const ActivityWindow* w = FindActivityWindow(command)) OpenActivityWindow(*w);
}

// Bal Bank Stmt opens only when neither it nor Clear Checks is open.
void CmdBalanceStatement(USHORT command) {
    if (app.balanceWindowOpen || app.clearWindowOpen) return;
    CmdOpenActivityWindow(command);
}

// Each entry in kCommands sets one of the two pointers: action takes nothing, windowAction gets
// the id so that one function can serve many windows.
struct Command {
    USHORT id;
    void (*action)();
    void (*windowAction)(USHORT);
};

// The main menu's commands, one entry each. A command not listed does nothing.
const Command kCommands[] = {
    {CMD_ABOUT, CmdAbout, nullptr},
    {CMD_NEW_FEATURES, CmdNewFeatures, nullptr},
    {CMD_EXPORT, ExportRegisterCommand, nullptr},
    {CMD_EXIT, CmdExit, nullptr},
    {CMD_NEW_ACCOUNT_MASTER, CmdNewAccountMaster, nullptr},
    {CMD_NEW_CHECK_MASTER, CmdNewCheckMaster, nullptr},
    {CMD_NEW_PAYEE_MASTER, CmdNewPayeeMaster, nullptr},
    {CMD_NEW_CATEGORY_MASTER, CmdNewCategoryMaster, nullptr},
    {CMD_UPDATE_ACCOUNTS, nullptr, CmdOpenActivityWindow},
    {CMD_UPDATE_CATEGORIES, nullptr, CmdOpenActivityWindow},
    {CMD_UPDATE_PAYEES, nullptr, CmdOpenActivityWindow},
    {CMD_DEPOSITS, nullptr, CmdOpenActivityWindow},
    {CMD_WITHDRAWALS, nullptr, CmdOpenActivityWindow},
    {CMD_DATA_CORRECTIONS, nullptr, CmdOpenActivityWindow},
    {CMD_VOID_DELETE, nullptr, CmdOpenActivityWindow},
    {CMD_CLEAR_CHECKS, nullptr, CmdOpenActivityWindow},
    {CMD_CHANGE_ACCOUNTS, CmdChangeAccounts, nullptr},
    {CMD_BAL_BANK_STMT, nullptr, CmdBalanceStatement},
    {CMD_IMPORT_STATEMENT, ImportStatementCommand, nullptr},
    {CMD_INQUIRIES, InquiriesCommand, nullptr},
    {CMD_FIND, FindInRegister, nullptr},
    {CMD_FIND_NEXT, FindNextInRegister, nullptr},
    {CMD_UNCLEARED_ONLY, ToggleUnclearedOnly, nullptr},
    {CMD_BILLS_DUE, BillsDueCommand, nullptr},
    {CMD_HELP, CmdSystemHelp, nullptr},
    {CMD_REORG_CHECKS, CmdReorganizeChecks, nullptr},
    {CMD_START_NEW_YEAR, CmdStartNewYear, nullptr},
    {CMD_REBUILD_PAYEE_BALANCES, CmdRebuildPayeeBalances, nullptr},
    {CMD_UNDO, UndoCommand, nullptr},
    {CMD_RESTORE_BACKUP, RestoreBackupCommand, nullptr},
    {CMD_REDO, RedoCommand, nullptr},
};

// Ctrl+Z and Ctrl+Y while the main window is active.
bool UndoKey(MPARAM mp1, MPARAM mp2) {
    const USHORT flags = SHORT1FROMMP(mp1);
    const USHORT ch = SHORT1FROMMP(mp2);
    // A key release, a key without Ctrl or one that carries no character is left to RegisterKey,
    // as is Ctrl+F, which reaches the last return false.
    if ((flags & KC_KEYUP) || !(flags & KC_CTRL) || !(flags & KC_CHAR)) return false;
    // Both cases count, since Shift or Caps Lock may change the letter.
    if (ch == 'z' || ch == 'Z')
        UndoCommand();
    else if (ch == 'y' || ch == 'Y')
        RedoCommand();
    else
        return false;
    return true;
}

void RunCommand(USHORT id) {
    for (const Command& c : kCommands) {
        // The search ends at the first match, so a second entry with the same id would never run.
        if (c.id != id) continue;
        if (c.action) c.action();
        if (c.windowAction) c.windowAction(id);
        return;
    }
}

}  // namespace

void PaintMainWindow(HWND hwnd) {
    RECTL client{};
    HPS ps = WinBeginPaint(hwnd, NULLHANDLE, &client);
    WinFillRect(ps, &client, SYSCLR_WINDOW);

    // The balance and counters are shown only when their status is ISAM_OK; otherwise the line
    // states the error.
    const std::string text = app.runningValuesStatus == ISAM_OK
                                 ? StatusLineText(app.balance, app.nextCheckNumber, app.nonCheckCounter)
                                 : StatusLineErrorText(app.runningValuesStatus);
    const char* line = text.c_str();

    FONTMETRICS metrics{};
    GpiQueryFontMetrics(ps, sizeof metrics, &metrics);
    // WinBeginPaint gave the area to repaint; centring needs the whole window, so client is
    // replaced.
    WinQueryWindowRect(hwnd, &client);
    const LONG length = static_cast<LONG>(std::strlen(line));
    // A client 800 wide and 40 characters of width 8 give (800 - 320) / 2 = 240; at width 300 the
    // result is -10 and the line is left out.
    POINTL at{(client.xRight - length * metrics.lAveCharWidth) / 2, client.yBottom + 1};
    if (at.x > 0) GpiCharStringAt(ps, &at, length, line);
    // The height passed is the band the register keeps free for the status line: one text line
    // plus 2.
    PaintRegister(hwnd, ps, std::max<LONG>(metrics.lMaxBaselineExt, 1) + 2);
    WinEndPaint(ps);
    // Every change repaints the main window, so the Undo item and the Bills
    // Due list follow here.
    ShowUndoMenu();
    FollowBillsDue();
}

MRESULT EXPENTRY MAINWNDPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_CREATE: return MRFROMLONG(0);
        // Moving and sizing paint at once, as WM_PAINT does; the centred line and the number of
        // register rows depend on the client's size.
        case WM_MOVE:
        case WM_SIZE:
        case WM_PAINT: PaintMainWindow(hwnd); return MRFROMLONG(0);
        case WM_CHAR:
            if (UndoKey(mp1, mp2) || RegisterKey(hwnd, mp1, mp2)) return MRFROMLONG(TRUE);
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        case WM_VSCROLL: RegisterScroll(hwnd, mp2); return MRFROMLONG(0);
        case WM_BUTTON1DOWN:
        case WM_BUTTON1DBLCLK: RegisterClick(hwnd, mp1, msg == WM_BUTTON1DBLCLK); return MRFROMLONG(0);
        case WM_COMMAND: RunCommand(SHORT1FROMMP(mp1)); return MRFROMLONG(0);
        case kShowBillsDueAtStart: ShowBillsDueAtStart(); return MRFROMLONG(0);
        // Kept from WinDefWindowProc, which in Presentation Manager answers WM_CLOSE by posting
        // WM_QUIT and so would pass by the check for open windows.
        case WM_CLOSE: ExitCheck(); return MRFROMLONG(0);
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}
