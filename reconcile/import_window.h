// Import Statement: reads a bank statement, lists each line with what
// importing it would do, lets the user change lines (Set, Skip, Correct) and
// applies the whole statement in one message. The reading, matching and
// applying are the statements library's; this is only the window.
#pragma once

#include <string>

#include "data/records.h"
#include "platform/pm.h"

MRESULT EXPENTRY IMPORTWNDPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The main menu's "Import Statement...": refused while any activity window is
// open; asks for the file, reads and matches it (asking the date order or the
// CSV columns when the file does not tell them, and whether to go on with a
// file imported before or of another bank account), then opens the window.
void ImportStatementCommand();

// The same with the file already chosen.
void ImportStatementFile(const std::string& path);

// The current account's record as the statements library needs it (its data
// set path and file names).
AccountRecord CurrentAccountRecord();
