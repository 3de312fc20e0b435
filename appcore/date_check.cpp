#include "appcore/dialog_utils.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a number of at most MAXDIGITS digits at AT, blanks before it passed
// over; false when no digit is there. DIGITS gets how many were read.
bool ReadNumber(const char*& at, int maxDigits, int* value, int* digits) {
    while (*at == ' ') ++at;
    *value = 0;
    *digits = 0;
    while (IsDigit(*at) && *digits < maxDigits) {
        *value = *value * 10 + (*at - '0');
        ++*digits;
        ++at;
    }
    return *digits > 0;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int month, int year) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

bool NormalizeDate(const char* text, char (&date)[9]) {
    const char* at = text;
    int month = 0, day = 0, year = 0, digits = 0;
    if (!ReadNumber(at, 2, &month, &digits) || *at++ != '/') return false;
    if (!ReadNumber(at, 2, &day, &digits) || *at++ != '/') return false;
    if (!ReadNumber(at, 4, &year, &digits) || digits == 3) return false;
    while (*at == ' ') ++at;
    if (*at != '\0') return false;
    int fullYear = 0;
    if (digits == 4) {
        if (year < 1901 || year > 2099 || year == 2000) return false;
        fullYear = year;
        year %= 100;
    } else {
        if (year < 1) return false;
        // The stored two digits never name a century year, so 19yy and 20yy
        // have the same leap days.
        fullYear = 2000 + year;
    }
    if (month < 1 || month > 12) return false;
    if (day < 1 || day > DaysInMonth(month, fullYear)) return false;
    const int parts[] = {month, day, year};
    for (std::size_t i = 0; i < 3; ++i) {
        date[i * 3] = static_cast<char>('0' + parts[i] / 10);
        date[i * 3 + 1] = static_cast<char>('0' + parts[i] % 10);
        date[i * 3 + 2] = i < 2 ? '/' : '\0';
    }
    return true;
}

int DateIsInvalid(const char* text) {
    char date[9];
    return NormalizeDate(text, date) ? 0 : 1;
}
