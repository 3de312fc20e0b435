// The pictures of the inquiry window's two charts, made from a year's sums:
// plain data for the window layer's chart control, without any window.
#pragma once

#include <cstdint>
#include <vector>

#include "data/records.h"
#include "ledger/export_text.h"
#include "ledger/year_summary.h"
#include "platform/pm.h"

inline constexpr const char kNoItemsText[] = "No items in this year";

// The colour a category is drawn in, the same in every chart: one of 26
// colours far enough apart to tell neighbours in a stacked bar.
uint32_t CategoryColour(char letter);

// One bar a month, one part a category with debits in the year (in letter
// order, named "A Groceries"), the month's total above the bar. The
// series' order is the order of LETTERS, which the caller keeps to know
// which category a clicked part is. HASITEMS false: the empty year's text.
struct SpendingPicture {
    CHARTDATA chart;
    std::vector<char> letters;  // the category of each series
};
SpendingPicture SpendingChart(const MonthCategorySums& sums, const CategoryNames& names, int year, bool hasItems);

// The items a part of the spending chart stands for: RECORDS' debits of
// MONTH (1 to 12) of YEAR in category LETTER, voided ones left out, in the
// order of RECORDS.
std::vector<CheckRecord> SpendingPartItems(const std::vector<CheckRecord>& records, int year, int month, char letter);

// A statement balance of an imported statement: a point on its day.
struct StatementPoint {
    ItemDate date;
    Cents balance = 0;
};

// The running and the cleared balance after each day of the year as two
// lines (x = the day of the year from 0), the balances of the statements
// that end in the year (StatementPointsOfYear) as points.
CHARTDATA BalanceChart(const std::vector<DayBalance>& days, const std::vector<StatementPoint>& statements, int year,
                       bool hasItems);
