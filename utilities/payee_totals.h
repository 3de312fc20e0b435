// Recomputing every payee's paid-to-date from the account's items: each total
// is set to zero, then every item that is not void and names a payee on file
// adds its amount, credit or debit alike. Pseudo-payees (beginning with ".",
// the control record's among them) count for no one.
#pragma once

#include "appcore/progress_sink.h"
#include "data/records.h"

// Rebuilds the totals of payee data set PAYEESETNAME from check data set
// CHECKSETNAME, opening them into the blocks PAYEES and CHECKS (closed again
// at the end) and reading through the buffers PAYEEREC and CHECKREC. Writes
// "Zeroing balances...", "Rebuilding balances...", the library's text for
// each payee that cannot be read or rewritten (one line per item whose payee
// is missing), and "Payee balances sucessfully recalculated...", or, when a
// total could not be read or rewritten (the totals are then part rebuilt),
// "Payee balances were not all recalculated; rebuild them again". When either
// data set cannot be opened, nothing changes and the last line says so.
// Returns the status of the first failure, 0 when there was none.
[[nodiscard]] int16_t RecalculatePayeeTotals(const char* payeeSetName, const char* checkSetName, IsamFile* payees,
                                             IsamFile* checks, PayeeRecord* payeeRec, CheckRecord* checkRec,
                                             ProgressSink& progress);
