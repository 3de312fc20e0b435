// Bills Due: a modeless window of its own that lists the payees whose bill
// falls due within the next days and has no check this month; Write Check
// (or Enter, or a double-click) opens Withdrawals for a check to the chosen
// payee.
#pragma once

#include "platform/pm.h"

// At start-up: opens the window only when a bill is due.
void ShowBillsDueAtStart();
// List > Bills Due: opens the window (or brings it to the front and lists
// afresh), even when nothing is due.
void BillsDueCommand();
// While the window shows, lists afresh when the check or payee data set
// changed since it was read: a check written to a payee takes it off.
void FollowBillsDue();

MRESULT EXPENTRY BILLSDUEDLGPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
