// The main window's side of the undo history and the backups: Undo and Redo
// with their menu items, the questions and backups before the commands that
// replace data sets, the daily backup and Restore Backup.
#pragma once

#include <functional>

// At start-up, once the current account is open: starts recording steps and
// makes the day's backup when none was made today.
void StartUndoHistory();
void StopUndoHistory();

// Correct > Undo and Redo (Ctrl+Z, Ctrl+Y); refused while an activity window
// is open.
void UndoCommand();
void RedoCommand();

// Gives Correct > Undo and Redo the names of their steps, greyed when there
// is none.
void ShowUndoMenu();

// Runs REPLACE, a command that replaces or rebuilds data sets, once the
// account master and the current account's data sets are backed up for
// COMMAND ("New Check Master"). When the backup cannot be made the user is
// told why and nothing runs (false). With EMPTYHISTORY the undo history is
// emptied after it, and nothing it writes becomes a step.
bool ReplaceDataSets(const char* command, bool emptyHistory, const std::function<void()>& replace);

// The "Important !!" question with OK and Cancel; true for OK.
bool AskImportant(const char* text);

// File > Restore Backup...: lists the backups and restores the chosen one.
void RestoreBackupCommand();
