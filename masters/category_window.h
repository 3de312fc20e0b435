// Update Categories: the 26 category names of the current account in one grid,
// and the category test every transaction uses.
#pragma once

#include "platform/pm.h"

MRESULT EXPENTRY CATEGORYWNDPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// True when LETTER is "A" to "Z" and the open categorySet holds a record for it
// with a name; categoryRec is left holding the record read. Lower case is not
// valid: callers upper-case the user's input first.
bool CategoryIsValid(char letter);
