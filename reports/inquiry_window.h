// Inquiry mode: the main client window shows one report at a time in a
// fixed-pitch font, under menu 1100 and the title "Inquiry". The reports are
// written into the report line file "Temp"; the window shows it through the
// frame's scroll bar and the cursor keys and prints it on request. Exit, or
// closing the frame, gives the main window back its menu, title and
// procedure; the program goes on running.
#pragma once

#include "platform/pm.h"

// Command 245 of the main window: enters inquiry mode, but only while no
// activity window other than Update Accounts is open (otherwise nothing
// happens, and nothing is said).
void InquiriesCommand();

// Whether inquiry mode may begin: no activity window other than Update
// Accounts is open (they open the account's data sets into the same blocks).
bool InquiryModeAllowed();

// Makes INQWNDPROC the client window's procedure and posts it the message
// that sets inquiry mode up.
void EnterInquiryMode();

MRESULT EXPENTRY INQWNDPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
