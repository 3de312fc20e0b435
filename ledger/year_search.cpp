/*
 * Runs one Find query over the archived years of a check data set and then over the register
 * itself, gathering the matches in one list. FindInAllYears has AppendYear read each data set
 * whole, and MatchesInYear filters and sorts those records before they are appended. Sorting
 * therefore happens within a year, while the order between years is the order of the reads. A data
 * set that cannot be read ends the search and empties the list.
 */
#include "ledger/year_search.h"

#include <algorithm>

#include "data/year_archive.h"
#include "ledger/account_data.h"
#include "ledger/ledger_item.h"

namespace {

// The date order of the register: an unreadable date first, then the day,
// then the item number.
long long DateKey(const LedgerItem& item) {
    // March 15, 2024 gives 1 + 20240315 = 20240316, and item 1042 of that day the key
    // 2024031601042. Numbers from 0 to 99999 stay within their day's step.
    const long long day = item.date ? 1 + (item.date->year * 100LL + item.date->month) * 100LL + item.date->day : 0;
    return day * 100000LL + item.number;
}

bool AppendYear(const std::string& name, const FindQuery& query, int year, bool archived,
                std::vector<YearMatch>* matches, std::string* error) {
    ControlRecord control{};
    std::vector<CheckRecord> records;
    if (!ReadCheckRecords(name, &control, &records, error)) return false;
    const std::vector<YearMatch> found = MatchesInYear(records, query, year, archived);
    matches->insert(matches->end(), found.begin(), found.end());
    return true;
}

}  // namespace

std::vector<YearMatch> MatchesInYear(const std::vector<CheckRecord>& records, const FindQuery& query, int year,
                                     bool archived) {
    struct Found {
        long long key;
        const CheckRecord* record;
    };
    std::vector<Found> found;
    if (query.folded.empty()) return {};
    for (const CheckRecord& record : records) {
        if (IsControlRecord(record) || !RecordMatches(record, query)) continue;
        found.push_back(Found{DateKey(ItemFromRecord(record)), &record});
    }
    // Items with the same date and number keep their stored order.
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.key < b.key; });
    std::vector<YearMatch> matches;
    matches.reserve(found.size());
    for (const Found& f : found) matches.push_back(YearMatch{year, archived, *f.record});
    return matches;
}

bool FindInAllYears(const std::string& checkSetName, const FindQuery& query, int currentYear,
                    std::vector<YearMatch>* matches, std::string* error) {
    matches->clear();
    for (const int year : ArchivedYears(checkSetName)) {
        if (!AppendYear(ArchiveDataSetName(checkSetName, year), query, year, true, matches, error)) {
            matches->clear();
            return false;
        }
    }
    if (!AppendYear(checkSetName, query, currentYear, false, matches, error)) {
        matches->clear();
        return false;
    }
    return true;
}
