// Find in every year of an account: the items of each closed year's archive
// (oldest year first) and then of the register itself that match what the
// user typed into Find, matched the way Find matches in the register (a text
// within payee or memo, an item number, an amount).
#pragma once

#include <string>
#include <vector>

#include "data/records.h"
#include "ledger/check_register.h"

struct YearMatch {
    int year = 0;           // the archive's year, or the year the register is in
    bool archived = false;  // an archive's item: read only, never opened for writing
    CheckRecord record{};   // as stored
};

// The items of one year's check data set (RECORDS; a control record among
// them is left out) that QUERY matches, in date order, items of one day by
// number, each marked with YEAR and ARCHIVED.
std::vector<YearMatch> MatchesInYear(const std::vector<CheckRecord>& records, const FindQuery& query, int year,
                                     bool archived);

// The matches of every archive of the check data set CHECKSETNAME ("sub\Checks"),
// oldest year first, then those of the register itself, marked with
// CURRENTYEAR. False, with a message naming the data set, when one of them
// cannot be read; then MATCHES is left empty.
[[nodiscard]] bool FindInAllYears(const std::string& checkSetName, const FindQuery& query, int currentYear,
                                  std::vector<YearMatch>* matches, std::string* error);
