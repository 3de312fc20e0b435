// The payee report: one line per payee of the account, in name order, with
// the amount paid to it so far and its description, then the sum of those
// amounts as "Total Debt:". Every payee is listed; the "Print?" flag is not
// consulted.
//
// Lines (colour in brackets):
//   payee      "%-25s %10.2lf %-30s": name, paid to date, description [black]
//   underline  "%-25s %-10s" of "" and "==========" [blue]
//   total      "%-25s %10.2lf" of "Total Debt:" and the sum [blue]
#pragma once

#include "isam/isam.h"
#include "reports/printout.h"

// Writes the report of the open payee data set PAYEES into a new report line
// file PATH. A failed read ends the list; underline and total follow in every
// case. The report's last line index, or -1 when the file could not be
// written.
int WritePayeeReport(const char* path, IsamFile* payees);
// The same for an archived year: each payee's amount is what the items of
// YEARITEMS paid it (items not void, pseudo-payees never counted).
int WritePayeeReport(const char* path, IsamFile* payees, IsamFile* yearItems);

// The payee page header; PAGE 0 is the screen (" N/A"), else "%d".
// YEAR (an archived year, 0 for none) follows "Payee Report".
PageHeader PayeeHeader(const char* lastDate, int page, int year = 0);
