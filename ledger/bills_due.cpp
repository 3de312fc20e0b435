#include "ledger/bills_due.h"

#include <algorithm>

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
    for (const PayeeDue& payee : payees) {
        if (!FallsDue(payee.dueDay, today)) continue;
        BillDue bill{payee.name, payee.dueDay, std::nullopt, 0};
        bool paidThisMonth = false;
        for (const RegisterLine& line : reg.lines) {
            const LedgerItem& item = line.item;
            if (!IsCheck(item) || item.voided || item.payee != payee.name || !item.date) continue;
            if (item.date->year == today.year && item.date->month == today.month) paidThisMonth = true;
            // The lines are in date order: the last one seen is the latest.
            bill.lastCheckDate = item.date;
            bill.lastCheckAmount = item.amount;
        }
        if (!paidThisMonth) due.push_back(bill);
    }
    return due;
}
