/*
 * Adds up a register's items for one calendar year, by category and month or as a balance for each
 * day. The two category sums go through the lines independently and pass over voided items, other
 * years and categories outside A to Z. DailyBalances instead starts from the carried balance and
 * needs the lines in date order, since it goes through them once alongside the calendar.
 */
#include "ledger/year_summary.h"

namespace {

bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }

bool InYear(const LedgerItem& item, int year) { return item.date && item.date->year == year; }

}  // namespace

std::vector<CategoryYear> SummaryByCategory(const Register& reg, const CategoryNames& names, int year) {
    std::array<CategoryYear, 26> rows{};
    std::array<bool, 26> used{};
    for (int i = 0; i < 26; ++i) {
        rows[i].letter = static_cast<char>('A' + i);
        used[i] = !names[i].empty();
    }
    for (const RegisterLine& line : reg.lines) {
        const LedgerItem& item = line.item;
        if (item.voided || !InYear(item, year) || !IsLetter(item.category)) continue;
        const int index = item.category - 'A';
        CategoryYear& row = rows[index];
        // An item alone earns its letter a row, even when the letter has no name.
        used[index] = true;
        // InYear has let through only items that have a date, so it can be followed here; March
        // gives index 2.
        const int month = item.date->month - 1;
        if (item.isCredit) {
            row.credits[month] += item.amount;
            row.creditTotal += item.amount;
            if (item.taxItem) row.taxCredits += item.amount;
        } else {
            row.debits[month] += item.amount;
            row.debitTotal += item.amount;
            if (item.taxItem) row.taxDebits += item.amount;
        }
    }
    std::vector<CategoryYear> out;
    for (int i = 0; i < 26; ++i)
        if (used[i]) out.push_back(rows[i]);
    return out;
}

MonthCategorySums MonthlyCategoryDebits(const Register& reg, int year) {
    MonthCategorySums sums{};
    for (const RegisterLine& line : reg.lines) {
        const LedgerItem& item = line.item;
        if (item.voided || item.isCredit || !InYear(item, year) || !IsLetter(item.category)) continue;
        sums[item.date->month - 1][item.category - 'A'] += item.amount;
    }
    return sums;
}

std::vector<DayBalance> DailyBalances(const Register& reg, int year) {
    // The lines are in date order (unreadable dates first, and skipped), so
    // one walk through them and the days of the year together is enough.
    std::vector<DayBalance> days;
    days.reserve(366);
    Cents balance = reg.carried, cleared = reg.carried;
    std::size_t next = 0;
    const std::vector<RegisterLine>& lines = reg.lines;
    for (ItemDate day{year, 1, 1}; day.year == year; day = NextDay(day)) {
        // The position carries over from day to day. January 1 also takes in the items of earlier
        // years, so its balance already holds them.
        for (; next < lines.size(); ++next) {
            const LedgerItem& item = lines[next].item;
            // A later item waits for its own day: with items on the 3rd and 5th, the 4th repeats
            // the balances of the 3rd.
            if (item.date && WithinItsMonth(*item.date) > day) break;
            if (!item.date) continue;
            balance += Effect(item);
            if (!IsUncleared(item)) cleared += Effect(item);
        }
        days.push_back(DayBalance{day, balance, cleared});
    }
    return days;
}
