// The year inquiry mode reports on: the register as it is ("~Current"), or
// one of the account's archived years, opened for reading only.
#pragma once

#include "isam/isam.h"
#include "platform/pm.h"

// Names the Year menu's slots after the current account's archives (oldest
// first), takes the unused ones away and checks "~Current".
void PrepareYearMenu(HWND menu);
// COMMAND chose a year (Current or an archived one): opens it, checks it in
// MENU and returns true; false for any other command or an archive that
// cannot be opened (the current register is chosen then).
bool ChooseYear(HWND menu, USHORT command);
// The year chosen, 0 for the current register.
int ChosenYear();
// The check data set of the chosen year (CURRENT for the current register)
// and the balance its control record carries (CURRENTBALANCE for it).
IsamFile* YearChecks(IsamFile* current);
double YearBalance(double currentBalance);
// Closes an archive that is open; the current register is chosen again.
void CloseYear();
