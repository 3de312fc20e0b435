/*
 * Turns a variant number into a driver script and, in step with it, a model of what the register
 * holds after each accepted action. Build makes the starting register and its data sets, then
 * plays 22 sessions. A session appends script lines, applies the same change to the running
 * register r_ and calls Ack, which adds the acceptance text and keeps a copy of r_. Numbers the
 * script expects are read from r_ before it changes, and r_ has to change before Ack. One
 * generator feeds all random choices in sequence, so an extra draw shifts the later ones.
 */
#include "tests/kill/workload.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace killtest {

// The script compares this text, so widths and spaces count: the starting register gives "Balance:
// 422.50 Next suggested check:  104 (6002)". Anything past 80 characters is cut.
std::string Register::StatusLine() const {
    char line[81];
    std::snprintf(line, sizeof line, "Balance: %9.2f Next suggested check: %4d (%4d)", balance, nextCheck,
                  6000 + counter);
    return line;
}

namespace {

const char* const kPayees[] = {"Gas Co", "Water Works", "Book Club", "Corner Grocery", "Phone Co"};
const char kToday[] = "12/15/26";

bool IsPseudoPayee(const std::string& payee) { return !payee.empty() && payee[0] == '.'; }

double Effect(const Item& item) { return item.credit ? item.amount : -item.amount; }

// After every stored deposit, withdrawal or check the program moves the
// non-check counter on by one, then on to the first number from there (6001
// to 9999, round again) that no item carries.
void MoveCounter(Register& r) {
    const int span = 3999;
    int start = r.counter + 1;
    if (start < 1 || start > span) start = 1;
    for (int step = 0; step < span; ++step) {
        // With start at 3998, the steps try 3998, 3999, then 1, which is item 6001. The counter
        // held on entry is tried last, and stays if all 3999 numbers are taken.
        const int counter = (start - 1 + step) % span + 1;
        if (!r.items.contains(6000 + counter)) {
            r.counter = counter;
            return;
        }
    }
}

std::string Quote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Build appends to lines_ and actions_ without emptying them, so a Builder serves for one Build.
class Builder {
public:
    explicit Builder(unsigned variant) : random_(variant) {}

    Workload Build() {
        Workload w;
        MakeStart(&w);
        r_ = w.start;
        Step("copy statement.qif");
        Step(std::string("today ") + kToday);
        Step("start");
        StatusCheck();
        // Sessions as a user might have them; the utilities at fixed places,
        // the new year late, so that most kills come before it.
        const int sessions = 22;
        // The rebuild at 13 comes before the new year at 18: run afterwards, it would total just
        // the items left and drop the payments of the erased ones.
        for (int s = 0; s < sessions; ++s) {
            if (s == 0)
                Deposits(3);
            else if (s == 1)
                Withdrawals(4);
            else if (s == 8)
                Reorganize(false);
            else if (s == 10)
                Import();
            else if (s == 13)
                Rebuild();
            else if (s == 18)
                Reorganize(true);
            else
                RandomSession();
        }
        w.statementQif = statement_;
        w.actions = actions_;
        w.lines = static_cast<int>(lines_.size());
        for (const std::string& line : lines_) w.script += line + "\n";
        return w;
    }

private:
    // The register and the data set texts state the same facts and have to change together: 500.00
    // - 25.00 - 12.50 - 40.00 gives the balance of 422.50, which the control row repeats along
    // with next check 104. The cleared items 102 and 6001 have a 1 after their W or D.
    void MakeStart(Workload* w) {
        Register& r = w->start;
        r.items[101] = {"Gas Co", 25.00, false, false, false};
        r.items[102] = {"Book Club", 12.50, false, false, true};
        r.items[103] = {"Water Works", 40.00, false, false, false};
        r.items[6001] = {".Deposit-ATM", 500.00, true, false, true};
        r.balance = 422.50;
        r.counter = 2;
        r.nextCheck = 104;
        for (const char* p : kPayees) r.paidToDate[p] = 0;
        r.paidToDate["Gas Co"] = 25.00;
        r.paidToDate["Book Club"] = 12.50;
        r.paidToDate["Water Works"] = 40.00;
        w->accountsTsv = "0\tChecking Account\t\t\t\tChecks\tCatgy\tPayees\n";
        w->checksTsv =
            "0000\t..Control Record\t-2\t12/01/26\t0\t422.5\t\tD\t1\t104\t0\n"
            "0101\tGas Co\t101\t12/01/26\t0\t25\tHeat\tW\t0\t0\t0\n"
            "0102\tBook Club\t102\t12/02/26\t0\t12.5\t\tW\t1\t0\t0\n"
            "0103\tWater Works\t103\t12/03/26\t0\t40\t\tW\t0\t0\t0\n"
            "6001\t.Deposit-ATM\t6001\t12/01/26\t0\t500\t\tD\t1\t1\t0\n";
        for (const char* p : kPayees) {
            char line[128];
            std::snprintf(line, sizeof line, "%s\t\t\t\t\t\t\t%.2f\t0\t1\n", p, r.paidToDate[p]);
            w->payeesTsv += line;
        }
        for (char letter = 'A'; letter <= 'Z'; ++letter)
            w->categoriesTsv += std::string(1, letter) + "\tCategory " + letter + "\n";
    }

    void Step(const std::string& line) { lines_.push_back(line); }
    // The acceptance text of an action, once the model has done it.
    void Ack(const std::string& line, const char* kind) {
        lines_.push_back(line);
        // Read after the push, the size is the 1-based number of the line just added. The copy of
        // r_ is taken now, so a change made to the model after Ack would be missing from this
        // action.
        actions_.push_back({kind, static_cast<int>(lines_.size()), r_});
    }
    void StatusCheck() {
        Step("window main");
        Step("expect-text " + Quote(r_.StatusLine()));
    }
    // n must be above zero, so callers rule out empty lists first. The C++ standard fixes the
    // mt19937 sequence, and a plain remainder keeps the result the same on different libraries,
    // which uniform_int_distribution does not promise.
    int Pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
    // An amount as typed, and as the program reads it.
    std::string Amount(int lowest, int highest, double* value) {
        // Gives lowest plus one cent up to highest itself: for 5 and 400, 501 to 40000 cents, or
        // 5.01 to 400.00.
        const int cents = lowest * 100 + Pick((highest - lowest) * 100) + 1;
        char text[16];
        std::snprintf(text, sizeof text, "%d.%02d", cents / 100, cents % 100);
        *value = std::strtod(text, nullptr);
        return text;
    }
    // Numbers come out ascending, as r_.items is a std::map; Clearing and Import take the first
    // ones. keep is a plain function pointer, so the lambdas passed cannot capture.
    std::vector<int> Numbers(bool (*keep)(const Item&)) const {
        std::vector<int> numbers;
        for (const auto& [number, item] : r_.items)
            if (keep(item)) numbers.push_back(number);
        return numbers;
    }
    void OpenWindow(const char* menu, const std::string& title) {
        Step("window main");
        Step(std::string("menu ") + menu);
        Step("window " + Quote(title));
    }
    void CloseWindow(const std::string& title) {
        Step("click 4");
        Step("expect-no-window " + Quote(title));
        StatusCheck();
    }

    void RandomSession() {
        switch (Pick(6)) {
            case 0: Deposits(1 + Pick(3)); break;
            case 1:
            case 2: Withdrawals(1 + Pick(4)); break;
            case 3: Corrections(1 + Pick(2)); break;
            case 4: VoidsAndDeletes(1 + Pick(2)); break;
            default: Clearing(1 + Pick(3)); break;
        }
    }

    void Deposits(int count) {
        OpenWindow("230", "Deposits");
        for (int i = 0; i < count; ++i) {
            const int number = 6000 + r_.counter;
            Step("expect 800 " + std::to_string(number));
            double amount = 0;
            Step("type 820 " + Amount(5, 400, &amount));
            Step("click 1");
            r_.items[number] = {".Deposit-ATM", amount, true, false, false};
            r_.balance += amount;
            MoveCounter(r_);
            Ack("expect 999 \"Deposit Accepted\"", "deposit");
        }
        CloseWindow("Deposits");
    }

    void Withdrawals(int count) {
        OpenWindow("235", "Withdrawals");
        for (int i = 0; i < count; ++i) {
            // Of the 20 values, 0 to 6 give an ATM withdrawal, 7 to 10 a check to MISC and 11 to
            // 19 a check to a payee on file.
            const int kind = Pick(20);
            double amount = 0;
            if (kind < 7) {  // an ATM withdrawal
                const int number = 6000 + r_.counter;
                Step("click 365");
                Step("expect 800 " + std::to_string(number));
                Step("type 820 " + Amount(5, 120, &amount));
                Step("click 1");
                r_.items[number] = {".Withdrawal-ATM", amount, false, false, false};
                r_.balance -= amount;
                MoveCounter(r_);
                Ack("expect 999 \"Withdrawal Accepted\"", "withdrawal");
                continue;
            }
            // A check, to a payee on file or to MISC.
            const bool misc = kind < 11;
            const std::string payee = misc ? ".Misc" : kPayees[Pick(5)];
            const int number = r_.nextCheck;
            Step("click 350");
            Step("expect 800 " + std::to_string(number));
            Step("type 810 " + Quote(misc ? "MISC" : payee));
            Step("type 820 " + Amount(5, 150, &amount));
            Step("type 825 W");
            Step("click 1");
            r_.items[number] = {payee, amount, false, false, false};
            r_.balance -= amount;
            r_.nextCheck = number + 1;
            if (!misc) r_.paidToDate[payee] += amount;
            // A check moves the non-check counter as well, without using its number: at counter 5
            // a check leaves 6005 unused and the next deposit expects 6006, if that is free.
            MoveCounter(r_);
            Ack(misc ? "expect 999 \"Check Accepted\"" : "expect 999 \"Check accepted\"",
                misc ? "misc check" : "check");
        }
        CloseWindow("Withdrawals");
    }

    void Corrections(int count) {
        // One list serves all passes, because a correction neither adds nor removes items; the
        // same item may be drawn twice.
        const std::vector<int> numbers = Numbers([](const Item&) { return true; });
        if (numbers.empty()) return;
        OpenWindow("250", "Data Corrections");
        for (int i = 0; i < count; ++i) {
            const int number = numbers[static_cast<std::size_t>(Pick(static_cast<int>(numbers.size())))];
            Item& item = r_.items[number];
            Step("type 800 " + std::to_string(number));
            Step("click 105");
            Step("expect 105 Modify");
            double amount = 0;
            Step("type 820 " + Amount(1, 300, &amount));
            Step("click 105");
            // A void item's amount changes alone.
            if (!item.voided) {
                // Books the difference, so it has to run before item.amount is overwritten: a
                // debit raised from 25.00 to 40.00 moves the balance by 25.00 - 40.00 = -15.00 and
                // the payee's total by +15.00.
                r_.balance += item.credit ? amount - item.amount : item.amount - amount;
                if (!IsPseudoPayee(item.payee)) r_.paidToDate[item.payee] += amount - item.amount;
            }
            item.amount = amount;
            Ack("expect 999 \"Data was corrected\"", "correction");
        }
        CloseWindow("Data Corrections");
    }

    void VoidsAndDeletes(int count) {
        if (r_.items.empty()) return;
        OpenWindow("255", "Void Checks");
        for (int i = 0; i < count && !r_.items.empty(); ++i) {
            const std::vector<int> open = Numbers([](const Item& item) { return !item.voided; });
            // With nothing left to void, the pass deletes and draws no number for the choice;
            // otherwise it deletes two times in five. A delete may hit a void item, a void may
            // not, and both lists are built anew since the last pass changed them.
            const bool remove = open.empty() || Pick(5) < 2;
            const std::vector<int> numbers = remove ? Numbers([](const Item&) { return true; }) : open;
            const int number = numbers[static_cast<std::size_t>(Pick(static_cast<int>(numbers.size())))];
            const Item item = r_.items[number];
            Step("type 800 " + std::to_string(number));
            Step("click 105");
            if (remove) {
                Step("click 885");
                Step("expect 105 Delete");
            } else {
                Step("expect 105 Void");
            }
            Step("click 105");
            // A void item's effect is out already.
            if (!item.voided) {
                r_.balance -= Effect(item);
                if (!IsPseudoPayee(item.payee)) r_.paidToDate[item.payee] -= item.amount;
            }
            if (remove) {
                r_.items.erase(number);
                Ack("expect 999 \"Item was deleted\"", "delete");
            } else {
                r_.items[number].voided = true;
                // A void item counts as cleared too, so Clearing passes over it and the new year
                // removes it.
                r_.items[number].cleared = true;
                Ack("expect 999 \"Check was voided\"", "void");
            }
        }
        CloseWindow("Void Checks");
    }

    // Clears the first open items in number order; one stays open, since the
    // window closes by itself after the last.
    void Clearing(int count) {
        std::vector<int> open = Numbers([](const Item& item) { return !item.cleared; });
        if (open.size() < 2) return;
        if (count > static_cast<int>(open.size()) - 1) count = static_cast<int>(open.size()) - 1;
        OpenWindow("260", "Clear Records");
        for (int i = 0; i < count; ++i) {
            char shown[16];
            // The number is expected left-justified in four places, so check 104 is compared as
            // "104 " with a trailing space.
            std::snprintf(shown, sizeof shown, "%-4d", open[static_cast<std::size_t>(i)]);
            Step("expect 800 " + Quote(shown));
            Step("click 1");
            r_.items[open[static_cast<std::size_t>(i)]].cleared = true;
            Ack("expect 999 \"Check was Cleared\"", "clear");
        }
        CloseWindow("Clear Records");
    }

    // Re-org Check Data Set, or with NEWYEAR Start New Year: the cleared
    // items go, the running values stay.
    void Reorganize(bool newYear) {
        Step("window main");
        Step(newYear ? "menu 200" : "menu 228");
        Step(newYear ? "expect-msgbox \"Important !!\" \"Start the year 2026: the items of 2025 are kept in an "
                       "archive and the cleared ones leave the register. Are you REALLY SURE you want to do this?\""
                     : "expect-msgbox \"Important !!\" \"Are you REALLY SURE you want to do this?\"");
        Step("press OK");
        if (newYear) {
            for (auto it = r_.items.begin(); it != r_.items.end();)
                it = it->second.cleared ? r_.items.erase(it) : std::next(it);
            // The erased items stay in the balance and the payees' totals, so sums over what is
            // left no longer agree: on the starting register 101 and 103 would remain, -65.00
            // against a balance of 422.50.
            r_.noNewYear = false;
            r_.totalsFollowItems = false;
        }
        Ack("expect-drawn \"Reorganization completed...\"", newYear ? "new year" : "reorganize");
        StatusCheck();
    }

    void Rebuild() {
        Step("window main");
        Step("menu 229");
        // Sets the totals to zero instead of emptying the map, so a payee without items keeps an
        // entry of 0. Amounts are then added without a sign, which works because the credits in
        // this model have dot names and are passed over.
        for (auto& [payee, total] : r_.paidToDate) total = 0;
        for (const auto& [number, item] : r_.items)
            if (!item.voided && !IsPseudoPayee(item.payee)) r_.paidToDate[item.payee] += item.amount;
        r_.totalsFollowItems = true;
        Ack("expect-drawn \"Payee balances sucessfully recalculated...\"", "payee rebuild");
        StatusCheck();
    }

    // An amount of DIRECTION that no open item has, so that the statement's
    // line for it matches none and is added.
    double UnmatchedAmount(bool credit, double from) const {
        double amount = from;
        // A raised amount can meet another item, so the scan repeats until a full pass finds no
        // match: with open debits of 7.77 and 7.78, a start at 7.77 ends at 7.79. The half cent of
        // tolerance absorbs rounding in the doubles.
        for (bool taken = true; taken;) {
            taken = false;
            for (const auto& [number, item] : r_.items)
                if (!item.cleared && !item.voided && item.credit == credit && std::fabs(item.amount - amount) < 0.005)
                    taken = true;
            if (taken) amount += 0.01;
        }
        return amount;
    }

    // Import Statement with a statement of: an open check by its number and
    // amount (cleared), an open deposit entered today by its amount alone
    // (cleared), a debit and a credit the register does not have (added,
    // cleared, numbered from the non-check series in the list's order,
    // oldest first).
    void Import() {
        std::string qif = "!Type:Bank\n";
        // Adds one QIF record, closed by ^. Debits are passed in negative, and a check of 0 leaves
        // out the N field.
        auto line = [&](const char* date, double signedAmount, int check, const std::string& text) {
            char amount[32];
            std::snprintf(amount, sizeof amount, "%.2f", signedAmount);
            qif += std::string("D") + date + "\nT" + amount + "\n";
            if (check) qif += "N" + std::to_string(check) + "\n";
            qif += "P" + text + "\n^\n";
        };
        // Both amounts are chosen before anything below is marked cleared, so they also differ
        // from the check and the deposit that the statement is meant to match.
        const double debit = UnmatchedAmount(false, 7.77 + Pick(500) / 100.0);
        const double credit = UnmatchedAmount(true, 88.88 + Pick(500) / 100.0);
        line("12/12/26", -debit, 0, "KILL TEST FEE");
        line("12/13/26", credit, 0, "KILL TEST REFUND");
        int cleared = 0;
        const std::vector<int> checks =
            Numbers([](const Item& item) { return !item.cleared && !item.voided && !item.credit; });
        for (int number : checks) {
            if (number >= 6000) continue;
            line("12/15/26", -r_.items[number].amount, number, "CHECK " + std::to_string(number));
            r_.items[number].cleared = true;
            ++cleared;
            break;
        }
        // A deposit whose amount no other open deposit has: the line can only be it.
        for (const auto& [number, item] : r_.items) {
            if (number <= 6001 || !item.credit || item.cleared || item.voided) continue;
            bool alone = true;
            for (const auto& [other, o] : r_.items)
                if (other != number && o.credit && !o.cleared && !o.voided && std::fabs(o.amount - item.amount) < 0.005)
                    alone = false;
            if (!alone) continue;
            line("12/15/26", item.amount, 0, "DEPOSIT");
            r_.items[number].cleared = true;
            ++cleared;
            break;
        }
        statement_ = qif;

        Step("window main");
        Step("answer-file statement.qif");
        Step("menu 270");
        Step("window \"Import Statement\"");
        Step("click 1");
        // The debit goes first because its line is a day older than the credit's. With the counter
        // at 10 and 6011 free, the debit becomes 6010 and the credit 6011; without the MoveCounter
        // between them the credit would overwrite the debit.
        r_.items[6000 + r_.counter] = {".Withdrawal-EFTS", debit, false, false, true};
        r_.balance -= debit;
        MoveCounter(r_);
        r_.items[6000 + r_.counter] = {".Deposit-Automatic", credit, true, false, true};
        r_.balance += credit;
        MoveCounter(r_);
        // The whole import is one action, so its copy of r_ holds the cleared and the added items
        // together. The cleared count is 0 to 2, depending on what was open.
        Ack("expect 999 \"Statement imported: " + std::to_string(cleared) + " cleared, 2 added\"", "import");
        CloseWindow("Import Statement");
    }

    std::mt19937 random_;
    Register r_;
    std::string statement_;
    std::vector<std::string> lines_;
    std::vector<Action> actions_;
};

}  // namespace

Workload MakeWorkload(unsigned variant) { return Builder(variant).Build(); }

}  // namespace killtest
