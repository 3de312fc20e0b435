/*
 * Builds the payee report in up to two passes. For an archived year the first pass sums the year's
 * items by payee name; the second walks the payee data set, writes a line for each record read and
 * adds up the total. Without year items the amounts stored in the payee records are used.
 */
#include "reports/payee_report.h"

#include <cstdio>
#include <map>
#include <string>

#include "data/records.h"
#include "reports/report_file.h"

namespace {

std::string FormatPayeeLine(const PayeeRecord& payee) {
    const std::string_view name = FieldText(payee.payeeName);
    const std::string_view description = FieldText(payee.description);
    char line[256];
    // The precision arguments bound the read, since a string_view need not end in a null; shorter
    // names are padded to 25 columns.
    std::snprintf(line, sizeof line, "%-25.*s %10.2f %-30.*s", static_cast<int>(name.size()), name.data(),
                  RoundToCent(payee.paidToDate), static_cast<int>(description.size()), description.data());
    return line;
}

}  // namespace

int WritePayeeReport(const char* path, IsamFile* payees) { return WritePayeeReport(path, payees, nullptr); }

int WritePayeeReport(const char* path, IsamFile* payees, IsamFile* yearItems) {
    std::map<std::string, double, std::less<>> paid;
    if (yearItems != nullptr) {
        CheckRecord item{};
        if (ReadFirstISAM(yearItems, 1, "", &item) == ISAM_OK) {
            while (ReadNextISAM(yearItems, 1, &item) == ISAM_OK) {
                const std::string_view name = FieldText(item.payee);
                if (item.voided != 0 || name.empty() || name[0] == '.') continue;
                double& sum = paid[std::string(name)];
                sum = AddCents(sum, item.amount);
            }
        }
    }
    ReportLineWriter report(path);
    double total = 0.0;
    PayeeRecord payee{};
    if (ReadFirstISAM(payees, 1, "", &payee) == ISAM_OK) {
        while (ReadNextISAM(payees, 1, &payee) == ISAM_OK) {
            if (yearItems != nullptr) {
                // Only the local record is changed, never the data set. A payee without items that
                // year still gets a line, with 0.00.
                const auto found = paid.find(FieldText(payee.payeeName));
                payee.paidToDate = found == paid.end() ? 0.0 : found->second;
            }
            total = AddCents(total, payee.paidToDate);
            report.Append(FormatPayeeLine(payee), kReportBlack);
        }
    }
    char line[256];
    std::snprintf(line, sizeof line, "%-25s %-10s", "", "==========");
    report.Append(line, kReportBlue);
    std::snprintf(line, sizeof line, "%-25s %10.2f", "Total Debt:", total);
    report.Append(line, kReportBlue);
    return report.Finish();
}

PageHeader PayeeHeader(const char* lastDate, int page, int year) {
    const std::string pagePart = page == 0 ? std::string(" N/A") : std::to_string(page);
    PageHeader header;
    // Both forms are 24 characters wide, so "Page:" stays in place: 12 + 12 spaces, or 13 + a
    // four-digit year + 7 spaces.
    const std::string name =
        year == 0 ? "Payee Report            " : "Payee Report " + std::to_string(year) + "       ";
    header.title = std::string("Date:") + lastDate + "                    " + name + "           Page:" + pagePart;
    header.columns = "Payee Name                  Amt Paid Description";
    header.rule = std::string(80, '-');
    return header;
}
