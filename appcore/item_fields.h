// Reading an item's date, memo and category from the fields every
// transaction and correction window shares (805, 815, 825).
#pragma once

#include "data/records.h"
#include "platform/pm.h"

// ITEM.date = the date field as stored ("1/5/26" and "01/05/2026" are
// "01/05/26", shown so in the field); false when it is no calendar date.
bool ReadItemDate(HWND hwnd, CheckRecord& item);

// The date and the amount of a new item, in that order: 0, or the control to
// correct with its message shown in the window's status line (STATUS). A
// valid date becomes app.lastDate, the date offered for the next item.
USHORT ReadNewItemDateAndAmount(HWND hwnd, CheckRecord& item, char (&status)[81]);

// ITEM.memo = the memo field (at most 25 characters).
void ReadItemMemo(HWND hwnd, CheckRecord& item);

// ITEM.category = the category field's letter, upper-cased (written back into
// the field when SHOWBACK); false when the category data set does not hold it
// with a name.
bool ReadItemCategory(HWND hwnd, CheckRecord& item, bool showBack);
