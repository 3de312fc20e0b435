#include "ledger/item_date.h"

#include <cstdio>

int FullYear(int twoDigitYear) { return twoDigitYear < 70 ? 2000 + twoDigitYear : 1900 + twoDigitYear; }

int DaysInMonth(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<ItemDate> ParseItemDate(std::string_view text) {
    // Nearly every stored date is "mm/dd/yy": read at once, since a register
    // reads ten thousand of them at a time; any other shape goes through the
    // same scan the windows' date check uses.
    if (text.size() >= 8 && IsDigit(text[0]) && IsDigit(text[1]) && text[2] == '/' && IsDigit(text[3]) &&
        IsDigit(text[4]) && text[5] == '/' && IsDigit(text[6]) && IsDigit(text[7]) &&
        (text.size() == 8 || !IsDigit(text[8]))) {
        const int month = (text[0] - '0') * 10 + (text[1] - '0');
        const int day = (text[3] - '0') * 10 + (text[4] - '0');
        const int year = (text[6] - '0') * 10 + (text[7] - '0');
        if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
        return ItemDate{FullYear(year), month, day};
    }
    // A stored date has at most 8 characters; the copy ends it for sscanf.
    char buffer[16] = {};
    if (text.size() >= sizeof buffer) return std::nullopt;
    text.copy(buffer, text.size());
    int month = 0, day = 0, year = 0;
    // NOLINTNEXTLINE(cert-err34-c): each field is at most two digits, so none can overflow, and the count is checked
    if (std::sscanf(buffer, "%2d/%2d/%2d", &month, &day, &year) != 3) return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 0 || year > 99) return std::nullopt;
    return ItemDate{FullYear(year), month, day};
}

ItemDate WithinItsMonth(ItemDate date) {
    const int last = DaysInMonth(date.year, date.month);
    if (date.day > last) date.day = last;
    return date;
}

std::string IsoDate(ItemDate date) {
    date = WithinItsMonth(date);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year % 10000, date.month, date.day);
    return text;
}

std::string QifDate(ItemDate date) {
    date = WithinItsMonth(date);
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d'%02d", date.month, date.day, date.year % 100);
    return text;
}

ItemDate NextDay(ItemDate date) {
    if (++date.day > DaysInMonth(date.year, date.month)) {
        date.day = 1;
        if (++date.month > 12) {
            date.month = 1;
            ++date.year;
        }
    }
    return date;
}
