// Update Payees: retrieve, add, change and delete the current account's payees.
#pragma once

#include "platform/pm.h"

MRESULT EXPENTRY PAYEEWNDPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The due day typed (its first two characters as a decimal number), or
// FALLBACK when they hold no number.
int ParseDueDay(const char* text, int fallback);
