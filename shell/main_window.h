// The main window: its client procedure, the status line and the checks that
// guard exit and the commands that rebuild data sets.
#pragma once

#include "platform/pm.h"

MRESULT EXPENTRY MAINWNDPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Draws "Balance: ... Next suggested check: ... (...)" centred at the bottom
// of the client; a client too narrow for it shows none.
void PaintStatusLine(HWND hwnd);

// True (and nothing else happens) when any activity window is open; then the
// user has been told "You must shut down all transactions first".
bool RefuseWhileWindowsOpen();

// True while any of the nine activity windows exists.
bool AnyActivityWindowOpen();

// Invalidates the whole frame, so the client is cleared and the status line
// drawn again with the current values.
void RepaintMainWindow();
