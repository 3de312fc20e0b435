/*
 * Decides for each statement line what importing it would do, in four passes: stored id, check
 * number, amount with date, and finally adding. Two sets of flags link the passes, so their order
 * matters: a decided line is passed over by later passes, and an item taken in one pass is not
 * matched again in a later one. Added lines get payee, memo and category from their kind,
 * overridden by a stored rule. The result is only a list of proposals, which the last functions
 * turn into text or test for a register change.
 */
#include "statements/matcher.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <unordered_map>

#include "statements/calendar_date.h"
#include "statements/line_ids.h"
#include "statements/statement_text.h"

namespace {

constexpr int kDaysBefore = 5, kDaysAfter = 3, kCheckDaysBefore = 60;

std::string CutMemo(const std::string& text) { return text.substr(0, kMemoWidth); }

// The rule for LINE's text, or null.
const ImportRule* RuleFor(const MatchInput& input, const StatementLine& line) {
    if (!input.rules || input.rules->empty()) return nullptr;
    const auto found = input.rules->find(NormalisedText(line.text));
    return found == input.rules->end() ? nullptr : &found->second;
}

// Payee, memo and category of an item added for LINE: the rule's where it
// gives them, else the kind's.
void FillAdded(const MatchInput& input, const StatementLine& line, const std::string& payee, char category,
               ProposedAction* action) {
    action->payee = payee;
    action->category = category;
    // The line's own memo stands in only when the bank gave no text.
    action->memo = CutMemo(line.text.empty() ? line.memo : line.text);
    if (const ImportRule* rule = RuleFor(input, line)) {
        action->fromRule = true;
        // Each field overrides on its own, so a rule that holds just a category leaves the kind's
        // payee and the bank's text in place.
        if (!rule->payee.empty()) action->payee = rule->payee;
        if (!rule->memo.empty()) action->memo = CutMemo(rule->memo);
        if (rule->category != 0) action->category = rule->category;
    }
}

std::string Number(int n) {
    // 101 becomes "0101". Twelve characters hold the longest 32-bit number, "-2147483648", and its
    // NUL.
    char text[12];
    std::snprintf(text, sizeof text, "%04d", n);
    return text;
}

}  // namespace

void KindOfAddedLine(bool isCredit, const std::string& type, std::string* payee, char* category) {
    // Direction is tested before type, so a FEE that is credited becomes ".Deposit-Automatic" with
    // 'D', not a service charge.
    if (isCredit) {
        *category = 'D';
        if (type == "ATM")
            *payee = ".Deposit-ATM";
        else if (type == "XFER")
            *payee = ".Deposit-Transfer";
        else if (type == "DEP" || type == "CASH")
            *payee = ".Deposit-Counter";
        else
            *payee = ".Deposit-Automatic";  // DIRECTDEP, INT, DIV, CREDIT, OTHER and the rest
        return;
    }
    if (type == "FEE" || type == "SRVCHG") {
        *payee = ".Service Charge";
        *category = 'S';
        return;
    }
    *category = 'W';
    if (type == "ATM" || type == "CASH")
        *payee = ".Withdrawal-ATM";
    else if (type == "XFER")
        *payee = ".Withdrawal-Transfer";
    else
        *payee = ".Withdrawal-EFTS";
}

std::vector<ProposedAction> MatchStatement(const MatchInput& input) {
    const std::vector<StatementLine>& lines = *input.lines;
    const std::vector<RegisterItem>& items = *input.items;
    std::vector<ProposedAction> actions(lines.size());
    std::vector<bool> decided(lines.size(), false);
    std::vector<bool> itemUsed(items.size(), false);
    std::unordered_map<int, std::size_t> byNumber;
    byNumber.reserve(items.size() * 2);
    for (std::size_t i = 0; i < items.size(); ++i) byNumber[items[i].number] = i;

    // 1. Lines imported before.
    if (input.importedIds) {
        // This pass has to come first: otherwise a line imported earlier could be matched to
        // another item or added a second time.
        for (std::size_t l = 0; l < lines.size(); ++l) {
            const auto found = input.importedIds->find(StoredIdKey(lines[l].id));
            if (found == input.importedIds->end()) continue;
            actions[l].kind = ActionKind::kAlreadyImported;
            actions[l].itemNumber = found->second;
            decided[l] = true;
            // The item the line became is taken: no other line matches it.
            const auto item = byNumber.find(found->second);
            if (item != byNumber.end()) itemUsed[item->second] = true;
        }
    }

    // 2. Debits that name a check.
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const StatementLine& line = lines[l];
        // Credits, zero amounts and numbers outside 1 to 5999 are left to the later passes, even
        // when the line names a check.
        if (decided[l] || line.cents >= 0 || line.checkNumber < 1 || line.checkNumber > kLastCheckNumber) continue;
        decided[l] = true;
        ProposedAction& action = actions[l];
        action.itemNumber = line.checkNumber;
        const auto found = byNumber.find(line.checkNumber);
        if (found == byNumber.end()) {
            action.kind = ActionKind::kAddCheck;
            FillAdded(input, line, ".Misc", 'W', &action);
            // The check is in the register from now on: a second line naming it is a duplicate.
            byNumber[line.checkNumber] = items.size();
            continue;
        }
        // The position items.size() marks a check that an earlier line is already adding. The size
        // test must stay first, because itemUsed has no element there.
        if (found->second >= items.size() || itemUsed[found->second]) {
            action.kind = ActionKind::kDuplicateCheck;
            continue;
        }
        const RegisterItem& item = items[found->second];
        // The item is taken whatever the outcome, even when voided or of another amount, so that
        // pass 3 cannot clear it for a different line.
        itemUsed[found->second] = true;
        action.itemCents = item.cents;
        // The first test that holds wins, so a cleared item is linked whatever its amount.
        // Register amounts carry no sign and debits are negative: an item of 2500 agrees with a
        // line of -2500.
        if (item.voided)
            action.kind = ActionKind::kVoided;
        else if (item.cleared)
            action.kind = ActionKind::kLinked;
        else if (item.isCredit || item.cents != -line.cents)
            action.kind = ActionKind::kAmountDiffers;
        else
            action.kind = ActionKind::kClear;
    }

    // 3. The nearest open item of the same direction and amount, the lines
    // taken oldest first.
    std::unordered_map<int64_t, std::vector<std::size_t>> open;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const RegisterItem& item = items[i];
        if (itemUsed[i] || item.cleared || item.voided || !item.hasDate) continue;
        // Amount and direction share one key: 12.50 gives 2500 as a debit and 2501 as a credit, so
        // the two never meet.
        open[item.cents * 2 + (item.isCredit ? 1 : 0)].push_back(i);
    }
    std::vector<std::size_t> order(lines.size());
    std::iota(order.begin(), order.end(), 0);
    // A line keeps the item it takes, so the order affects the result. The stable sort leaves
    // lines of equal date in file order.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return lines[a].date < lines[b].date; });
    for (std::size_t l : order) {
        if (decided[l]) continue;
        const StatementLine& line = lines[l];
        const bool credit = line.cents > 0;
        const int64_t cents = credit ? line.cents : -line.cents;
        const auto candidates = open.find(cents * 2 + (credit ? 1 : 0));
        if (candidates == open.end()) continue;
        const int lineDay = DayNumber(line.date);
        std::size_t best = items.size();
        int bestDistance = 0;
        for (std::size_t i : candidates->second) {
            if (itemUsed[i]) continue;
            const RegisterItem& item = items[i];
            // For a line of the 20th, a check dated the 21st is outside the window. Another kind
            // of item is inside it up to the 23rd, and outside from the 24th.
            const int offset = DayNumber(item.date) - lineDay;  // negative: the item is older than the line
            const bool isCheck = item.number <= kLastCheckNumber;
            const bool inWindow = isCheck ? (offset >= -kCheckDaysBefore && offset <= 0)
                                          : (offset >= -kDaysBefore && offset <= kDaysAfter);
            if (!inWindow) continue;
            const int distance = offset < 0 ? -offset : offset;
            // Items two days before and two days after the line are equally near, and the lower
            // number wins whatever order the register is in.
            if (best == items.size() || distance < bestDistance ||
                (distance == bestDistance && item.number < items[best].number)) {
                best = i;
                bestDistance = distance;
            }
        }
        // With no item in the window the line stays undecided, and pass 4 adds it.
        if (best == items.size()) continue;
        itemUsed[best] = true;
        decided[l] = true;
        actions[l].kind = ActionKind::kClear;
        actions[l].itemNumber = items[best].number;
        actions[l].itemCents = items[best].cents;
    }

    // 4. The rest is added.
    for (std::size_t l = 0; l < lines.size(); ++l) {
        if (decided[l]) continue;
        const StatementLine& line = lines[l];
        std::string payee;
        char category = 0;
        // Without OFX types an empty type is passed, so direction alone picks ".Deposit-Automatic"
        // or ".Withdrawal-EFTS". A zero amount counts as a withdrawal.
        KindOfAddedLine(line.cents > 0, input.bankTypes ? line.type : std::string(), &payee, &category);
        actions[l].kind = ActionKind::kAdd;
        FillAdded(input, line, payee, category, &actions[l]);
    }
    return actions;
}

std::string ActionText(const ProposedAction& a) {
    switch (a.kind) {
        case ActionKind::kAlreadyImported: return "already imported";
        case ActionKind::kClear: return "clear " + Number(a.itemNumber);
        case ActionKind::kLinked: return "linked to " + Number(a.itemNumber) + ", cleared before";
        case ActionKind::kVoided: return "check " + Number(a.itemNumber) + " is voided: no action";
        case ActionKind::kAmountDiffers:
            return "check " + Number(a.itemNumber) + " is " + AmountText(a.itemCents) + " in the register: no action";
        case ActionKind::kCorrect:
            return "correct " + Number(a.itemNumber) + " from " + AmountText(a.itemCents) + " and clear";
        case ActionKind::kAddCheck:
            return "add check " + Number(a.itemNumber) + " " + a.payee + " " + std::string(1, a.category);
        case ActionKind::kAdd: return "add " + a.payee + " " + std::string(1, a.category);
        case ActionKind::kDuplicateCheck: return "check named on an earlier line: no action";
        case ActionKind::kSkip: return "skipped";
    }
    return "";
}

bool ActionChangesRegister(const ProposedAction& a) {
    // kCorrect is tested although MatchStatement never proposes it, because the user can ask for
    // it afterwards.
    return a.kind == ActionKind::kClear || a.kind == ActionKind::kCorrect || a.kind == ActionKind::kAddCheck ||
           a.kind == ActionKind::kAdd;
}
