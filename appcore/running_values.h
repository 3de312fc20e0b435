// The account's three running values (balance, non-check counter, next
// suggested check) as the windows that change them keep them: in AppState
// while the program runs, and in the control record on disk after every
// stored item, so that a killed program forgets nothing.
#pragma once

#include <cstdint>

// Rewrites the control record of the open checkSet with balance and the
// non-check counter, and with the next suggested check too when WITHNEXTCHECK.
// Reads it into a record of its own first (the shared buffers are left
// alone); when that read fails nothing is rewritten.
// Then brings what was written to the disk (SyncISAM). Returns the status of
// the read, the rewrite or the sync.
[[nodiscard]] int16_t SaveRunningValues(bool withNextCheck);

// The same at a window's Exit: a failure is shown in an "Error" message box
// with the library's text.
void SaveRunningValuesAtExit(bool withNextCheck);

// Moves nonCheckCounter to the next non-check number (6001 to 9999) that no
// item of the open checkSet carries: from 6000 + the counter upward, then from
// 6001. False when every one is in use (the counter stays).
bool AdvanceNonCheckCounter();

// The text a window shows when no non-check number is left.
inline constexpr const char kNoNumbersLeft[] = "All item numbers 6001-9999 are used: run Start New Year";
