// The sums behind the yearly summary by category and the two charts of a
// year: what each category took and brought month by month, and the balance
// day by day. Voided items count in none of them.
#pragma once

#include <array>
#include <vector>

#include "ledger/check_register.h"
#include "ledger/export_text.h"

// One row of the summary: one category's items of the year.
struct CategoryYear {
    char letter = 'A';
    std::array<Cents, 12> debits{};  // January to December, as positive sums
    std::array<Cents, 12> credits{};
    Cents debitTotal = 0;
    Cents creditTotal = 0;
    Cents taxDebits = 0;  // the tax items among them
    Cents taxCredits = 0;
};

// The rows of YEAR (four digits), in letter order: every category in use
// (with a name), and any letter an item of the year carries though its name
// is gone. Items whose date cannot be read are in no year.
std::vector<CategoryYear> SummaryByCategory(const Register& reg, const CategoryNames& names, int year);

// The debits of YEAR per month (0 = January) and category (0 = "A"); items
// whose category is no letter are left out.
using MonthCategorySums = std::array<std::array<Cents, 26>, 12>;
MonthCategorySums MonthlyCategoryDebits(const Register& reg, int year);

// The balance at the end of one day.
struct DayBalance {
    ItemDate date;
    Cents balance = 0;  // the running balance
    Cents cleared = 0;  // the carried balance plus the cleared items up to this day
};

// Every day of YEAR, January 1 to December 31, each with the balances after
// that day's items; days before the register's first item carry its carried
// balance. Items whose date cannot be read are left out.
std::vector<DayBalance> DailyBalances(const Register& reg, int year);
