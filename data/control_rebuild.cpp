/*
 * Rebuilds a control record in two steps that the caller links through RebuiltTotals: one walk
 * over key 1 gathers the running values, then a new control record is filled with them and stored.
 */
#include "data/control_rebuild.h"

#include "data/money.h"
#include "data/non_check_numbers.h"

int16_t TotalsFromItems(IsamFile* set, RebuiltTotals* totals) {
    *totals = RebuiltTotals{};
    double balance = 0.0;
    int highestCheck = 0;
    int highestNonCheck = 0;
    CheckRecord item{};
    int16_t status = ReadFirstISAM(set, 1, "", &item);
    // An empty set is no failure: the totals keep their defaults.
    if (status == ISAM_NOT_FOUND) return ISAM_OK;
    if (status != ISAM_OK) return status;
    // ReadFirstISAM places the walk; the first ReadNextISAM returns that record.
    while ((status = ReadNextISAM(set, 1, &item)) == ISAM_OK) {
        // A control record's amount is itself a balance, so adding it would count the items twice.
        if (IsControlRecord(item)) continue;
        ++totals->items;
        balance = AddCents(balance, CountedBalanceEffect(item));
        const int number = item.itemNumber;
        if (number >= 1 && number <= kMaxCheckNumber && number > highestCheck) highestCheck = number;
        if (number > kNonCheckBase && number <= kMaxItemNumber && number > highestNonCheck) highestNonCheck = number;
    }
    // Any end but end of file means a partial sum, so balance and numbers stay at their defaults.
    if (status != ISAM_END_OF_FILE) return status;

    totals->balance = balance;
    totals->nextCheckNumber = highestCheck == 0 ? kFirstCheckNumber : SuggestedCheckNumber(highestCheck + 1);
    if (highestNonCheck != 0) {
        // With 6005 the highest in use, the search starts at counter 6.
        const int next = NextFreeNonCheckCounter(set, highestNonCheck - kNonCheckBase + 1);
        if (next == kNonCheckNumbersUnknown) return ISAM_IO_ERROR;
        totals->nonCheckCounter = next == kAllNonCheckNumbersUsed ? 1 : next;
    }
    return ISAM_OK;
}

int16_t StoreRebuiltControlRecord(IsamFile* set, const RebuiltTotals& totals, std::string_view date) {
    ControlRecord control = NewControlRecord(date);
    SetControlTotals(control, totals.balance, totals.nonCheckCounter, totals.nextCheckNumber);
    return StoreISAM(set, &control);
}
