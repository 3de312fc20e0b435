// Data Corrections: change a stored item's date, amount, memo, category and
// flags; the balance and its payee's total follow the change of amount.
#pragma once

#include "data/records.h"
#include "platform/pm.h"

MRESULT EXPENTRY CORRECTWNDPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Empties the form, ready to retrieve an item.
void ResetCorrectionForm(HWND hwnd);
// Shows ITEM and unlocks the fields that may be corrected.
void ShowCorrectionItem(HWND hwnd, const CheckRecord& item);

// What a change of amount from OLDAMOUNT to NEWAMOUNT does to the balance: a
// credit moves it by the difference, a debit against it, a voided item (which
// counts in no total) not at all.
double CorrectionBalanceChange(bool isCredit, bool voided, double oldAmount, double newAmount);
