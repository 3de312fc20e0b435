// The main window: its client procedure, its command table and the status
// line. The checks that guard exit and the data-set commands
// (RefuseWhileWindowsOpen) are the activity-window kit's, in appcore/.
#pragma once

#include "platform/pm.h"

MRESULT EXPENTRY MAINWNDPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Posted to the client at start-up, taken once the main window's first paint
// is on the screen: the bills due are shown then, so that the register is
// not kept waiting for them.
inline constexpr ULONG kShowBillsDueAtStart = WM_USER + 1;

// Draws "Balance: ... Next suggested check: ... (...)" centred at the bottom
// of the client (a client too narrow for it shows none), and the register
// above it (shell/register_pane.h).
void PaintMainWindow(HWND hwnd);
