// Pieces several windows share: the selection list with its three pickers,
// the date check, the paid-to-date adjustment, and one-line helpers for check
// boxes, radio buttons and menu items.
#pragma once

#include <cstdint>

#include "platform/pm.h"

MRESULT EXPENTRY SELECTDLGPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The size of what a pick hands back, its closing zero included.
inline constexpr int kPickedTextSize = 31;

// Run the selection list modally, owned by OWNER; the data set must be open
// (accountSet, categorySet, payeeSet). 1 and the choice in OUT (the account ID
// or the category letter alone; the whole payee name), or 0 and "".
// OUT holds at least kPickedTextSize bytes.
int PickAccount(HWND owner, char* out);
int PickCategory(HWND owner, char* out);
int PickPayee(HWND owner, char* out);

// 0 when TEXT is a date "mm/dd/yy" (month 1-12, day 1-31, year 1-99; one or
// two digits each, leading blanks allowed), 1 when not. The day is not
// compared with the month's length; text after the year is not looked at.
int DateIsInvalid(const char* text);

// Adds AMOUNT to the paid-to-date of payee NAME in the open payeeSet. The
// library's status (ISAM_NOT_FOUND: the payee is not on file; nothing changes).
[[nodiscard]] int16_t AdjustPaidToDate(const char* name, double amount);

// 1 when check box or radio button ID of DIALOG is checked.
int IsButtonChecked(HWND dialog, ULONG id);
void SetButtonCheck(HWND dialog, ULONG id, int checked);
// Enables or disables menu item ID of MENU, searching its submenus.
void SetMenuItemEnabled(HWND menu, ULONG id, int enabled);
