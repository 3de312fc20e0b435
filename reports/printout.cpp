/*
 * Turns a finished report line file into a stream of printer bytes, handing the sink one header or
 * line at a time.
 */
#include "reports/printout.h"

#include "reports/report_file.h"

namespace {
const char kLineEnd[] = "\n\r";
const char kFormFeed[] = "\f";
}  // namespace

std::string PrintedHeader(const PageHeader& header, int page) {
    std::string out;
    if (page != 1) out += kFormFeed;
    out += header.title;
    out += kLineEnd;
    out += kLineEnd;
    out += header.columns;
    out += kLineEnd;
    out += header.rule;
    out += kLineEnd;
    return out;
}

bool PrintReportLines(std::FILE* report, int lastLineIndex, const HeaderMaker& header, const PrintSink& sink) {
    int page = 1;
    int lineOnPage = kLinesPerPrintedPage + 1;  // the first line starts a page
    for (int k = 0; k <= lastLineIndex; ++k) {
        // Checked before a line, not after, so a full last page brings no empty one: 53 lines give
        // one header, the 54th starts page 2. A lastLineIndex of -1 sends nothing and succeeds.
        if (lineOnPage > kLinesPerPrintedPage) {
            sink(PrintedHeader(header(page), page));
            ++page;
            lineOnPage = 1;
        }
        ReportLine line;
        if (!ReadReportLine(report, k, &line)) return false;
        std::string text = line.text;
        text += kLineEnd;
        sink(text);
        ++lineOnPage;
    }
    return true;
}
