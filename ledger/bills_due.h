// Which payees have a bill due: the rule behind the Bills Due window.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ledger/check_register.h"

struct PayeeDue {
    std::string name;
    int dueDay = 0;  // day of the month; 0 = none
};

struct BillDue {
    std::string name;
    int dueDay = 0;
    std::optional<ItemDate> lastCheckDate;  // the latest check to the payee, voided ones left out
    Cents lastCheckAmount = 0;
};

// How many days from today a bill may be due and be listed: today and the ten
// days after it.
inline constexpr int kBillsDueDays = 10;

// The payees of PAYEES (in their order) whose due day falls on TODAY or one of
// the kBillsDueDays days after it, going on into the next month (and year)
// where those days run past the month's end; a due day past a short month's
// last day counts as that last day. A payee with a check (not voided) dated
// in TODAY's month is left out: it is paid.
std::vector<BillDue> BillsDue(const std::vector<PayeeDue>& payees, const Register& reg, ItemDate today);
