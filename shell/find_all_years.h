// Find with "in all years": every archived year of the current account,
// oldest first, then the register, searched for what Find was given, and the
// matches listed in the inquiry window.
#pragma once

#include "platform/pm.h"

// Searches every year for TEXT and, when something matches, lists it in the
// inquiry window and returns true (the Find dialog is done). Otherwise false
// with the text for the Find dialog's status line in STATUS ("Text not
// found", or why inquiry mode cannot begin now); a data set that cannot be
// read is said in a message box over DIALOG.
bool FindInAllYearsListed(HWND dialog, const char* text, char (&status)[81]);
