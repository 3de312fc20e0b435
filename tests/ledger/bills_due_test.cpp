// The bills-due rule on a table of dates.
#include <gtest/gtest.h>

#include "ledger/bills_due.h"
#include "tests/ledger/fixture.h"

namespace {

std::string DueNames(const std::vector<PayeeDue>& payees, const Register& reg, ItemDate today) {
    std::string names;
    for (const BillDue& bill : BillsDue(payees, reg, today)) names += (names.empty() ? "" : " ") + bill.name;
    return names;
}

TEST(BillsDue, DueDayWithinTenDaysOverMonthEndsAndShortMonths) {
    const Register none = MakeRegister(0, {});
    const std::vector<PayeeDue> payees = {{"Day1", 1},   {"Day5", 5},   {"Day15", 15}, {"Day28", 28},
                                          {"Day30", 30}, {"Day31", 31}, {"NoDay", 0},  {"Bad", 40}};
    struct Case {
        ItemDate today;
        const char* due;
    };
    const Case kCases[] = {
        {{2026, 1, 5}, "Day5 Day15"},                     // today itself and today + 10
        {{2026, 1, 6}, "Day15"},                          // the 5th has passed
        {{2026, 1, 4}, "Day5"},                           // the 15th is 11 days off
        {{2026, 1, 25}, "Day1 Day28 Day30 Day31"},        // into February
        {{2026, 1, 26}, "Day1 Day5 Day28 Day30 Day31"},   // Feb 5 is today + 10
        {{2026, 2, 20}, "Day1 Day28 Day30 Day31"},        // 30 and 31 fall on Feb 28
        {{2028, 2, 20}, "Day1 Day28 Day30 Day31"},        // and on Feb 29 of a leap year
        {{2026, 3, 1}, "Day1 Day5"},                      // February's last day is behind
        {{2026, 4, 25}, "Day1 Day5 Day28 Day30 Day31"},   // 31 falls on April 30
        {{2026, 12, 28}, "Day1 Day5 Day28 Day30 Day31"},  // into January of the next year
        {{2026, 7, 16}, ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.today.month) + "/" + std::to_string(c.today.day));
        EXPECT_EQ(DueNames(payees, none, c.today), c.due);
    }
}

TEST(BillsDue, ACheckThisMonthPaysTheBill) {
    const Register reg =
        MakeRegister(0, {
                            {101, "12/20/25", "Gas Co", 41.00, false, true},
                            {102, "12/30/25", "Phone", 30.00},
                            {103, "01/02/26", "Phone", 31.00},                     // this month: paid
                            {104, "01/03/26", "Water", 10.00, false, true, true},  // voided: no payment
                            {6001, "01/03/26", "Gas Co", 9.00},                    // not a check
                            {105, "02/01/26", "Rent Co", 900.00},                  // next month is not this month
                            {106, "02/02/26", "Phone", 32.00},  // a later check leaves this month's paid
                        });
    const std::vector<PayeeDue> payees = {{"Gas Co", 10}, {"Phone", 10}, {"Water", 10}, {"Rent Co", 10}};
    const std::vector<BillDue> due = BillsDue(payees, reg, ItemDate{2026, 1, 4});
    ASSERT_EQ(due.size(), 3u);
    EXPECT_EQ(due[0].name, "Gas Co");
    EXPECT_EQ(due[0].lastCheckDate, (ItemDate{2025, 12, 20}));
    EXPECT_EQ(due[0].lastCheckAmount, 4100);
    EXPECT_EQ(due[1].name, "Water");
    EXPECT_EQ(due[1].lastCheckDate, std::nullopt);
    EXPECT_EQ(due[2].name, "Rent Co");
    EXPECT_EQ(due[2].lastCheckAmount, 90000);
}

}  // namespace
