/*
 * Ties each main-menu command to the dialog template and window procedure that serve it, and
 * passes the list to the window kit as a pointer and a count. Each row also holds member pointers
 * into AppState, so that one general routine can reach any window's own handle and open flag.
 */
#include "shell/activity_table.h"

#include "appcore/activity_windows.h"
#include "corrections/correction_window.h"
#include "corrections/void_window.h"
#include "masters/account_window.h"
#include "masters/category_window.h"
#include "masters/payee_window.h"
#include "reconcile/balance_window.h"
#include "reconcile/clear_window.h"
#include "reconcile/import_window.h"
#include "resources/resource.h"
#include "transactions/deposit_window.h"
#include "transactions/withdrawal_window.h"

namespace {

// Rows are filled by position: command, template, procedure, handle member, open member. The last
// two must belong to the same window.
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
    {CMD_IMPORT_STATEMENT, DLG_IMPORT, IMPORTWNDPROC, &AppState::importWindow, &AppState::importWindowOpen},
};

}  // namespace

// Only the array's address is passed, which stays valid because the table has static storage.
void RegisterActivityWindows() { SetActivityWindows(kWindows, static_cast<int>(sizeof kWindows / sizeof kWindows[0])); }
