/*
 * Lists search matches as register detail lines with the year in front, then closes with their
 * count. The closing line is written even without matches, so a successful report returns the
 * number of matches as its last line index: three matches give 3.
 */
#include "reports/year_matches_report.h"

#include <cstdio>
#include <string>

#include "reports/register_report.h"
#include "reports/report_file.h"

int WriteYearMatches(const char* path, const std::vector<YearMatch>& matches) {
    ReportLineWriter report(path);
    for (const YearMatch& match : matches) {
        char year[8];
        // The remainder keeps the year within four digits, so the prefix fits its buffer.
        std::snprintf(year, sizeof year, "%4d ", match.year % 10000);
        report.Append(year + FormatDetailLine(match.record, true),
                      match.record.cleared != 0 ? kReportBlack : kReportRed);
    }
    char closing[40];
    std::snprintf(closing, sizeof closing, "%-14s%10zu", "Found  =====>", matches.size());
    report.Append(closing, kReportBlue);
    return report.Finish();
}

PageHeader YearMatchesHeader(std::string_view text, const char* lastDate, int page) {
    char pagePart[16];
    if (page == 0)
        std::snprintf(pagePart, sizeof pagePart, " N/A");
    else
        std::snprintf(pagePart, sizeof pagePart, "%4d", page);
    // What was looked for stands in the title, cut so that the page number
    // keeps its place at the end of the 79 characters.
    std::string title =
        std::string("Date:") + lastDate + "          Found in All Years: \"" + std::string(text.substr(0, 20)) + "\"";
    // Padding to 70 and adding "Page:" and four characters gives 79, the length of the rule.
    if (title.size() < 70) title.resize(70, ' ');
    PageHeader header;
    header.title = title + "Page:" + pagePart;
    header.columns = "Year Numbr  Date   Payee                      Amount CCCT Memo";
    header.rule = std::string(79, '-');
    return header;
}
