/*
 * Builds a register from the records, has it summed by category for the year, and prints each
 * category that has a nonzero total as five lines. Amounts stay in whole cents while they are
 * added and become dollars only for printing. One closing line follows in either case, with the
 * grand totals or the notice that the year is empty, so the report never lacks a last line.
 */
#include "reports/summary_report.h"

#include <cstdio>
#include <string>

#include "ledger/check_register.h"
#include "ledger/ledger_item.h"
#include "ledger/year_summary.h"
#include "reports/report_file.h"

namespace {

// For printing only: 12345 cents give 123.45.
double Dollars(Cents cents) { return static_cast<double>(cents) / 100.0; }

// FIRST is the index of the half year's first month, 0 for January or 6 for July; a value above 6
// would run past the twelve months. With an 18-character label and six amounts of 10, the line is
// 78 characters long.
std::string HalfYear(const char* label, const std::array<Cents, 12>& months, int first) {
    std::string line = label;
    char amount[32];
    for (int m = first; m < first + 6; ++m) {
        std::snprintf(amount, sizeof amount, "%10.2f", Dollars(months[m]));
        line += amount;
    }
    return line;
}

}  // namespace

int WriteSummaryReport(const char* path, const std::vector<CheckRecord>& items, const CategoryNames& names, int year) {
    const Register reg = BuildRegister(0, ItemsFromRecords(items));
    const std::vector<CategoryYear> rows = SummaryByCategory(reg, names, year);
    ReportLineWriter report(path);
    Cents debits = 0, credits = 0;
    bool any = false;
    for (const CategoryYear& row : rows) {
        // Such a category gets no lines and does not count as an item found.
        if (row.debitTotal == 0 && row.creditTotal == 0) continue;
        any = true;
        char label[32];
        // The name is cut or padded to 13 characters, which puts DR in the same place as in the
        // fixed labels below.
        std::snprintf(label, sizeof label, "%c %-13.13s DR", row.letter, CategoryName(names, row.letter).c_str());
        report.Append(HalfYear(label, row.debits, 0), kReportBlack);
        report.Append(HalfYear("                DR", row.debits, 6), kReportBlack);
        report.Append(HalfYear("                CR", row.credits, 0), kReportBlack);
        report.Append(HalfYear("                CR", row.credits, 6), kReportBlack);
        char line[128];
        std::snprintf(line, sizeof line, "                Year DR%10.2f CR%10.2f Tax DR%10.2f CR%10.2f",
                      Dollars(row.debitTotal), Dollars(row.creditTotal), Dollars(row.taxDebits),
                      Dollars(row.taxCredits));
        report.Append(line, kReportBlue);
        debits += row.debitTotal;
        credits += row.creditTotal;
    }
    char line[128];
    if (!any) {
        std::snprintf(line, sizeof line, "No items in %d", year);
    } else {
        std::snprintf(line, sizeof line, "Total DR %10.2f  CR %10.2f", Dollars(debits), Dollars(credits));
    }
    report.Append(line, kReportBlue);
    return report.Finish();
}

PageHeader SummaryHeader(const char* lastDate, int page, int year) {
    const std::string pagePart = page == 0 ? std::string(" N/A") : std::to_string(page);
    PageHeader header;
    header.title = std::string("Date:") + lastDate + "              Summary by Category " + std::to_string(year) +
                   "                Page:" + pagePart;
    // Each month heads the column of its amounts, the first half year above the second.
    header.columns = "Category          ";
    // Starts after 18 characters, the width of the line labels, and uses the amounts' width of 10.
    for (const char* months : {"Jan/Jul", "Feb/Aug", "Mar/Sep", "Apr/Oct", "May/Nov", "Jun/Dec"}) {
        char column[16];
        std::snprintf(column, sizeof column, "%10s", months);
        header.columns += column;
    }
    header.rule = std::string(79, '-');
    return header;
}
