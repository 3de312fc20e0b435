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

// The longest date a user types: "mm/dd/yyyy".
inline constexpr int kTypedDateWidth = 10;

// TEXT as a real calendar date month/day/year: month and day of one or two
// digits, the year of one or two digits (01 to 99) or of four (1901 to 2099,
// 2000 aside, as the stored year 00 is refused), each number with blanks
// before it allowed, blanks after the year too, nothing else. The day must
// exist in that month (February 29 only in a leap year: 02/29/28, not
// 02/29/27). True and DATE = the stored form "mm/dd/yy" ("1/5/26" and
// "01/05/2026" give "01/05/26"); false and DATE untouched when TEXT is no
// such date.
bool NormalizeDate(const char* text, char (&date)[9]);

// 0 when NormalizeDate takes TEXT, 1 when not.
int DateIsInvalid(const char* text);

// Adds AMOUNT to the paid-to-date of payee NAME in the open payeeSet. The
// library's status (ISAM_NOT_FOUND: the payee is not on file; nothing changes).
[[nodiscard]] int16_t AdjustPaidToDate(const char* name, double amount);

// 1 when check box or radio button ID of DIALOG is checked.
int IsButtonChecked(HWND dialog, ULONG id);
void SetButtonCheck(HWND dialog, ULONG id, int checked);
// Enables or disables menu item ID of MENU, searching its submenus.
void SetMenuItemEnabled(HWND menu, ULONG id, int enabled);
