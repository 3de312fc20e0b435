// An item's date, "mm/dd/yy" as stored, read into a calendar date.
//
// The records carry two-digit years. The program reads them with one window
// everywhere: 70 to 99 are 1970 to 1999, 00 to 69 are 2000 to 2069 (the
// driver's clock set-up reads a script's dates the same way).
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct ItemDate {
    int year = 0;   // four digits
    int month = 0;  // 1 to 12
    int day = 0;    // 1 to 31; may lie past the month's end (see below)

    // Order by year, month, day; a date compares as the day it names.
    friend auto operator<=>(const ItemDate&, const ItemDate&) =
        default;  // NOLINT(modernize-use-nullptr): the check misreads a defaulted comparison
};

// The four-digit year of a stored two-digit year (0 to 99).
int FullYear(int twoDigitYear);

// The number of days of MONTH (1 to 12) in YEAR (four digits).
int DaysInMonth(int year, int month);

// Reads a stored date as the date check of the windows accepts it ("%2d/%2d/%2d":
// one or two digits each, blanks before a number allowed). Nothing for a text
// that check would refuse, except that year 00 (which the clock gives in 2000)
// is read as 2000. A day past the month's end ("02/31/26") passes that
// check and is kept as stored; WithinItsMonth moves it onto the month's last day.
std::optional<ItemDate> ParseItemDate(std::string_view text);

// DATE with its day moved onto the month's last day when it lies past it.
ItemDate WithinItsMonth(ItemDate date);

// "YYYY-MM-DD" of the calendar date.
std::string IsoDate(ItemDate date);

// "MM/DD'YY" of the calendar date, the form bank-file readers expect.
std::string QifDate(ItemDate date);

// The day after DATE (a calendar date).
ItemDate NextDay(ItemDate date);
