// The pieces of text every statement format writes the same way: dates in
// their many shapes, amounts in their many shapes, and the file's characters
// in the program's own one-byte character set (Latin-1).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "statements/statement.h"

// The three numbers of a date as written ("1/2'26", "01/02/2026", "1/ 2/26",
// "2026-01-02", "20260102"), before the order of day, month and year is known.
// A time of day after the date ("2026-01-02 10:00", "2026-01-02T10:00") is left out.
struct DateFields {
    int numbers[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    bool apostrophe = false;  // "1/2'26": the year is of the 2000s
};
std::optional<DateFields> SplitDate(std::string_view text);

// The date FIELDS give in ORDER, or nothing when they give no valid date
// (02/30/26). ymd needs a four-digit year first; mdy and dmy take two- or
// four-digit years (two digits: 2000 + yy below 70 or with an apostrophe, else 1900 + yy).
std::optional<CalendarDate> DateInOrder(const DateFields& fields, DateOrder order);

// Which orders give a valid date for FIELDS: bit 1 mdy, 2 dmy, 4 ymd.
int PossibleDateOrders(const DateFields& fields);
inline constexpr int kMdyBit = 1, kDmyBit = 2, kYmdBit = 4;
int DateOrderBit(DateOrder order);

// An amount as banks write it, in cents: "1,234.56", "1.234,56", "12,50",
// "$12.00", "-$12.00", "(12.00)", "12.00-", "+5", "1 234,56". DECIMAL is the
// decimal mark when the caller knows it ('.' or ','), or 0: then a lone mark
// followed by three digits ("1,234", "1.234") is ambiguous and refused.
// Digits past the cents must be zeros. Nothing, and WHY says why, when the
// text is no amount.
std::optional<int64_t> ParseAmount(std::string_view text, char decimal, std::string* why);

// The decimal mark TEXT shows unambiguously ('.' or ','), or 0.
char EvidentDecimalMark(std::string_view text);

// "-1,234.56" form of CENTS, for messages and listings.
std::string AmountText(int64_t cents);

enum class TextEncoding { kDetect, kUtf8, kWindows1252 };

// TEXT in Latin-1. kDetect takes UTF-8 when the bytes are valid UTF-8, else
// Windows-1252. Characters Latin-1 lacks become their nearest plain form
// (curly quotes, dashes, the euro sign "E") or "?".
std::string ToProgramText(std::string_view text, TextEncoding encoding);

// True when TEXT holds bytes no text file has (NUL, or many control characters).
bool LooksBinary(std::string_view text);

// TEXT without blanks at either end.
std::string_view Trimmed(std::string_view text);

// TEXT in upper case (ASCII letters only).
std::string UpperAscii(std::string_view text);
