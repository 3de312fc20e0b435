// The register: date order, the carried and running balances, the summary
// sums, the uncleared filter and Find.
#include <gtest/gtest.h>

#include "ledger/check_register.h"
#include "tests/ledger/fixture.h"

namespace {

TEST(Register, LinesRunningBalanceAndTotalsOnEveryKindOfItem) {
    const Register reg = MakeRegister(933.00, EveryKindOfItem());
    EXPECT_EQ(reg.carried, 25000);
    EXPECT_EQ(reg.balance, 93300);

    struct Expected {
        int number;
        Cents balance;
    };
    // Date order, ties by number; "1/9/26" reads as 01/09/26; the voided
    // check moves nothing.
    const Expected kLines[] = {
        {101, 25000 - 120000}, {6001, -95000 + 200050}, {6002, 105050 - 1234}, {102, 103816 - 4000},
        {103, 99816},          {6003, 99816 - 500},     {104, 99316 - 6026},   {6004, 93290 + 10},
    };
    ASSERT_EQ(reg.lines.size(), std::size(kLines));
    for (std::size_t i = 0; i < reg.lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(reg.lines[i].item.number, kLines[i].number);
        EXPECT_EQ(reg.lines[i].balance, kLines[i].balance);
    }
    EXPECT_EQ(reg.lines.back().balance, reg.balance);

    const RegisterTotals totals = TotalsOf(reg);
    EXPECT_EQ(totals.balance, 93300);
    // Cleared: the carried 250.00, rent, deposit, service charge, adjustment.
    EXPECT_EQ(totals.cleared, 25000 - 120000 + 200050 - 500 + 10);
    EXPECT_EQ(totals.uncleared, -4000 - 1234 - 6026);
    EXPECT_EQ(totals.unclearedCount, 3);  // the voided check is not outstanding
}

TEST(Register, TwoDigitYearsOrderAcrossTheCentury) {
    const Register reg = MakeRegister(0, {
                                             {1, "01/03/01", "A", 1.00},
                                             {2, "12/30/99", "B", 1.00},
                                             {3, "06/01/69", "C", 1.00},
                                             {4, "06/01/70", "D", 1.00},
                                             {5, "ab/cd/ef", "damaged", 1.00},
                                         });
    std::vector<int> order;
    for (const RegisterLine& line : reg.lines) order.push_back(line.item.number);
    // An unreadable date comes first; 70 is 1970, 99 is 1999, 01 2001, 69 2069.
    EXPECT_EQ(order, (std::vector<int>{5, 4, 2, 1, 3}));
    EXPECT_EQ(reg.lines[0].item.date, std::nullopt);
}

TEST(Register, CentsAreExactOverManyItems) {
    // 0.10 added 9,999 times as doubles drifts; in cents it is exact.
    std::vector<ItemShape> shapes;
    for (int n = 1; n <= 9999; ++n) shapes.push_back({n, "03/01/26", "Penny", 0.10, true});
    double stored = 0;
    for (int n = 1; n <= 9999; ++n) stored += 0.10;
    const Register reg = MakeRegister(stored, shapes);
    EXPECT_EQ(reg.balance, 99990);
    EXPECT_EQ(reg.carried, 0);
}

TEST(Register, EmptyAndControlOnly) {
    const Register reg = MakeRegister(12.34, {});
    EXPECT_TRUE(reg.lines.empty());
    EXPECT_EQ(reg.carried, 1234);
    EXPECT_EQ(TotalsOf(reg).balance, 1234);
    EXPECT_EQ(TotalsOf(reg).cleared, 1234);
}

TEST(Register, UnclearedFilterShowsOutstandingItemsOnly) {
    const Register reg = MakeRegister(933.00, EveryKindOfItem());
    std::vector<int> shown;
    for (std::size_t i : ShownLines(reg, true)) shown.push_back(reg.lines[i].item.number);
    EXPECT_EQ(shown, (std::vector<int>{6002, 102, 104}));
    EXPECT_EQ(ShownLines(reg, false).size(), reg.lines.size());
}

TEST(Register, YearOfCarriesTheBalanceFromTheYearBefore) {
    const Register reg = MakeRegister(100.00, {
                                                  {1, "12/30/25", "Old", 30.00, true},
                                                  {2, "01/02/26", "New", 10.00},
                                                  {3, "02/02/27", "Later", 5.00},
                                              });
    const Register year = YearOf(reg, 2026);
    ASSERT_EQ(year.lines.size(), 1u);
    EXPECT_EQ(year.carried, 11500);  // 85.00 carried + 30.00 of 2025
    EXPECT_EQ(year.balance, 10500);
    EXPECT_TRUE(YearOf(reg, 2030).lines.empty());
    EXPECT_EQ(YearOf(reg, 2030).carried, 10000);
}

// ---- Find ----------------------------------------------------------------------

std::optional<int> FoundNumber(const Register& reg, const std::vector<std::size_t>& shown, const char* text,
                               std::optional<std::size_t> from, bool wrap = true) {
    const std::optional<FindResult> found = FindNext(reg, shown, MakeFindQuery(text), from, wrap);
    if (!found) return std::nullopt;
    return reg.lines[shown[found->position]].item.number;
}

TEST(Find, MatchesTextNumberAndAmount) {
    const Register reg = MakeRegister(933.00, EveryKindOfItem());
    const std::vector<std::size_t> all = ShownLines(reg, false);
    struct Case {
        const char* text;
        std::optional<int> found;
    };
    const Case kCases[] = {
        {"gas co", 102},         // payee, any case, from the top
        {"JANUARY", 101},        // memo
        {"caf\xc9", 104},        // Latin-1 capitals fold too
        {"ATM", 6001},           // substring of a pseudo-payee
        {"103", 103},            // number, exact
        {"0103", 103},           // with its leading zero
        {"10", std::nullopt},    // no number 10, no amount 10.00, no such text
        {"60.26", 104},          // amount, exact
        {"$2000.5", 6001},       // amount with a sign and one decimal
        {"60.2", std::nullopt},  // no substring match on amounts
        {"5", 6003},             // number 5 none, amount 5.00
        {"", std::nullopt},      // nothing typed finds nothing
        {"  ", std::nullopt},
        {"rent, \"jan", 101},
    };
    for (const Case& c : kCases) EXPECT_EQ(FoundNumber(reg, all, c.text, std::nullopt), c.found) << c.text;
}

TEST(Find, NextMatchFromTheSelectionWrapsOrStops) {
    const Register reg = MakeRegister(933.00, EveryKindOfItem());
    const std::vector<std::size_t> all = ShownLines(reg, false);  // 101 6001 6002 102 103 6003 104 6004
    EXPECT_EQ(FoundNumber(reg, all, "gas", 3), 103);              // after 102
    EXPECT_EQ(FoundNumber(reg, all, "gas", 4), 102);              // after 103: from the top again
    EXPECT_EQ(FoundNumber(reg, all, "gas", 4, false), std::nullopt);
    EXPECT_EQ(FoundNumber(reg, all, "landlord", 0), 101);  // the only match is found again
    EXPECT_EQ(FoundNumber(reg, all, "adjust", 7), 6004);   // from the last line

    const std::optional<FindResult> wrapped = FindNext(reg, all, MakeFindQuery("gas"), 4, true);
    ASSERT_TRUE(wrapped);
    EXPECT_TRUE(wrapped->wrapped);
    EXPECT_FALSE(FindNext(reg, all, MakeFindQuery("gas"), 2, true)->wrapped);
}

TEST(Find, SearchesOnlyTheShownLines) {
    const Register reg = MakeRegister(933.00, EveryKindOfItem());
    const std::vector<std::size_t> uncleared = ShownLines(reg, true);  // 6002 102 104
    EXPECT_EQ(FoundNumber(reg, uncleared, "landlord", std::nullopt), std::nullopt);
    const std::optional<FindResult> found = FindNext(reg, uncleared, MakeFindQuery("lunch"), std::nullopt, true);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->position, 2u);
    EXPECT_EQ(FoundNumber(reg, {}, "gas", std::nullopt), std::nullopt);
}

}  // namespace

// A stored date reads the same whichever way it is read: the quick path for
// "mm/dd/yy" and the scan for every other shape the date check lets through.
TEST(ItemDates, EveryStoredShapeReadsAsTheDateCheckTakesIt) {
    const struct {
        const char* text;
        int year, month, day;  // 0: no date
    } cases[] = {
        {"01/05/26", 2026, 1, 5},  {"12/31/99", 1999, 12, 31},
        {"02/30/26", 2026, 2, 30}, {"1/5/26", 2026, 1, 5},
        {" 1/ 5/26", 2026, 1, 5},  {"13/01/26", 0, 0, 0},
        {"00/10/26", 0, 0, 0},     {"01/32/26", 0, 0, 0},
        {"01-05-26", 0, 0, 0},     {"", 0, 0, 0},
        {"ab/cd/ef", 0, 0, 0},
    };
    for (const auto& c : cases) {
        const std::optional<ItemDate> date = ParseItemDate(c.text);
        if (c.year == 0) {
            EXPECT_FALSE(date.has_value()) << c.text;
            continue;
        }
        ASSERT_TRUE(date.has_value()) << c.text;
        EXPECT_EQ(date->year, c.year) << c.text;
        EXPECT_EQ(date->month, c.month) << c.text;
        EXPECT_EQ(date->day, c.day) << c.text;
    }
}
