// The list Find in all years shows in the inquiry window: one line a match,
// oldest year first, each the register report's detail line after the year
// it was found in, and a closing line with the count.
//
// Lines (colour in brackets):
//   match    "%4d " year, then the detail line of the register report
//            [black when cleared, else red]
//   closing  "%-14s%10d" of "Found  =====>" and the number of matches [blue]
#pragma once

#include <string_view>
#include <vector>

#include "ledger/year_search.h"
#include "reports/printout.h"

// Writes the list of MATCHES into a new report line file PATH. The last line
// index (the closing line's, so the matches are lines 0 to count - 1), or -1
// when the file could not be written.
int WriteYearMatches(const char* path, const std::vector<YearMatch>& matches);

// The page header of the list of what TEXT found; PAGE 0 is the screen.
PageHeader YearMatchesHeader(std::string_view text, const char* lastDate, int page);
