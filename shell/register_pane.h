// The register in the main window's client, above the status line: the
// current account's items with their running balance, the summary line,
// the selection under the keys, the mouse and the scroll bar, Find, the
// uncleared-only filter, and opening Data Corrections on an item. The view
// itself (which lines, the selection, the texts) is ledger/register_view.h's;
// this file reads the data set and draws.
#pragma once

#include "ledger/check_register.h"
#include "platform/pm.h"

// Draws the register into the client HWND's area above its status line (the
// status line takes the bottom STATUSHEIGHT pixels); reads the check data
// set again first when it changed since the last paint, so the view follows
// every window's changes.
void PaintRegister(HWND hwnd, HPS ps, LONG statusHeight);

// The current account's register as the main window shows it, brought up to
// date first (read once for the window and whoever else needs it); null when
// the check data set is missing or cannot be read.
const Register* CurrentRegister();

// A key the register takes (WM_CHAR): Up, Down, Page Up, Page Down, Home, End
// move the selection, Enter opens the selected item in Data Corrections,
// Ctrl+F opens Find. False for any other key.
bool RegisterKey(HWND hwnd, MPARAM mp1, MPARAM mp2);

// The frame's scroll bar (WM_VSCROLL).
void RegisterScroll(HWND hwnd, MPARAM mp2);

// A click (WM_BUTTON1DOWN) selects the item under it; a double-click
// (WM_BUTTON1DBLCLK) opens it in Data Corrections.
void RegisterClick(HWND hwnd, MPARAM mp1, bool twice);

// Opens Data Corrections with item NUMBER retrieved (or brings it to the
// front and retrieves it there), the item selected in the register.
void OpenItemInCorrections(int number);

// List > Find... (Ctrl+F), F3 and List > Show Uncleared Only.
void FindInRegister();
void FindNextInRegister();
void ToggleUnclearedOnly();
