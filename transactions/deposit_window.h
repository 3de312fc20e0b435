// Deposits: credits to the current account, six kinds, each numbered from the
// non-check series under a pseudo-payee.
#pragma once

#include "data/records.h"
#include "platform/pm.h"

MRESULT EXPENTRY DEPOSITWNDPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Puts the form back to a fresh entry; the amount keeps its text.
void ResetDepositForm(HWND hwnd);

// Checks the fields in order and builds the item in ITEM: 0, or the id of
// the control to correct (its message shown; ITEM is not to be stored then).
USHORT ValidateDeposit(HWND hwnd, CheckRecord& item);
