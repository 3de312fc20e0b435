// Calendar dates: validity, day numbers for distances, and the register's
// mm/dd/yy text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "statements/statement.h"

bool IsValidDate(int year, int month, int day);

// Days since 1970-01-01 (proleptic Gregorian); only differences matter.
int DayNumber(CalendarDate date);

// "mm/dd/yy", as the register keeps dates.
std::string RegisterDateText(CalendarDate date);

// A register date: "mm/dd/yy" (also "m/d/yy" and four-digit years). Two-digit
// years below 70 are 20yy, the others 19yy. Nothing when it is no valid date.
std::optional<CalendarDate> ParseRegisterDate(std::string_view text);

// "2026-01-02", for messages and the command's listing.
std::string IsoDateText(CalendarDate date);
