// Finding the stored item whose number the user typed, shared by the two
// correction windows.
#pragma once

#include "data/records.h"
#include "platform/pm.h"

// Reads the number in field ID of HWND (at most 4 characters) and the item
// with that number from the open checkSet into ITEM. False when the field
// holds no number, the number is 0 (the control record, never shown), or no
// item carries it. NUMBER gets the number read.
[[nodiscard]] bool RetrieveItem(HWND hwnd, ULONG id, int* number, CheckRecord* item);
