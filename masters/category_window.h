// Update Categories: the 26 category names of the current account in one grid.
#pragma once

#include "platform/pm.h"

MRESULT EXPENTRY CATEGORYWNDPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
