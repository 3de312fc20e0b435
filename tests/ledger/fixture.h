// Small registers for the ledger tests, built record by record as the
// windows store them.
#pragma once

#include <string>
#include <vector>

#include "data/records.h"
#include "ledger/check_register.h"
#include "ledger/export_text.h"
#include "support/records.h"

// Turns short item descriptions into a whole register for a test. Each shape becomes a stored
// check record, a control record with the closing balance goes in front, and BuildRegister derives
// order and running balances from them. The balance before the first item is not passed in: it is
// what remains of the control balance once the items' effects are taken off.
struct ItemShape {
    int number;
    std::string date;
    std::string payee;
    // Dollars without a sign; credit decides the direction, so 40.00 counts as -4000 cents by
    // default and 0.10 with credit as +10.
    double amount;
    bool credit = false;
    bool cleared = false;
    bool voided = false;
    char category = 'D';
    std::string memo{};
    bool tax = false;
};

inline CheckRecord MakeRecord(const ItemShape& shape) {
    return testsupport::MakeCheck({.number = shape.number,
                                   .payee = shape.payee,
                                   .amount = shape.amount,
                                   .date = shape.date,
                                   .credit = shape.credit,
                                   .cleared = shape.cleared || shape.voided,  // voiding marks an item cleared
                                   .voided = shape.voided,
                                   .category = shape.category,
                                   .memo = shape.memo,
                                   .tax = shape.tax});
}

inline Register MakeRegister(double controlBalance, const std::vector<ItemShape>& shapes,
                             const char* controlDate = "01/02/26") {
    ControlRecord control = testsupport::MakeControl(controlBalance, 7, 105, controlDate);
    // The control record sits among the records, as in a full read of a data set, yet gives no
    // line: with no shapes the register is empty.
    std::vector<CheckRecord> records{control};
    for (const ItemShape& shape : shapes) records.push_back(MakeRecord(shape));
    return BuildRegister(control, records);
}

inline CategoryNames FixtureCategories() {
    CategoryNames names;
    for (int i = 0; i < 26; ++i) names[i] = DefaultCategoryName(static_cast<char>('A' + i));
    // These two replace defaults, so they must follow the loop; the index is the letter's distance
    // from 'A', 6 for G.
    names['G' - 'A'] = "Gas & Power";
    names['H' - 'A'] = "Rent: Home";
    return names;
}

// An account after a new year: 250.00 carried, items of every kind, stored
// out of date order. Effects: -40 -1200 +2000.50 -12.34 (void 99.99) -5 +0.10
// -60.26 = +683.00, so the control balance is 933.00.
inline const std::vector<ItemShape>& EveryKindOfItem() {
    // Tests rely on these exact items and the 933.00 balance: one more 10.00 check alone would
    // raise the carried balance to 260.00.
    static const std::vector<ItemShape> kItems = {
        {102, "01/15/26", "Gas Co", 40.00, false, false, false, 'G', "January bill"},
        {101, "01/05/26", "Landlord", 1200.00, false, true, false, 'H', "Rent, \"January\"", true},
        {6001, "01/05/26", ".Deposit-ATM", 2000.50, true, true, false, 'D'},
        {6002, "1/9/26", ".Withdrawal-ATM", 12.34, false, false, false, 'W', "cash"},
        {103, "01/20/26", "Gas Co", 99.99, false, false, true, 'G', "wrong amount"},
        {6003, "01/31/26", ".Service Charge", 5.00, false, true, false, 'S'},
        {6004, "02/28/26", ".CR Adjust", 0.10, true, true, false, 'J'},
        {104, "02/03/26", "Caf\xe9 Sol", 60.26, false, false, false, 'X', "lunch; tip"},
    };
    return kItems;
}
