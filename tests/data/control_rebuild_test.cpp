// A control record made again from the items of a check data set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/control_rebuild.h"
#include "support/records.h"
#include "support/scratch_folder.h"

namespace {

using testsupport::CheckShape;
using testsupport::MakeCheck;

// The items go in as listed; the rest is what the rebuilt totals must show. Counter n stands for
// item number 6000 + n, so 5 means that 6005 comes next.
struct Case {
    const char* name;
    std::vector<CheckShape> items;
    double balance;
    int nonCheckCounter;
    int nextCheckNumber;
};

// The numbers NUMBERS all taken by one-cent deposits.
std::vector<CheckShape> Deposits(int from, int to) {
    std::vector<CheckShape> items;
    for (int n = from; n <= to; ++n) items.push_back({.number = n, .payee = ".Deposit-ATM", .amount = 0.01, .credit = true});
    return items;
}

std::vector<Case> Cases() {
    // Credits add and other items subtract: 100.00 - 10.10 + 0.20 = 90.10 in the first case, where
    // the highest series number, 6004, gives counter 5. A voided check leaves the balance alone,
    // 30.25 - 20.00 = 10.25, but 105 is still the highest check, so 106 follows. A check numbered
    // 7000 gives counter 1001 and leaves the next check at 100, as it lies in the series.
    std::vector<Case> cases = {
        {"no checks offer 100, the series goes on after its highest number",
         {{.number = 6001, .payee = ".Deposit-ATM", .amount = 100.0, .credit = true},
          {.number = 6004, .payee = ".Withdrawal", .amount = 10.10},
          {.number = 6002, .payee = ".Deposit-ATM", .amount = 0.20, .credit = true}},
         90.10, 5, 100},
        {"voided items count in no balance but keep their check number",
         {{.number = 101, .payee = "Grocer", .amount = 20.0},
          {.number = 105, .payee = "Grocer", .amount = 50.0, .voided = true},
          {.number = 6001, .payee = ".Deposit-ATM", .amount = 30.25, .credit = true}},
         10.25, 2, 106},
        {"a check numbered in the series moves the series on",
         {{.number = 7000, .payee = "Grocer", .amount = 1.0}}, -1.0, 1001, 100},
        {"past 9999 the series starts again at its first free number",
         {{.number = 9999, .payee = ".Deposit-ATM", .amount = 1.0, .credit = true},
          {.number = 6001, .payee = ".Deposit-ATM", .amount = 1.0, .credit = true}},
         2.0, 2, 100},
        {"check 5999 offers 1, never a number of the series", {{.number = 5999, .payee = "Grocer", .amount = 1.0}},
         -1.0, 1, 1},
    };
    // The series has 3,999 numbers, so a cent each gives 39.99. No number is free to offer; the
    // counter falls back to 1 although 6001 is taken.
    Case full{"every number of the series in use leaves the counter at 1", Deposits(6001, 9999), 39.99, 1, 100};
    cases.push_back(full);
    return cases;
}

TEST(ControlRebuild, TotalsComeFromTheItems) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps its items out of the next one's data set.
        testsupport::ScratchFolder folder("pennant-rebuild");
        ASSERT_EQ(CreateISAM(folder.Name().c_str(), &kCheckDescriptor), ISAM_OK);
        IsamFile set{};
        ASSERT_EQ(OpenISAM(&set, folder.Name().c_str()), ISAM_OK);
        for (const CheckShape& shape : c.items) {
            const CheckRecord item = MakeCheck(shape);
            ASSERT_EQ(StoreISAM(&set, &item), ISAM_OK);
        }
        RebuiltTotals totals;
        ASSERT_EQ(TotalsFromItems(&set, &totals), ISAM_OK);
        EXPECT_EQ(totals.items, static_cast<int64_t>(c.items.size()));
        // This comparison allows four units in the last place, so a total that gathers rounding
        // error over 3,999 additions of 0.01 may fail it.
        EXPECT_DOUBLE_EQ(totals.balance, c.balance);
        EXPECT_EQ(totals.nonCheckCounter, c.nonCheckCounter);
        EXPECT_EQ(totals.nextCheckNumber, c.nextCheckNumber);

        // The stored record reads back as the control record with those values.
        ASSERT_EQ(StoreRebuiltControlRecord(&set, totals, "12/24/26"), ISAM_OK);
        ControlRecord control{};
        ASSERT_EQ(ReadISAM(&set, 1, kControlKey, &control), ISAM_OK);
        EXPECT_EQ(FieldText(control.payee), kControlPayee);
        EXPECT_EQ(FieldText(control.date), "12/24/26");
        EXPECT_EQ(static_cast<int>(control.cleared), 1);  // a copy: the field is packed
        EXPECT_DOUBLE_EQ(ControlBalance(control), c.balance);
        EXPECT_EQ(ControlNonCheckCounter(control), c.nonCheckCounter);
        EXPECT_EQ(ControlNextCheckNumber(control), c.nextCheckNumber);
        // A second walk leaves the control record out of the items.
        RebuiltTotals again;
        ASSERT_EQ(TotalsFromItems(&set, &again), ISAM_OK);
        EXPECT_EQ(again.items, totals.items);
        EXPECT_DOUBLE_EQ(again.balance, totals.balance);
        CloseISAM(&set);
    }
}

TEST(ControlRebuild, AnEmptyDataSetHasNoItems) {
    testsupport::ScratchFolder folder("pennant-rebuild");
    ASSERT_EQ(CreateISAM(folder.Name().c_str(), &kCheckDescriptor), ISAM_OK);
    IsamFile set{};
    ASSERT_EQ(OpenISAM(&set, folder.Name().c_str()), ISAM_OK);
    RebuiltTotals totals;
    // A wrong count set beforehand shows that the walk writes 0 itself and does not merely leave
    // the field alone.
    totals.items = 5;
    ASSERT_EQ(TotalsFromItems(&set, &totals), ISAM_OK);
    EXPECT_EQ(totals.items, 0);
    // With nothing to go by, the next check is 100 and the counter 1, the starting values.
    EXPECT_EQ(totals.nextCheckNumber, 100);
    EXPECT_EQ(totals.nonCheckCounter, 1);
    CloseISAM(&set);
}

}  // namespace
