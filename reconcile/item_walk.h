// Walking the check data set in number order to the items the bank has not
// cleared yet. An item is open while its `cleared` flag is 0; the control
// record carries 1 and is never open. Plain library calls, no windows.
#pragma once

#include <cstdint>

#include "data/records.h"
#include "isam/isam.h"

// From the record in RECORD, which the last read (its status STATUS) left
// there, reads on in key 1 order until RECORD holds an open item. Returns 0
// with the open item in RECORD, or the status of the read that failed (no
// open item is left: the search is over).
[[nodiscard]] int16_t SkipClearedItems(IsamFile* file, CheckRecord* record, int16_t status);

// Puts FILE's walk on the item numbered KEY again and makes it the current
// record in RECORD, fresh from the data set: the walk and the record buffer
// are shared, and another window may have used them since the item was shown.
// 0, or the status of the read (ISAM_NOT_FOUND: the item is gone).
[[nodiscard]] int16_t ReturnToItem(IsamFile* file, const char (&key)[5], CheckRecord* record);

// Reads the record that follows the item numbered KEY in key 1 order, even
// when that item was deleted meanwhile. 0 with it in RECORD, or the status of
// the read that failed (ISAM_END_OF_FILE: nothing follows).
[[nodiscard]] int16_t ReadItemAfter(IsamFile* file, const char (&key)[5], CheckRecord* record);
