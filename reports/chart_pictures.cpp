/*
 * Turns a year's sums and balances into plain chart data. SpendingChart stacks one series a
 * category over twelve month bars, while BalanceChart places its values on a scale of days that
 * starts at 0 on January 1. Amounts stay in whole cents until they enter a chart, where Dollars
 * makes them doubles. SpendingPartItems goes the other way, from one part of a bar back to the
 * records behind it.
 */
#include "reports/chart_pictures.h"

#include <array>
#include <cstdio>
#include <string>

#include "ledger/ledger_item.h"

namespace {

const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

double Dollars(Cents cents) { return static_cast<double>(cents) / 100.0; }

std::string Amount(Cents cents) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", Dollars(cents));
    return text;
}

// Days from January 1 of YEAR to DATE.
int DayOfYear(ItemDate date) {
    // Adds up the full months before the date, then the days within its month. March 1 gives 31 +
    // 28 + 1 - 1 = 59, and 60 in a leap year.
    int day = 0;
    for (int m = 1; m < date.month; ++m) day += DaysInMonth(date.year, m);
    return day + WithinItsMonth(date).day - 1;
}

CHARTDATA Empty(const std::string& title) {
    CHARTDATA chart;
    chart.title = title;
    chart.emptyText = kNoItemsText;
    return chart;
}

}  // namespace

uint32_t CategoryColour(char letter) {
    // Neighbouring letters get colours of different hue and lightness.
    static const std::array<uint32_t, 26> kColours = {
        0x1f77b4, 0xff7f0e, 0x2ca02c, 0xd62728, 0x9467bd, 0x8c564b, 0xe377c2, 0x7f7f7f, 0xbcbd22,
        0x17becf, 0xaec7e8, 0xffbb78, 0x98df8a, 0xff9896, 0xc5b0d5, 0xc49c94, 0xf7b6d2, 0x393b79,
        0xdbdb8d, 0x9edae5, 0x637939, 0x8c6d31, 0x843c39, 0x7b4173, 0x3182bd, 0xe6550d,
    };
    // Keeps the index within 0 to 25; a blank or a lower-case letter is drawn black.
    if (letter < 'A' || letter > 'Z') return 0x000000;
    return kColours[static_cast<size_t>(letter - 'A')];
}

SpendingPicture SpendingChart(const MonthCategorySums& sums, const CategoryNames& names, int year, bool hasItems) {
    const std::string title = "Spending by Category " + std::to_string(year);
    SpendingPicture picture;
    if (!hasItems) {
        picture.chart = Empty(title);
        return picture;
    }
    CHARTDATA& chart = picture.chart;
    chart.kind = CHART_STACKED_BARS;
    chart.title = title;
    chart.categories.assign(std::begin(kMonths), std::end(kMonths));
    // Summed in cents beside the series, so the labels do not add up rounded doubles.
    std::array<Cents, 12> totals{};
    for (int c = 0; c < 26; ++c) {
        Cents sum = 0;
        for (int m = 0; m < 12; ++m) sum += sums[m][c];
        // A category without a sum gets no series, so series numbers are not letter numbers: with
        // only A and C in use, C is series 1 and only letters[1] tells that it is C.
        if (sum == 0) continue;
        const char letter = static_cast<char>('A' + c);
        CHARTSERIES series;
        const std::string& name = CategoryName(names, letter);
        // A category without a name is shown by its letter alone.
        series.name = name.empty() ? std::string(1, letter) : std::string(1, letter) + " " + name;
        series.rgb = CategoryColour(letter);
        for (int m = 0; m < 12; ++m) {
            series.values.push_back(Dollars(sums[m][c]));
            totals[m] += sums[m][c];
        }
        chart.series.push_back(series);
        picture.letters.push_back(letter);
    }
    // A month without debits still gets an empty label, which keeps label and bar at the same
    // index.
    for (Cents total : totals) chart.barLabels.push_back(total == 0 ? std::string() : Amount(total));
    return picture;
}

std::vector<CheckRecord> SpendingPartItems(const std::vector<CheckRecord>& records, int year, int month, char letter) {
    std::vector<CheckRecord> part;
    for (const CheckRecord& record : records) {
        const LedgerItem item = ItemFromRecord(record);
        // The test for a missing date must come before the next line, which reads through it.
        if (item.voided || item.isCredit || item.category != letter || !item.date) continue;
        if (item.date->year == year && item.date->month == month) part.push_back(record);
    }
    return part;
}

CHARTDATA BalanceChart(const std::vector<DayBalance>& days, const std::vector<StatementPoint>& statements, int year,
                       bool hasItems) {
    const std::string title = "Balance over Time " + std::to_string(year);
    // An empty year returns before the statements are looked at, so they are not drawn either.
    if (!hasItems) return Empty(title);
    CHARTDATA chart;
    chart.kind = CHART_LINES;
    chart.title = title;
    for (int m = 1; m <= 12; ++m) {
        chart.categories.emplace_back(kMonths[m - 1]);
        // Each month's tick stands at its first day: 0 for January, 31 for February.
        chart.ticks.push_back(DayOfYear(ItemDate{year, m, 1}));
    }
    CHARTSERIES running{"Balance", 0x1f77b4, {}, {}, false};
    CHARTSERIES cleared{"Cleared balance", 0x2ca02c, {}, {}, false};
    for (const DayBalance& day : days) {
        const double x = DayOfYear(day.date);
        running.xs.push_back(x);
        running.values.push_back(Dollars(day.balance));
        cleared.xs.push_back(x);
        cleared.values.push_back(Dollars(day.cleared));
    }
    chart.series.push_back(running);
    chart.series.push_back(cleared);
    CHARTSERIES points{"Statement balance", 0xd62728, {}, {}, true};
    for (const StatementPoint& s : statements) {
        points.xs.push_back(DayOfYear(s.date));
        points.values.push_back(Dollars(s.balance));
    }
    // Without statements the series is left out altogether instead of being added empty.
    if (!points.values.empty()) chart.series.push_back(points);
    return chart;
}
