// Clear Checks: goes through the items the bank has not cleared yet, one at
// a time in number order, and marks each as cleared or passes it by.
// Clearing sets the item's `cleared` flag and changes nothing else.
#pragma once

#include "platform/pm.h"

MRESULT EXPENTRY CLEARWNDPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Disables the six fields that show the item, so that they take no input.
void DisableItemFields(HWND window);
