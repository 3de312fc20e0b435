// The register view: selection, scrolling and following changes, and the
// texts of its lines.
#include <gtest/gtest.h>

#include <cstdio>

#include "ledger/register_view.h"
#include "tests/ledger/fixture.h"

namespace {

// Twenty checks, 101 to 120, one a day in January, the even ones cleared;
// WITHOUT left out, EXTRA (a number) added on January 21.
Register Twenty(int without = 0, int extra = 0) {
    std::vector<ItemShape> shapes;
    double balance = 0;
    for (int day = 1; day <= 20 + (extra ? 1 : 0); ++day) {
        const int number = day == 21 ? extra : 100 + day;
        if (number == without) continue;
        char date[9];
        std::snprintf(date, sizeof date, "01/%02d/26", day);
        shapes.push_back({number, date, "Shop", 1.00, false, number % 2 == 0});
        balance -= 1.00;
    }
    return MakeRegister(balance, shapes);
}

int Selected(const RegisterView& view) {
    const RegisterLine* line = SelectedLine(view);
    return line ? line->item.number : -1;
}

TEST(RegisterView, OpensOnTheNewestItemAndMovesWithTheKeys) {
    RegisterView view;
    view.rows = 5;
    SetRegister(view, Twenty(), ViewFollow::kNewest);
    EXPECT_EQ(Selected(view), 120);
    EXPECT_EQ(view.top, 15u);

    struct Step {
        ViewMove move;
        int selected;
        std::size_t top;
    };
    const Step kSteps[] = {
        {ViewMove::kLineDown, 120, 15},                                // already at the end
        {ViewMove::kLineUp, 119, 15},   {ViewMove::kPageUp, 115, 14},  // a page keeps one row of the last
        {ViewMove::kPageUp, 111, 10},   {ViewMove::kHome, 101, 0},     {ViewMove::kLineUp, 101, 0},
        {ViewMove::kPageDown, 105, 0},  {ViewMove::kPageDown, 109, 4}, {ViewMove::kEnd, 120, 15},
    };
    for (const Step& s : kSteps) {
        MoveSelection(view, s.move);
        EXPECT_EQ(Selected(view), s.selected) << static_cast<int>(s.move);
        EXPECT_EQ(view.top, s.top) << static_cast<int>(s.move);
    }
}

TEST(RegisterView, ScrollBarClicksAndResizing) {
    RegisterView view;
    view.rows = 5;
    SetRegister(view, Twenty(), ViewFollow::kNewest);
    ScrollTo(view, 3);
    EXPECT_EQ(view.top, 3u);
    EXPECT_EQ(Selected(view), 120);  // the scroll bar leaves the selection alone
    ScrollTo(view, 99);
    EXPECT_EQ(view.top, 15u);
    ScrollTo(view, 2);
    EXPECT_TRUE(SelectRow(view, 4));
    EXPECT_EQ(Selected(view), 107);
    EXPECT_FALSE(SelectRow(view, 5));  // below the rows
    SetRows(view, 2);                  // a short window: the selection stays in sight
    EXPECT_EQ(view.top, 5u);
    SetRows(view, 40);  // a tall one: everything from the top
    EXPECT_EQ(view.top, 0u);
    EXPECT_FALSE(SelectRow(view, 20));
}

TEST(RegisterView, FollowsEveryKindOfChange) {
    RegisterView view;
    view.rows = 5;
    SetRegister(view, Twenty(), ViewFollow::kNewest);
    ScrollTo(view, 4);
    ASSERT_TRUE(SelectItem(view, 107));

    SetRegister(view, Twenty(), ViewFollow::kKeepItem);  // a correction
    EXPECT_EQ(Selected(view), 107);
    EXPECT_EQ(view.top, 4u);
    SetRegister(view, Twenty(107), ViewFollow::kKeepItem);  // the item deleted: its neighbour
    EXPECT_EQ(Selected(view), 108);
    SetRegister(view, Twenty(0, 6001), ViewFollow::kNewest);  // a deposit added
    EXPECT_EQ(Selected(view), 6001);
    EXPECT_EQ(view.top, 16u);
    SetRegister(view, MakeRegister(0, {}), ViewFollow::kKeepItem);  // a fresh check data set
    EXPECT_EQ(SelectedLine(view), nullptr);
    EXPECT_EQ(view.top, 0u);
    MoveSelection(view, ViewMove::kEnd);  // keys on an empty register do nothing
    EXPECT_EQ(SelectedLine(view), nullptr);
}

TEST(RegisterView, UnclearedFilterKeepsTheSelectionWhereItCan) {
    RegisterView view;
    view.rows = 5;
    SetRegister(view, Twenty(), ViewFollow::kNewest);
    ASSERT_TRUE(SelectItem(view, 105));
    SetUnclearedOnly(view, true);
    EXPECT_EQ(view.shown.size(), 10u);
    EXPECT_EQ(Selected(view), 105);
    SetUnclearedOnly(view, false);
    ASSERT_TRUE(SelectItem(view, 104));  // cleared: not shown under the filter
    SetUnclearedOnly(view, true);
    EXPECT_EQ(Selected(view), 119);
    EXPECT_FALSE(SelectItem(view, 104));
    EXPECT_NE(SummaryText(view).find("Uncleared items only"), std::string::npos);
}

TEST(RegisterView, TextsOfLinesAndSummary) {
    RegisterView view;
    SetRegister(view, MakeRegister(933.00, EveryKindOfItem()), ViewFollow::kNewest);
    EXPECT_EQ(SummaryText(view), "Balance: 933.00   Cleared: 1045.60   Uncleared: -112.60 (3 items)");
    struct Case {
        std::size_t line;
        const char* debit;
        const char* credit;
        const char* cleared;
        const char* balance;
    };
    const Case kCases[] = {
        {0, "1200.00", "", "*", "-950.00"},  // a cleared check
        {1, "", "2000.50", "*", "1050.50"},  // a deposit
        {2, "12.34", "", "", "1038.16"},     // outstanding
        {4, "VOID", "", "", "998.16"},       // voided: no amount, no mark
    };
    for (const Case& c : kCases) {
        const RegisterColumns columns = ColumnsOf(view.reg.lines[c.line]);
        EXPECT_EQ(columns.debit, c.debit) << c.line;
        EXPECT_EQ(columns.credit, c.credit) << c.line;
        EXPECT_EQ(columns.cleared, c.cleared) << c.line;
        EXPECT_EQ(columns.balance, c.balance) << c.line;
    }
    const RegisterColumns withdrawal = ColumnsOf(view.reg.lines[2]);
    EXPECT_EQ(withdrawal.number, "6002");
    EXPECT_EQ(withdrawal.date, "1/9/26");
    EXPECT_EQ(withdrawal.payee, ".Withdrawal-ATM");
    EXPECT_EQ(withdrawal.category, "W");
    EXPECT_EQ(RowText(withdrawal),
              "6002   1/9/26   .Withdrawal-ATM           cash                      W        12.34"
              "                    1038.16");
    EXPECT_EQ(RowText(ColumnHeadings()).substr(0, 22), "Number Date     Payee ");
}

// A narrower window narrows the memo first, then the payee; the amounts and
// the balance always stay whole at the right.
TEST(RegisterRow, ANarrowWindowNarrowsMemoThenPayeeAndKeepsTheAmounts) {
    RegisterColumns c{"0101", "01/02/26", "Gas Company of the Valley", "meter reading of January", "U", "45.00", "",
                      "*",    "955.00"};
    const struct {
        int chars;
        int payee;
        int memo;
    } cases[] = {{200, 25, 25}, {110, 25, 25}, {100, 25, 15}, {85, 25, 0}, {84, 25, 0}, {83, 24, 0}, {60, 12, 0}};
    for (const auto& k : cases) {
        const RowWidths w = RowWidthsFor(k.chars);
        EXPECT_EQ(w.payee, k.payee) << k.chars;
        EXPECT_EQ(w.memo, k.memo) << k.chars;
        const std::string row = RowText(c, w);
        EXPECT_LE(static_cast<int>(row.size()), std::max(k.chars, 72)) << k.chars;
        EXPECT_EQ(row.substr(row.size() - 11), "     955.00") << k.chars;
        EXPECT_NE(row.find("45.00"), std::string::npos) << k.chars;
    }
    EXPECT_EQ(RowText(c, RowWidthsFor(85)),
              "0101   01/02/26 Gas Company of the Valley U        45.00            *        955.00");
}

}  // namespace
