// The summary by category of one year: for each category in use, what its
// items took (DR) and brought (CR) in each month, the year's totals and the
// tax items' totals; voided items count nowhere. Five lines a category, so
// that a line keeps within 80 columns:
//   "%c %-13.13s DR" and Jan to Jun "%10.2f" each     [black]
//   "                DR" and Jul to Dec                  [black]
//   the same two with "CR"                               [black]
//   "                Year DR%10.2f CR%10.2f Tax DR%10.2f CR%10.2f" [blue]
// then "Total DR %10.2f  CR %10.2f" of every category [blue]. A year
// without items gives the one line "No items in YEAR".
#pragma once

#include <vector>

#include "data/records.h"
#include "ledger/export_text.h"
#include "reports/printout.h"

// Writes the summary of YEAR over ITEMS (every record of a check data set
// but the control record) into a new report line file PATH; its last line
// index, or -1 when the file could not be written.
int WriteSummaryReport(const char* path, const std::vector<CheckRecord>& items, const CategoryNames& names, int year);

// The summary's page header; PAGE 0 is the screen.
PageHeader SummaryHeader(const char* lastDate, int page, int year);
