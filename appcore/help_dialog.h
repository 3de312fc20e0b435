// The paged Help dialog and the About box.
#pragma once

#include "platform/pm.h"

// Runs the Help dialog for TOPIC modally, owned by OWNER.
void ShowHelp(HWND owner, SHORT topic);

MRESULT EXPENTRY HELPDLGPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY ABOUT(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The dialog title of TOPIC ("System Help", ...; "Transaction Help" for a
// topic nobody asks for).
const char* HelpTitle(SHORT topic);
