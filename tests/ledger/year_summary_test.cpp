// The yearly summary by category and the sums behind the charts.
#include <gtest/gtest.h>

#include "ledger/year_summary.h"
#include "tests/ledger/fixture.h"

namespace {

// Two years' items: 2025's must count in none of 2026's sums.
Register TwoYears() {
    std::vector<ItemShape> items = EveryKindOfItem();
    items.push_back({105, "12/31/25", "Gas Co", 33.00, false, true, false, 'G'});
    items.push_back({106, "03/10/26", "Gas Co", 20.00, false, false, false, 'G', "", true});
    items.push_back({6005, "03/11/26", ".Deposit-Branch", 7.00, true, false, false, 'G', "refund", true});
    items.push_back({107, "03/12/26", "Nobody", 1.00, false, false, false, '?'});
    return MakeRegister(933.00 - 20.00 + 7.00 - 1.00, items);  // 283.00 carried
}

TEST(SummaryByCategory, MonthsDebitsCreditsAndTaxItemsApart) {
    const std::vector<CategoryYear> rows = SummaryByCategory(TwoYears(), FixtureCategories(), 2026);
    std::string letters;
    for (const CategoryYear& row : rows) letters += row.letter;
    // The default categories in use (A D J R S W), the renamed G and H, and X
    // which an item carries though it has no name; not "?".
    EXPECT_EQ(letters, "ADGHJRSWX");

    auto row = [&](char letter) {
        for (const CategoryYear& r : rows)
            if (r.letter == letter) return r;
        ADD_FAILURE() << letter;
        return CategoryYear{};
    };
    const CategoryYear gas = row('G');
    EXPECT_EQ(gas.debits[0], 4000);  // the voided 99.99 left out
    EXPECT_EQ(gas.debits[2], 2000);
    EXPECT_EQ(gas.credits[2], 700);
    EXPECT_EQ(gas.debitTotal, 6000);
    EXPECT_EQ(gas.creditTotal, 700);
    EXPECT_EQ(gas.taxDebits, 2000);
    EXPECT_EQ(gas.taxCredits, 700);
    EXPECT_EQ(row('H').taxDebits, 120000);
    EXPECT_EQ(row('D').credits[0], 200050);
    EXPECT_EQ(row('J').credits[1], 10);
    EXPECT_EQ(row('X').debits[1], 6026);
    EXPECT_EQ(row('A').debitTotal + row('A').creditTotal, 0);
}

TEST(ChartData, MonthlyDebitsPerCategory) {
    const MonthCategorySums sums = MonthlyCategoryDebits(TwoYears(), 2026);
    EXPECT_EQ(sums[0]['G' - 'A'], 4000);  // voided left out
    EXPECT_EQ(sums[0]['H' - 'A'], 120000);
    EXPECT_EQ(sums[0]['W' - 'A'], 1234);
    EXPECT_EQ(sums[0]['S' - 'A'], 500);
    EXPECT_EQ(sums[0]['D' - 'A'], 0);     // credits are no spending
    EXPECT_EQ(sums[2]['G' - 'A'], 2000);  // the refund does not lower it
    EXPECT_EQ(sums[11]['G' - 'A'], 0);    // December 2025 is another year
    Cents all = 0;
    for (const auto& month : sums)
        for (Cents c : month) all += c;
    EXPECT_EQ(all, 4000 + 120000 + 1234 + 500 + 6026 + 2000);
}

TEST(ChartData, DailyRunningAndClearedBalance) {
    const Register reg = TwoYears();
    const std::vector<DayBalance> days = DailyBalances(reg, 2026);
    ASSERT_EQ(days.size(), 365u);
    EXPECT_EQ(days.front().date, (ItemDate{2026, 1, 1}));
    EXPECT_EQ(days.back().date, (ItemDate{2026, 12, 31}));
    struct Case {
        int index;  // day of the year, 0 = January 1
        Cents balance;
        Cents cleared;
    };
    const Cents start = reg.carried - 3300;  // the register carries 250.00 from before 12/31/25
    ASSERT_EQ(start, 25000);
    const Case kCases[] = {
        {0, 25000, 25000},    // nothing yet in 2026
        {4, 105050, 105050},  // 01/05: rent and the deposit, both cleared
        {8, 103816, 105050},  // 01/09: the ATM withdrawal, outstanding
        {30, 99316, 104550},  // 01/31: the service charge, cleared
        {58, 93300, 104560},  // 02/28: the adjustment
        {70, 91900, 104560},  // 03/12: -20 +7 -1, outstanding
        {364, 91900, 104560},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(days[c.index].balance, c.balance);
        EXPECT_EQ(days[c.index].cleared, c.cleared);
    }
    EXPECT_EQ(days.back().balance, reg.balance);
    EXPECT_EQ(DailyBalances(reg, 2024).size(), 366u);  // a leap year
    EXPECT_EQ(DailyBalances(reg, 2024).back().balance, reg.carried);
}

}  // namespace
