// The rules for what a user types into a transaction: amounts, check numbers
// and the "MISC" payee. Plain functions, no windows.
#pragma once

enum class AmountCheck { kOk, kEmpty, kNotNumeric, kNotPositive };

// TEXT is the amount field as read (at most 8 characters). Only the digits 0
// to 9 and "." are allowed; the leading number is taken ("12.5.3" is 12.5), a
// text with no number counts as 0, and the amount must be greater than 0.
AmountCheck CheckAmount(const char* text, double* amount);

// The same for a corrected amount, which may also hold blanks: the window
// shows a stored amount right-aligned ("%9.2lf"), and leading blanks are
// skipped when the number is read.
AmountCheck CheckCorrectedAmount(const char* text, double* amount);

// The status text for a refused amount ("Amount must be entered", ...), or ""
// for kOk.
const char* AmountMessage(AmountCheck check);

// A check number as typed: leading blanks skipped, an optional sign, digits up
// to the first other character. 0 when the text holds no number.
int ParseCheckNumber(const char* text);

// True when NAME, upper-cased, begins with "MISC" ("misc", "Miscellaneous").
bool IsMiscPayee(const char* name);

// The pseudo-payee a "MISC" check is stored under.
inline constexpr const char kMiscPayee[] = ".Misc";
