// Withdrawals: checks with suggested numbers and payee look-up, and six other
// kinds of debit numbered from the non-check series.
#pragma once

#include "data/records.h"
#include "platform/pm.h"

MRESULT EXPENTRY WITHDRAWALWNDPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Puts the form back to a fresh non-check entry; the amount keeps its text.
void ResetWithdrawalForm(HWND hwnd);

// Checks the fields in order and builds the item in ITEM: 0, or the id of
// the control to correct (its message shown; ITEM is not to be stored then).
USHORT ValidateWithdrawal(HWND hwnd, CheckRecord& item);
