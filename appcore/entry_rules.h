// The rules for what a user types into a transaction: amounts, check numbers
// and the "MISC" payee. Plain functions, no windows.
#pragma once

enum class AmountCheck { kOk, kEmpty, kNotNumeric, kNotPositive };

// TEXT is the amount field as read. An amount is digits with at most one
// point and at most two decimals ("12", "12.5", ".50"); anything else, a
// second point ("12.5.3"), a third decimal ("1.999", "0.001"), a sign, a
// comma or an exponent ("1e5"), is not numeric. The amount is rounded to the
// cent and must be greater than 0 (a lone point is 0). AMOUNT is 0 unless
// the result is kOk.
AmountCheck CheckAmount(const char* text, double* amount);

// The same for a corrected amount, which may also have blanks before and
// after it: the window shows a stored amount right-aligned ("%9.2lf"). A
// field of blanks only is 0.
AmountCheck CheckCorrectedAmount(const char* text, double* amount);

// The status text for a refused amount ("Amount must be entered", ...), or ""
// for kOk.
const char* AmountMessage(AmountCheck check);

enum class CheckNumberCheck { kOk, kEmpty, kNotDigits, kOutOfRange };

// A check number as typed: blanks before and after are passed over, the rest
// must be digits, and the number must lie in 1 to 5999 (from 6000 on the
// numbers are the non-check series). NUMBER is 0 unless the result is kOk.
CheckNumberCheck CheckCheckNumber(const char* text, int* number);

// The status text for a refused check number, or "" for kOk.
const char* CheckNumberMessage(CheckNumberCheck check);

// An item number as typed into a correction window: leading blanks skipped,
// an optional sign, digits up to the first other character. 0 when the text
// holds no number.
int ParseCheckNumber(const char* text);

// True when NAME, upper-cased, begins with "MISC" ("misc", "Miscellaneous").
bool IsMiscPayee(const char* name);

// The pseudo-payee a "MISC" check is stored under.
inline constexpr const char kMiscPayee[] = ".Misc";
