// Update Accounts: retrieve, add, change and delete the accounts of the
// account master.
#pragma once

#include "platform/pm.h"

MRESULT EXPENTRY ACCOUNTWNDPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The path rule: a non-empty path that does not end in "\" gets one. False
// (PATH unchanged) when the field has no room for it.
bool ApplyPathRule(char (&path)[51]);
