// A check data set that holds items but lost its control record (a file
// edited by hand, a load of the items alone) gets the record back from its
// items, so that opening the account never replaces a register it can read.
#pragma once

#include <cstdint>
#include <string_view>

#include "data/records.h"
#include "isam/isam.h"

// The running values the items of a check data set give:
//   balance  the credits minus the debits of the items not voided;
//   next     one past the highest check number (1 to 5999) in use, voided
//            checks included, or 100 when no check is there;
//   counter  the first free number of the non-check series after the
//            highest one in use (6001 to 9999, then again from 6001), so
//            that the series goes on where it stood; 1 when none is in use
//            or all are.
struct RebuiltTotals {
    double balance = 0.0;
    int nonCheckCounter = 1;
    int nextCheckNumber = kFirstCheckNumber;
    int64_t items = 0;  // the items read (the control record, if any, left out)
};

// Walks every item of the open check data set SET (its walk and current
// record are taken). ISAM_OK, or the status of the read that failed.
[[nodiscard]] int16_t TotalsFromItems(IsamFile* set, RebuiltTotals* totals);

// Stores in SET a control record (dated DATE) that holds TOTALS. The
// library's status; SET is then as it was.
[[nodiscard]] int16_t StoreRebuiltControlRecord(IsamFile* set, const RebuiltTotals& totals, std::string_view date);
