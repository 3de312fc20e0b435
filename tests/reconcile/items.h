// Check records for the reconciliation tests, built as the windows store them.
#pragma once

#include <string_view>

#include "data/records.h"

namespace reconciletest {

struct ItemShape {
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

inline CheckRecord Item(const ItemShape& shape) {
    CheckRecord item{};
    CopyText(item.payee, shape.payee);
    (void)BuildItemKeys(item, shape.number);
    CopyText(item.date, shape.date);
    CopyText(item.memo, shape.memo);
    item.amount = shape.amount;
    item.category = shape.category;
    item.isCredit = shape.credit ? 1 : 0;
    item.cleared = shape.cleared ? 1 : 0;
    item.voided = shape.voided ? 1 : 0;
    return item;
}

}  // namespace reconciletest
