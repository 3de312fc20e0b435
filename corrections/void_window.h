// Void/Delete Items: take back a stored item by voiding it (it stays on file,
// void and cleared), un-void it, or delete it; the balance and its payee's
// total follow.
#pragma once

#include "platform/pm.h"

MRESULT EXPENTRY VOIDWNDPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
