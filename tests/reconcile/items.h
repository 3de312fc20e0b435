// Check records for the reconciliation tests, built as the windows store them.
#pragma once

#include <string_view>

#include "data/records.h"
#include "support/records.h"

namespace reconciletest {

// The text members are views and own nothing, so the characters behind them must outlive the call
// of Item(); string literals do.
struct ItemShape {
    int number;
    std::string_view payee;
    double amount;
    bool credit = false;
    bool cleared = false;
    bool voided = false;
    std::string_view memo{};
    char category = 'G';
    std::string_view date = "06/01/24";
};

inline CheckRecord Item(const ItemShape& shape) {
    // The designators follow the member order of MakeCheck's parameter type, as C++20 demands, so
    // date stands ahead of credit here though it comes last in ItemShape.
    return testsupport::MakeCheck({.number = shape.number,
                                   .payee = shape.payee,
                                   .amount = shape.amount,
                                   .date = shape.date,
                                   .credit = shape.credit,
                                   .cleared = shape.cleared,
                                   .voided = shape.voided,
                                   .category = shape.category,
                                   .memo = shape.memo});
}

}  // namespace reconciletest
