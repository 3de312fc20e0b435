/*
 * Validates, parses and formats calendar dates and numbers their days. ParseRegisterDate leaves
 * the last word to IsValidDate, so a date it returns lies in 1900 to 2099. DayNumber and the two
 * formatters do no checking and expect a valid date.
 */
#include "statements/calendar_date.h"

#include <cstdio>

namespace {

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

int FullYear(int year, std::size_t digits) {
    // One or two digits get their century from the pivot at 70: 69 becomes 2069, 70 becomes 1970.
    if (digits <= 2) return year < 70 ? 2000 + year : 1900 + year;
    return year;
}

}  // namespace

bool IsValidDate(int year, int month, int day) {
    // The month is tested first because DaysInMonth uses it as an array index.
    if (year < 1900 || year > 2099 || month < 1 || month > 12 || day < 1) return false;
    return day <= DaysInMonth(year, month);
}

int DayNumber(CalendarDate date) {
    // Howard Hinnant's days_from_civil.
    const int y = date.year - (date.month <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Counting months from March puts the leap day at the year's end; 1970-01-01 comes out as day
    // 0.
    const unsigned mp = static_cast<unsigned>(date.month + (date.month > 2 ? -3 : 9));
    const unsigned doy = (153 * mp + 2) / 5 + static_cast<unsigned>(date.day) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int>(doe) - 719468;
}

std::string RegisterDateText(CalendarDate date) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", date.month % 100, date.day % 100, date.year % 100);
    return text;
}

std::string IsoDateText(CalendarDate date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year % 10000, date.month % 100, date.day % 100);
    return text;
}

std::optional<CalendarDate> ParseRegisterDate(std::string_view text) {
    int parts[3] = {0, 0, 0};
    std::size_t digits[3] = {0, 0, 0};
    int part = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            if (++digits[part] > 4) return std::nullopt;
            parts[part] = parts[part] * 10 + (c - '0');
        } else if (c == '/' && part < 2 && digits[part] > 0) {
            ++part;
        } else {
            return std::nullopt;
        }
    }
    // A slash is accepted only after a digit, so just the year can still be empty here.
    // Three-digit years are refused.
    if (part != 2 || digits[2] == 0 || digits[0] > 2 || digits[1] > 2 || digits[2] == 3) return std::nullopt;
    const CalendarDate date{FullYear(parts[2], digits[2]), parts[0], parts[1]};
    if (!IsValidDate(date.year, date.month, date.day)) return std::nullopt;
    return date;
}
