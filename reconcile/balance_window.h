// Bal Bank Stmt: the user types the statement's balance and chooses Process;
// the window adds up the items the bank has not cleared yet and shows how the
// statement, corrected by them, compares with the account's balance: six
// summary lines in the main window ("Display" selected) or the printed Check
// Balancing Report.
#pragma once

#include "platform/pm.h"
#include "reconcile/balancing.h"

MRESULT EXPENTRY BALANCEWNDPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The Process command: one whole run from the first record.
void ProcessBalancing(HWND hwnd);

// The state of the run in progress (one for the program).
BalancingState& Balancing();
