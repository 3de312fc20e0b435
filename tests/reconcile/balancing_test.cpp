/*
 * Runs whole check registers through the balancing calls and compares the exact text that comes
 * out, spacing included. Reconcile makes one run: BeginBalancing, then AccountOpenItem for the
 * open records, then PutBalancingSummary, catching printer text through state.print and screen
 * rows through the summary's callback. Title, kColumns and Header build the expected top of a
 * page, while Pages and ItemLines take a printout apart to count what each page holds.
 * ReadStatementBalance is tested on its own, with texts a user might type.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "items.h"
#include "reconcile/balancing.h"

namespace {

using reconciletest::Item;

// Title spells this date out again, so the two must change together.
const char kDate[] = "06/30/24";

// One whole run as the Bal Bank Stmt window makes it: every open record (in
// the order given) through the accounting step, then the summary. What went
// to the printer and what was drawn on the screen ("row text" a line).
struct Outcome {
    std::string printed;
    std::string drawn;
};

// The caller owns the state, so a test can run twice on the same one or read its sums afterwards.
// The bank's figure goes in at the start and the program's own balance at the summary.
Outcome Reconcile(BalancingState& state, const std::vector<CheckRecord>& records, bool toPrinter, double bank,
                  double balance) {
    Outcome out;
    // Set before BeginBalancing so that text printed from the first call on is caught.
    state.print = [&out](std::string_view text) { out.printed.append(text); };
    BeginBalancing(state, toPrinter, bank, kDate);
    for (const CheckRecord& r : records) {
        if (r.cleared == 0) AccountOpenItem(state, r);
    }
    PutBalancingSummary(state, balance, [&out](int row, std::string_view line) {
        out.drawn += std::to_string(row) + " " + std::string(line) + "\n";
    });
    // The callback holds a reference to the local out, so it must not stay in a state that
    // outlives this call.
    state.print = nullptr;
    return out;
}

// For tests that need just the output: each call starts from a new state.
Outcome Reconcile(const std::vector<CheckRecord>& records, bool toPrinter, double bank, double balance) {
    BalancingState state;
    return Reconcile(state, records, toPrinter, bank, balance);
}

// The page number is right-aligned in five places. The title and the empty line after it end in
// \n\r, the line ending used throughout the printout.
std::string Title(int page) {
    char number[16];
    std::snprintf(number, sizeof number, "%5d", page);
    return std::string("Date: 06/30/24               Check Balancing Report                 Page: ") + number +
           "\n\r\n\r";
}

const std::string kColumns =
    " No    Date   Payee                        Amount CCC Memo\n\r" + std::string(79, '_') + "\n\r";

std::string Header(int page) { return Title(page) + kColumns; }

// A control record, a cleared check, and three open items: a check, a voided
// check and a deposit.
std::vector<CheckRecord> Register() {
    // The control record's 574.50 is neither listed nor added to the sums; the balance to compare
    // with is passed to Reconcile separately. Where an Item names no date or category, the listing
    // shows 06/01/24 and G.
    ControlRecord control = NewControlRecord("01/01/24");
    control.amount = 574.50;
    return {
        control,
        Item({.number = 101, .payee = "Corner Grocery", .amount = 25.50, .memo = "Milk"}),
        Item({.number = 102, .payee = "Book Shop", .amount = 12.00, .cleared = true}),
        Item({.number = 103,
              .payee = "Gas & Light",
              .amount = 40.00,
              .voided = true,
              .memo = "Voided",
              .category = 'U',
              .date = "06/03/24"}),
        Item({.number = 6001,
              .payee = ".Deposit-ATM",
              .amount = 100.00,
              .credit = true,
              .category = 'D',
              .date = "06/05/24"}),
    };
}

TEST(CheckBalancingReport, ListsTheOpenItemsThenTheSummaryOnAPageOfItsOwn) {
    // The voided check is listed but counts in neither sum.
    const std::string expected =
        Header(1) +
        " 101 06/01/24 Corner Grocery                25.50 N-G Milk                          \n\r"
        " 103 06/03/24 Gas & Light                   40.00 N-U Voided                        \n\r"
        "6001 06/05/24 .Deposit-ATM                 100.00 N+D                               \n\r"
        "\f" +
        Header(2) +
        "Bank Balance =====>     500.00\n\r"
        " + Outstanding + =>     100.00\n\r"
        " - Outstanding - =>      25.50\n\r"
        " = Balancing Amt =>     574.50\n\r"
        "Pennant Bal. ===>       574.50\n\r"
        "Discrepancy ======>       0.00\n\r";
    // 500.00 + 100.00 - 25.50 gives 574.50, which equals the balance passed in, so the discrepancy
    // is 0.00. Counting the voided 40.00 would make it 534.50.
    const Outcome out = Reconcile(Register(), true, 500.00, 574.50);
    EXPECT_EQ(out.printed, expected);
    EXPECT_EQ(out.drawn, "");
}

TEST(CheckBalancingReport, WithNoOpenItemTheSummaryStandsOnPageOne) {
    std::vector<CheckRecord> records = Register();
    // With everything cleared, AccountOpenItem is not called at all, yet the summary must still
    // get a page header, and no form feed before it.
    for (CheckRecord& r : records) r.cleared = 1;
    const std::string expected = Header(1) +
                                 "Bank Balance =====>    -120.25\n\r"
                                 " + Outstanding + =>       0.00\n\r"
                                 " - Outstanding - =>       0.00\n\r"
                                 " = Balancing Amt =>    -120.25\n\r"
                                 "Pennant Bal. ===>        80.00\n\r"
                                 "Discrepancy ======>    -200.25\n\r";
    // The discrepancy is the balancing amount less the program's balance: -120.25 - 80.00 =
    // -200.25.
    EXPECT_EQ(Reconcile(records, true, -120.25, 80.00).printed, expected);
}

// Splits a printout at its form feeds.
std::vector<std::string> Pages(const std::string& printed) {
    // Starts with one page, so text without a form feed is a single page, and a form feed at the
    // very end would show up as an extra empty one.
    std::vector<std::string> pages(1);
    for (char c : printed) {
        if (c == '\f') {
            pages.emplace_back();
        } else {
            pages.back() += c;
        }
    }
    return pages;
}

// Counts lines by their " N-G " mark, so it suits uncleared checks of category G, as the paging
// test makes them; a deposit or another category would be missed.
int ItemLines(const std::string& page) {
    int n = 0;
    for (std::size_t at = 0; (at = page.find(" N-G ", at)) != std::string::npos; ++at) ++n;
    return n;
}

TEST(CheckBalancingReport, AFullPageHoldsFortySevenItems) {
    struct Case {
        int items;
        std::vector<int> itemsOnPage;  // the last page holds the summary alone
    };
    // 47 items fill a page exactly, and the summary must follow on the next page without a blank
    // one between. One item more opens a second page for itself, and 95 is 47 + 47 + 1.
    const Case cases[] = {
        {47, {47, 0}},
        {48, {47, 1, 0}},
        {95, {47, 47, 1, 0}},
    };
    for (const Case& c : cases) {
        std::vector<CheckRecord> records;
        for (int n = 1; n <= c.items; ++n)
            records.push_back(Item({.number = 100 + n, .payee = "Payee", .amount = 1.00}));
        const std::string printed = Reconcile(records, true, 0.0, 0.0).printed;
        const std::vector<std::string> pages = Pages(printed);
        // Stops here on a wrong page count, because the loop below indexes itemsOnPage by page.
        ASSERT_EQ(pages.size(), c.itemsOnPage.size()) << c.items << " items";
        for (std::size_t p = 0; p < pages.size(); ++p) {
            const int page = static_cast<int>(p) + 1;
            // Searching backwards from position 0 can match only at the start, so this asks
            // whether the page begins with its header.
            EXPECT_EQ(pages[p].rfind(Header(page), 0), 0u) << c.items << " items, page " << page;
            EXPECT_EQ(ItemLines(pages[p]), c.itemsOnPage[p]) << c.items << " items, page " << page;
            const bool summary = pages[p].find("Bank Balance =====>") != std::string::npos;
            EXPECT_EQ(summary, p + 1 == pages.size()) << c.items << " items, page " << page;
        }
        // The 48th item opens the second page; nothing follows the summary.
        if (c.items == 48) {
            // Numbers start at 101, so the 48th item is 148.
            EXPECT_NE(pages[1].find(" 148 06/01/24 Payee"), std::string::npos);
        }
        EXPECT_EQ(printed.substr(printed.size() - 2), "\n\r");
    }
}

TEST(BalancingSummary, OnTheScreenOnlyTheSixLinesFromTheThirdRow) {
    const std::string expected =
        "3 Bank Balance =====>     500.00\n"
        "4  + Outstanding + =>     100.00\n"
        "5  - Outstanding - =>      25.50\n"
        "6  = Balancing Amt =>     574.50\n"
        "7 Pennant Bal. ===>       600.00\n"
        "8 Discrepancy ======>     -25.50\n";
    // The balancing amount is again 574.50, and 574.50 - 600.00 gives -25.50. Without the printer
    // the open items leave no trace except in the sums.
    const Outcome out = Reconcile(Register(), false, 500.00, 600.00);
    EXPECT_EQ(out.drawn, expected);
    EXPECT_EQ(out.printed, "");
}

TEST(BalancingSummary, EachRunStartsFromZeroSums) {
    BalancingState state;
    Reconcile(state, Register(), false, 500.00, 574.50);
    // If BeginBalancing kept the old sums, this second run would show 200.00 outstanding deposits
    // and 51.00 in debits.
    const Outcome again = Reconcile(state, Register(), false, 500.00, 574.50);
    EXPECT_NE(again.drawn.find(" + Outstanding + =>     100.00"), std::string::npos) << again.drawn;
    EXPECT_DOUBLE_EQ(state.outstandingDebits, 25.50);
    EXPECT_DOUBLE_EQ(state.discrepancy, 0.0);
}

TEST(BalancingSummary, ABalancedStatementShowsNoMinusZero) {
    // 0.10 + 0.20 kept as binary fractions is a hair above 0.30.
    const double balance = 0.10 + 0.20;
    // The difference is a tiny negative number, about -0.00000000000000006, which plain rounding
    // to two decimals would print as -0.00.
    const Outcome out = Reconcile({}, false, 0.30, balance);
    EXPECT_NE(out.drawn.find("8 Discrepancy ======>       0.00\n"), std::string::npos) << out.drawn;
}

TEST(ReadStatementBalance, AsOnAStatementOrRefused) {
    struct Case {
        const char* text;
        bool taken;
        double balance;
    };
    // A minus may stand before or after the dollar sign, and spaces around the number are ignored.
    // Commas are optional but must split off groups of three, at most two decimals may follow the
    // point, and at least one digit is needed.
    const Case cases[] = {
        {"2993.74", true, 2993.74},
        {"2,993.74", true, 2993.74},
        {"$2,993.74", true, 2993.74},
        {"-12.50", true, -12.5},  // an overdrawn statement
        {"-$12.50", true, -12.5},
        {"$-12.50", true, -12.5},
        {"1,234,567.89", true, 1234567.89},
        {"123456789012.34", true, 123456789012.34},  // longer than the old seven characters
        {"  +75 ", true, 75.0},
        {".5", true, 0.5},
        {"0", true, 0.0},
        {"-0.00", true, 0.0},  // no "-0.00" comes of it
        {"", false, 0.0},
        {"   ", false, 0.0},
        {"abc", false, 0.0},
        {"12.345", false, 0.0},   // a third decimal
        {"2,99.74", false, 0.0},  // commas group threes
        {"29,93.74", false, 0.0},
        {",993.74", false, 0.0},
        {"2993,74", false, 0.0},
        {"99.95 USD", false, 0.0},
        {"12.5.3", false, 0.0},
        {"1e5", false, 0.0},
        {"$", false, 0.0},
        {"-", false, 0.0},
        {".", false, 0.0},
        {"--5", false, 0.0},
        {"-+5", false, 0.0},
        {"$$5", false, 0.0},
        {"nan", false, 0.0},
        {"inf", false, 0.0},
    };
    for (const Case& c : cases) {
        // Starts at a value that no case expects, so a refused text must also set the balance to
        // 0.0 rather than leave it alone.
        double balance = -1.0;
        EXPECT_EQ(ReadStatementBalance(c.text, &balance), c.taken) << '"' << c.text << '"';
        EXPECT_EQ(balance, c.balance) << '"' << c.text << '"';
        // -0.0 compares equal to 0.0, so the check above cannot see the sign and it is tested
        // here.
        EXPECT_FALSE(std::signbit(balance) && balance == 0.0) << '"' << c.text << '"';
    }
}

}  // namespace
