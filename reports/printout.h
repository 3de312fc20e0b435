// Page headers and the printed copy of a report.
//
// Printer conventions, shared by every printed report: every line ends in
// "\n\r" (line feed, then carriage return); pages are numbered from 1 and each
// starts with its report's header; a form feed (0x0C) comes before every page
// header except the first; nothing follows a report's last line. Colours are
// not printed.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

// The three text lines at the top of a report page: title, column header,
// rule. On the screen an empty row lies between title and column header; on
// paper an empty line.
struct PageHeader {
    std::string title;
    std::string columns;
    std::string rule;
};

// Page 0 is the screen (the title reads "Page: N/A").
using HeaderMaker = std::function<PageHeader(int page)>;
using PrintSink = std::function<void(std::string_view bytes)>;

// Report lines under each header on paper; with the header's four printed
// lines a page holds 57.
inline constexpr int kLinesPerPrintedPage = 53;

// The bytes of one page header on paper.
std::string PrintedHeader(const PageHeader& header, int page);

// Copies lines 0 to LASTLINEINDEX of the open report line file REPORT to
// SINK, under a header from HEADER on every page. False when a line could not
// be read (what came before it has been sent).
bool PrintReportLines(std::FILE* report, int lastLineIndex, const HeaderMaker& header, const PrintSink& sink);
