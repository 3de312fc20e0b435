// The matcher's four rules and their edges, each a small register and a few
// statement lines.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "statements/line_ids.h"
#include "statements/matcher.h"

namespace {

// A register item: number, day of January 2026, signed cents; flags in a text.
RegisterItem Item(int number, int day, int64_t cents, const std::string& flags = "") {
    RegisterItem item;
    item.number = number;
    item.hasDate = true;
    // Day 0 is December 31 and day -30 is December 1. The year is still 2026 here; Match sets it
    // to 2025, so a test that calls MatchStatement directly must keep to days above 0.
    item.date = CalendarDate{2026, day <= 0 ? 12 : 1, day <= 0 ? 31 + day : day};
    item.cents = cents < 0 ? -cents : cents;
    item.isCredit = cents > 0;
    item.cleared = flags.find('c') != std::string::npos;
    item.voided = flags.find('v') != std::string::npos;
    // A voided item counts as cleared too, so "v" alone sets both flags.
    if (item.voided) item.cleared = true;
    return item;
}

// The sign of the cents gives the direction, check 0 means no check number, and days of 0 or less
// fall in December 2025, set here in full.
StatementLine Line(int day, int64_t cents, int check = 0, const std::string& text = "", const std::string& type = "") {
    StatementLine line;
    line.date = CalendarDate{2026, day <= 0 ? 12 : 1, day <= 0 ? 31 + day : day};
    if (day <= 0) line.date.year = 2025;
    line.cents = cents;
    line.checkNumber = check;
    line.text = text;
    line.type = type;
    return line;
}

std::vector<std::string> Match(std::vector<StatementLine> lines, std::vector<RegisterItem> items,
                               const std::map<std::string, ImportRule>& rules = {},
                               const std::map<std::string, int>& imported = {}, bool bankTypes = true) {
    for (RegisterItem& i : items)
        if (i.date.month == 12) i.date.year = 2025;
    // Ids must be there before matching, since rule one looks them up among the imported ones.
    // Both vectors came by value, so the caller's copies stay as they were.
    AssignLineIds(&lines);
    MatchInput input{&lines, &items, &imported, &rules, bankTypes};
    std::vector<std::string> out;
    for (const ProposedAction& a : MatchStatement(input)) out.push_back(ActionText(a));
    return out;
}

using Texts = std::vector<std::string>;

TEST(Matcher, RuleOneLinesImportedBefore) {
    // This copy is only there to learn the id of the first line, which the history then links to
    // 6001. The second line is identical but has its own id, and it must not take 6001 although
    // date and amount fit.
    std::vector<StatementLine> lines = {Line(5, -1000, 0, "SHOP")};
    AssignLineIds(&lines);
    EXPECT_EQ(Match({Line(5, -1000, 0, "SHOP"), Line(5, -1000, 0, "SHOP")}, {Item(6001, 5, -1000)}, {},
                    {{lines[0].id, 6001}}),
              (Texts{"already imported", "add .Withdrawal-EFTS W"}));
}

TEST(Matcher, RuleTwoChecksByNumber) {
    // One item for each outcome: open, cleared, voided and open with another amount. Check 105 is
    // absent, so its first line adds it and its second is turned away.
    const std::vector<RegisterItem> items = {Item(101, 1, -5000), Item(102, 1, -700, "c"), Item(103, 1, -900, "v"),
                                             Item(104, 1, -1200), Item(6001, 8, -3000)};
    EXPECT_EQ(Match({Line(10, -5000, 101), Line(10, -700, 102), Line(10, -900, 103), Line(10, -1250, 104),
                     Line(10, -4000, 105, "CHECK 105"), Line(10, -4000, 105), Line(10, -3000, 6001)},
                    items),
              (Texts{"clear 0101", "linked to 0102, cleared before", "check 0103 is voided: no action",
                     "check 0104 is 12.00 in the register: no action", "add check 0105 .Misc W",
                     "check named on an earlier line: no action", "clear 6001"}));
    // A check number of 6000 or more, or on a credit, is matched by amount and date.
    EXPECT_EQ(Match({Line(2, 5000, 101)}, items), (Texts{"add .Deposit-Automatic D"}));
}

// The limits are tested in pairs, one day inside and one outside: for a line on the 10th, items of
// the 5th and 13th clear, those of the 4th and 14th do not. Each line has its own amount, so none
// can take another's item. In the tie 6004 comes first in the list and 6003 still wins, so list
// order does not decide.
TEST(Matcher, RuleThreeNearestOpenItemWithinTheWindows) {
    // Non-check items: 5 days before to 3 days after the line's date.
    EXPECT_EQ(Match({Line(10, -100), Line(10, -200), Line(10, -300), Line(10, -400)},
                    {Item(6001, 5, -100), Item(6002, 13, -200), Item(6003, 4, -300), Item(6004, 14, -400)}),
              (Texts{"clear 6001", "clear 6002", "add .Withdrawal-EFTS W", "add .Withdrawal-EFTS W"}));
    // Checks: up to 60 days before (December 1 to January 30, 31), none after.
    EXPECT_EQ(Match({Line(30, -100), Line(31, -200), Line(10, -300)},
                    {Item(101, -30, -100), Item(102, -30, -200), Item(103, 11, -300)}),
              (Texts{"clear 0101", "add .Withdrawal-EFTS W", "add .Withdrawal-EFTS W"}));
    // The nearest of two, a tie to the lowest number, the direction must agree,
    // cleared and voided items are not open.
    EXPECT_EQ(Match({Line(10, -100), Line(10, -200), Line(10, 300), Line(10, -400)},
                    {Item(6001, 7, -100), Item(6002, 9, -100), Item(6004, 11, -200), Item(6003, 9, -200),
                     Item(6005, 10, -300), Item(6006, 10, -400, "c"), Item(6007, 10, -400, "v")}),
              (Texts{"clear 6002", "clear 6003", "add .Deposit-Automatic D", "add .Withdrawal-EFTS W"}));
}

// An item is used up once a line has taken it, so the third line finds none left and is added.
TEST(Matcher, TwoIdenticalLinesTakeTwoItems) {
    EXPECT_EQ(Match({Line(10, -100, 0, "X"), Line(10, -100, 0, "X"), Line(10, -100, 0, "X")},
                    {Item(6001, 10, -100), Item(6002, 10, -100)}),
              (Texts{"clear 6001", "clear 6002", "add .Withdrawal-EFTS W"}));
}

TEST(Matcher, RuleFourKindsByBankType) {
    // With an empty register every line is added, so only the type and the sign decide the kind:
    // ATM gives a deposit here and a withdrawal among the debits below.
    const std::vector<std::string> types = {"DIRECTDEP", "INT", "DIV", "CREDIT", "OTHER", "ATM", "XFER", "DEP", "CASH"};
    std::vector<StatementLine> credits;
    credits.reserve(types.size());
    for (const std::string& t : types) credits.push_back(Line(1, 100, 0, "", t));
    EXPECT_EQ(Match(credits, {}),
              (Texts{"add .Deposit-Automatic D", "add .Deposit-Automatic D", "add .Deposit-Automatic D",
                     "add .Deposit-Automatic D", "add .Deposit-Automatic D", "add .Deposit-ATM D",
                     "add .Deposit-Transfer D", "add .Deposit-Counter D", "add .Deposit-Counter D"}));
    EXPECT_EQ(Match({Line(1, -1, 0, "", "FEE"), Line(1, -2, 0, "", "SRVCHG"), Line(1, -3, 0, "", "ATM"),
                     Line(1, -4, 0, "", "CASH"), Line(1, -5, 0, "", "XFER"), Line(1, -6, 0, "", "POS")},
                    {}),
              (Texts{"add .Service Charge S", "add .Service Charge S", "add .Withdrawal-ATM W", "add .Withdrawal-ATM W",
                     "add .Withdrawal-Transfer W", "add .Withdrawal-EFTS W"}));
    // QIF and CSV lines have no bank type.
    EXPECT_EQ(Match({Line(1, -3, 0, "", "ATM"), Line(1, 3, 0, "", "DEP")}, {}, {}, {}, false),
              (Texts{"add .Withdrawal-EFTS W", "add .Deposit-Automatic D"}));
}

TEST(Matcher, RulesFillAddedItemsByNormalisedText) {
    // Letters become capitals, "#1234" and "01/02" drop out, and the other marks vanish without
    // splitting a word, so "Shell*Oil" becomes one word. What is left is joined by single spaces.
    EXPECT_EQ(NormalisedText("  pos #1234  Shell*Oil 01/02 -- x.y:z "), "POS SHELLOIL XYZ");
    // Payee, memo and category, in that order. The second rule sets only a category, to show that
    // empty fields keep the matcher's values.
    const std::map<std::string, ImportRule> rules = {{"SHELL OIL", {"Shell", "Fuel", 'G'}}, {"CHECK", {"", "", 'H'}}};
    std::vector<StatementLine> lines = {Line(1, -4000, 0, "SHELL OIL 1234"), Line(2, -500, 0, "Shell  Oil #99"),
                                        Line(3, -700, 0, "CHECK"), Line(4, -800, 120, "CHECK")};
    std::vector<RegisterItem> items = {Item(6001, 2, -500)};
    AssignLineIds(&lines);
    const std::map<std::string, int> none;
    // Called directly because the texts from Match do not show the memo.
    const std::vector<ProposedAction> actions = MatchStatement({&lines, &items, &none, &rules, true});
    // Stops the test here if the count is wrong, as the checks below index all four actions.
    ASSERT_EQ(actions.size(), 4u);
    EXPECT_EQ(actions[0].payee + "|" + actions[0].memo + "|" + actions[0].category, "Shell|Fuel|G");
    EXPECT_EQ(ActionText(actions[1]), "clear 6001");  // a matched item keeps its own payee
    EXPECT_EQ(actions[2].payee + "|" + actions[2].memo + "|" + actions[2].category, ".Withdrawal-EFTS|CHECK|H");
    // The same rule as for the line before, but check number 120 makes the payee .Misc.
    EXPECT_EQ(actions[3].payee + "|" + actions[3].category, ".Misc|H");
}

TEST(Matcher, MemoIsTheBankTextCutToTheWindowsWidth) {
    std::vector<StatementLine> lines = {Line(1, -1, 0, "A VERY LONG BANK DESCRIPTION OF THIRTY-SIX")};
    std::vector<RegisterItem> items;
    AssignLineIds(&lines);
    const std::map<std::string, int> none;
    const std::map<std::string, ImportRule> rules;
    // The memo keeps the first 25 characters, even in the middle of a word.
    EXPECT_EQ(MatchStatement({&lines, &items, &none, &rules, true})[0].memo, "A VERY LONG BANK DESCRIPT");
}

TEST(LineIds, SameFileSameIdsAndIdenticalLinesCounted) {
    std::vector<StatementLine> a = {Line(1, -100, 0, "X"), Line(1, -100, 0, "X"), Line(1, -100, 0, "Y")};
    a.push_back(Line(2, 5, 0, "Z"));
    a.back().id = "FIT1";
    a.push_back(a.back());
    // Copied before any id is assigned, so the two vectors get theirs independently and equal ids
    // show that they depend on the lines alone.
    std::vector<StatementLine> b = a;
    AssignLineIds(&a);
    AssignLineIds(&b);
    EXPECT_EQ(a[0].id, b[0].id);
    EXPECT_NE(a[0].id, a[1].id);
    // The ids of identical lines differ only in their last character, which tells the copies
    // apart; another text already changes the first 17 characters.
    EXPECT_EQ(a[0].id.substr(0, a[0].id.size() - 1), a[1].id.substr(0, a[1].id.size() - 1));
    EXPECT_NE(a[0].id.substr(0, 17), a[2].id.substr(0, 17));
    EXPECT_EQ(a[3].id, "FIT1");
    // An id that is already set is kept, and a repeat of it gets its count as a suffix so that
    // both stay distinct.
    EXPECT_EQ(a[4].id, "FIT1#2");
}

}  // namespace
