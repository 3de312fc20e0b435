#include "ledger/bills_due.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace {

// The day of DATE's month on which a bill with DUEDAY falls.
int DueDayIn(int dueDay, const ItemDate& date) { return std::min(dueDay, DaysInMonth(date.year, date.month)); }

bool FallsDue(int dueDay, ItemDate today) {
    if (dueDay < 1 || dueDay > 31) return false;
    ItemDate day = WithinItsMonth(today);
    for (int offset = 0; offset <= kBillsDueDays; ++offset, day = NextDay(day))
        if (day.day == DueDayIn(dueDay, day)) return true;
    return false;
}

}  // namespace

std::vector<BillDue> BillsDue(const std::vector<PayeeDue>& payees, const Register& reg, ItemDate today) {
    std::vector<BillDue> due;
    std::unordered_map<std::string_view, std::size_t> open;  // a payee falling due whose checks are still looked for
    for (const PayeeDue& payee : payees) {
        if (!FallsDue(payee.dueDay, today)) continue;
        due.push_back(BillDue{payee.name, payee.dueDay, std::nullopt, 0});
        open.emplace(payee.name, due.size() - 1);
    }
    // One walk back from the newest line: the first check to a payee met is
    // its latest; a payee is settled at its first check dated in today's
    // month (paid) or before it (no earlier line can be in the month).
    std::vector<bool> paid(due.size(), false);
    for (auto line = reg.lines.rbegin(); line != reg.lines.rend() && !open.empty(); ++line) {
        const LedgerItem& item = line->item;
        if (!IsCheck(item) || item.voided || !item.date) continue;
        const auto found = open.find(item.payee);
        if (found == open.end()) continue;
        BillDue& bill = due[found->second];
        if (!bill.lastCheckDate) {
            bill.lastCheckDate = item.date;
            bill.lastCheckAmount = item.amount;
        }
        const bool thisMonth = item.date->year == today.year && item.date->month == today.month;
        const bool before = item.date->year < today.year || (item.date->year == today.year && item.date->month < today.month);
        if (thisMonth) paid[found->second] = true;
        if (thisMonth || before) open.erase(found);
    }
    // A name listed twice has the checks found for its first listing.
    std::unordered_map<std::string_view, std::size_t> first;
    for (std::size_t i = 0; i < due.size(); ++i) {
        const std::size_t j = first.emplace(due[i].name, i).first->second;
        if (j == i) continue;
        due[i].lastCheckDate = due[j].lastCheckDate;
        due[i].lastCheckAmount = due[j].lastCheckAmount;
        paid[i] = paid[j];
    }
    std::vector<BillDue> unpaid;
    for (std::size_t i = 0; i < due.size(); ++i)
        if (!paid[i]) unpaid.push_back(due[i]);
    return unpaid;
}
