/*
 * Walks a statement data set once from its first record, keeps the usable balances of one year as
 * points, then sorts them by date. An absent or empty set counts as success with no points, while
 * other failures return the library's status.
 */
#include "reports/statement_points.h"

#include <algorithm>
#include <optional>

#include "ledger/cents.h"
#include "ledger/item_date.h"
#include "statements/import_sets.h"

int16_t StatementPointsOfYear(const std::string& statementSet, int year, std::vector<StatementPoint>* points) {
    points->clear();
    IsamFile file{};
    int16_t status = OpenISAM(&file, HostName(statementSet).c_str(), &kImportedStatementDescriptor);
    if (status == ISAM_NO_FILE) return ISAM_OK;
    if (status != ISAM_OK) return status;
    ImportedStatementRecord record{};
    // ReadFirstISAM places the walk; the first ReadNextISAM returns that record.
    status = ReadFirstISAM(&file, 1, "", &record);
    if (status == ISAM_OK) {
        while ((status = ReadNextISAM(&file, 1, &record)) == ISAM_OK) {
            // The stored field may fill its array without a NUL, and the parser needs an end.
            record.periodEnd[sizeof record.periodEnd - 1] = '\0';
            const std::optional<ItemDate> end = ParseItemDate(record.periodEnd);
            Cents balance = 0;
            if (record.hasBalance == 0 || !end || end->year != year || !CentsFromAmount(record.balance, &balance))
                continue;
            points->push_back(StatementPoint{*end, balance});
        }
        // Running off the end is how a complete walk stops; any other status is a failed read, and
        // the points gathered so far stay in the list.
        if (status == ISAM_END_OF_FILE) status = ISAM_OK;
    } else if (status == ISAM_NOT_FOUND) {
        status = ISAM_OK;  // made, but nothing imported yet
    }
    const int16_t closed = CloseISAM(&file);
    std::stable_sort(points->begin(), points->end(),
                     [](const StatementPoint& a, const StatementPoint& b) { return a.date < b.date; });
    // A read failure takes precedence over one from closing.
    return status != ISAM_OK ? status : closed;
}
