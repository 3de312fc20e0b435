// Check records for the reconciliation tests, built as the windows store them.
#pragma once

#include <string_view>

#include "data/records.h"

namespace reconciletest {

struct ItemSpec {
    int number;
    std::string_view payee;
    double amount;
    bool credit = false;
    bool cleared = false;
    bool voided = false;
    std::string_view memo = "";
    char category = 'G';
    std::string_view date = "06/01/24";
};

inline CheckRecord Item(const ItemSpec& spec) {
    CheckRecord item{};
    CopyText(item.payee, spec.payee);
    (void)BuildItemKeys(item, spec.number);
    CopyText(item.date, spec.date);
    CopyText(item.memo, spec.memo);
    item.amount = spec.amount;
    item.category = spec.category;
    item.isCredit = spec.credit ? 1 : 0;
    item.cleared = spec.cleared ? 1 : 0;
    item.voided = spec.voided ? 1 : 0;
    return item;
}

}  // namespace reconciletest
