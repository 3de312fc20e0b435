#include "reports/payee_report.h"

#include <cstdio>
#include <string>

#include "data/records.h"
#include "reports/report_file.h"

namespace {

std::string FormatPayeeLine(const PayeeRecord& payee) {
    const std::string_view name = FieldText(payee.payeeName);
    const std::string_view description = FieldText(payee.description);
    char line[256];
    std::snprintf(line, sizeof line, "%-25.*s %10.2f %-30.*s", static_cast<int>(name.size()), name.data(),
                  RoundToCent(payee.paidToDate), static_cast<int>(description.size()), description.data());
    return line;
}

}  // namespace

int WritePayeeReport(const char* path, IsamFile* payees) {
    ReportLineWriter report(path);
    double total = 0.0;
    PayeeRecord payee{};
    if (ReadFirstISAM(payees, 1, "", &payee) == ISAM_OK) {
        while (ReadNextISAM(payees, 1, &payee) == ISAM_OK) {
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

PageHeader PayeeHeader(const char* lastDate, int page) {
    const std::string pagePart = page == 0 ? std::string(" N/A") : std::to_string(page);
    PageHeader header;
    header.title = std::string("Date:") + lastDate + "                    Payee Report            " +
                   "           Page:" + pagePart;
    header.columns = "Payee Name                  Amt Paid Description";
    header.rule = std::string(80, '-');
    return header;
}
