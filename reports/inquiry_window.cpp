#include "reports/inquiry_window.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "appcore/activity_windows.h"
#include "appcore/app_state.h"
#include "appcore/courier_font.h"
#include "appcore/dialog_utils.h"
#include "appcore/help_dialog.h"
#include "appcore/open_account.h"
#include "reports/inquiry_charts.h"
#include "reports/inquiry_matches.h"
#include "reports/inquiry_years.h"
#include "reports/payee_report.h"
#include "reports/printout.h"
#include "reports/register_report.h"
#include "reports/report_file.h"
#include "reports/summary_report.h"
#include "reports/year_matches_report.h"
#include "resources/resource.h"

static_assert(kReportBlack == CLR_BLACK && kReportBlue == CLR_BLUE && kReportRed == CLR_RED,
              "report lines carry the window layer's colour indexes");

namespace {

const ULONG kStartInquiry = WM_USER + 1;
const ULONG kOpenMatch = WM_USER + 2;  // Enter on a line of the matches of every year
const SHORT kInquiryHelpTopic = 20;
const LONG kFontId = 1;
const char kFontFile[] = "C:\\OS2\\DLL\\COURIER.FON";
const char kFontFileOnPath[] = "COURIER.FON";
const int kRowWidth = 80;  // every row is drawn blank-filled to this width, so it covers what it showed
const LONG kTextLeft = 5;

enum class Shown { kNone, kRegister, kPayee, kSummary, kMatches };

const char kArchivedReadOnly[] = "An archived year cannot be changed";

// Lives while inquiry mode lasts.
struct Inquiry {
    bool active = false;  // set up (the start-up message has run)
    Shown shown = Shown::kNone;
    RegisterOrder order = RegisterOrder::kNumber;
    int topLine = 0;        // report line shown in the first data row
    int lastLineIndex = 0;  // of the report line file
    LONG visibleRows = 0;   // line slots below the page header; rows 1 to visibleRows - 1 are drawn
    LONG lineHeight = 12;
    HPS ps = NULLHANDLE;  // taken once, kept until inquiry mode ends
    RECTL client{};       // its top lowered below the page header once that is drawn
    RECTL scroll{};       // what a one-line scroll moves
    RECTL scrollClip{};
    std::FILE* report = nullptr;  // "Temp", open for reading while a report is shown
    HWND menu = NULLHANDLE;
    bool checksOpen = false;
    bool payeesOpen = false;
    PVOID mainProcedure = nullptr;  // the client's procedure before inquiry mode took its place
    // The matches of every year: the line selected (a report line index) and
    // what the status line under them says.
    int selected = 0;
    std::string status;
};

Inquiry inquiry;

HWND ScrollBar() { return WinWindowFromID(app.frameWindow, FID_VERTSCROLL); }

// ---- font ----------------------------------------------------------------------

void LoadCourierFonts() {
    if (!GpiLoadFonts(app.anchorBlock, kFontFile)) GpiLoadFonts(app.anchorBlock, kFontFileOnPath);
}

void UnloadCourierFonts() {
    if (!GpiUnloadFonts(app.anchorBlock, kFontFile)) GpiUnloadFonts(app.anchorBlock, kFontFileOnPath);
}

// The Courier font of average width 8 and baseline extent 10, or else the
// first Courier font there is; without any the window keeps its own font.
void SelectInquiryFont() {
    FONTMETRICS fonts[kMaxCourierFonts]{};
    const LONG count = QueryCourierFonts(inquiry.ps, fonts);
    if (count == 0) {
        FONTMETRICS own{};
        GpiQueryFontMetrics(inquiry.ps, sizeof own, &own);
        inquiry.lineHeight = std::max<LONG>(own.lMaxBaselineExt, 1) + 2;
        return;
    }
    const FONTMETRICS* chosen = &fonts[0];
    for (LONG i = 0; i < count; ++i) {
        if (fonts[i].lAveCharWidth == 8 && fonts[i].lMaxBaselineExt == 10) {
            chosen = &fonts[i];
            break;
        }
    }
    const STR8 name{{'I', 'N', 'Q', 'U', 'I', 'R', 'Y', ' '}};
    SelectCourierFont(inquiry.ps, name, kFontId, *chosen);
    inquiry.lineHeight = std::max<LONG>(chosen->lMaxBaselineExt, 1) + 2;
}

// ---- drawing ---------------------------------------------------------------------

// Draws TEXT, blank-filled to 80 characters, opaque over the band from
// BELOW under its baseline Y to ABOVE over it.
void DrawBand(const std::string& text, LONG y, LONG below, LONG above) {
    std::string row = text;
    if (row.size() < kRowWidth) row.resize(kRowWidth, ' ');
    const POINTL at{kTextLeft, y};
    const RECTL band{inquiry.client.xLeft, y - below, inquiry.client.xRight, y + above};
    GpiCharStringPosAt(inquiry.ps, &at, &band, CHS_OPAQUE | CHS_CLIP, static_cast<LONG>(row.size()), row.c_str(),
                       nullptr);
}

// Data row R (from 1) showing report line INDEX; a line beyond the report
// is blank.
void DrawRow(LONG row, int index, LONG* colour) {
    ReportLine line;
    std::string text;
    if (index <= inquiry.lastLineIndex && ReadReportLine(inquiry.report, index, &line)) {
        text = line.text;
        *colour = line.colour;
    }
    GpiSetColor(inquiry.ps, *colour);
    const bool selected = inquiry.shown == Shown::kMatches && index == inquiry.selected && !text.empty();
    if (selected) GpiSetBackColor(inquiry.ps, CLR_PALEGRAY);
    DrawBand(text, inquiry.client.yTop - row * inquiry.lineHeight, 4, inquiry.lineHeight - 2);
    if (selected) GpiSetBackColor(inquiry.ps, CLR_BACKGROUND);
}

// Draws rows 1 to ROWS - 1 from report line FIRST; FIRST becomes the top line.
void DrawReportRows(int first, LONG rows) {
    LONG colour = CLR_BLACK;
    for (LONG r = 1; r < rows; ++r) DrawRow(r, first + static_cast<int>(r) - 1, &colour);
    inquiry.topLine = first;
}

void PutHeader(const PageHeader& header) {
    GpiSetColor(inquiry.ps, CLR_BLUE);
    const LONG lh = inquiry.lineHeight;
    const LONG y = inquiry.client.yTop - lh - 2;
    DrawBand(header.title, y, 2, lh - 1);
    DrawBand(header.columns, y - 2 * lh, 2, lh - 1);
    DrawBand(header.rule, y - 3 * lh, 2, lh - 1);
    inquiry.client.yTop -= 4 * lh;
}

void PutRegisterHeader() { PutHeader(RegisterHeader(inquiry.order, app.lastDate, 0, ChosenYear())); }
void PutPayeeHeader() { PutHeader(PayeeHeader(app.lastDate, 0, ChosenYear())); }

// The status line under the matches of every year takes the client's bottom row.
void PutMatchesStatus() {
    const LONG lh = inquiry.lineHeight;
    GpiSetColor(inquiry.ps, CLR_BLUE);
    DrawBand(inquiry.status, inquiry.client.yBottom + 4, 4, lh - 4);
    inquiry.client.yBottom += lh;
}

// The summary's year: the archived year chosen, else today's.
int SummaryYear() {
    if (ChosenYear() != 0) return ChosenYear();
    DATETIME now{};
    DosGetDateTime(&now);
    return now.year;
}

// Rows are counted from the client's top edge, below the page header when a
// report is shown.
void MeasureRows() {
    const LONG lh = inquiry.lineHeight;
    inquiry.visibleRows = std::max<LONG>((inquiry.client.yTop - inquiry.client.yBottom) / lh, 0);
    const LONG top = inquiry.client.yTop;
    inquiry.scroll =
        RECTL{inquiry.client.xLeft, top - (inquiry.visibleRows - 1) * lh, inquiry.client.xRight + 4, top + lh};
    inquiry.scrollClip =
        RECTL{inquiry.client.xLeft, top - 1 - (inquiry.visibleRows - 1) * lh, inquiry.client.xRight + 2, top - 1};
}

void SetScrollBar(int position) {
    const int last = inquiry.lastLineIndex == 0 ? 1 : inquiry.lastLineIndex;
    WinSendMsg(ScrollBar(), SBM_SETSCROLLBAR, MPFROMSHORT(position), MPFROM2SHORT(0, last));
}

void RepaintInquiry(HWND hwnd, int first) {
    // Everything is drawn through the kept presentation space; the paint
    // only validates the window.
    WinEndPaint(WinBeginPaint(hwnd, NULLHANDLE, nullptr));
    WinQueryWindowRect(hwnd, &inquiry.client);
    WinFillRect(inquiry.ps, &inquiry.client, CLR_BACKGROUND);
    if (inquiry.shown == Shown::kPayee) PutPayeeHeader();
    if (inquiry.shown == Shown::kRegister) PutRegisterHeader();
    if (inquiry.shown == Shown::kSummary) PutHeader(SummaryHeader(app.lastDate, 0, SummaryYear()));
    if (inquiry.shown == Shown::kMatches) {
        PutHeader(YearMatchesHeader(YearMatchesText(), app.lastDate, 0));
        PutMatchesStatus();
    }
    MeasureRows();
    GpiSetColor(inquiry.ps, CLR_BLACK);
    DrawReportRows(first, inquiry.visibleRows);
    SetScrollBar(first);
}

// ---- start-up and leaving --------------------------------------------------------------

void OpenReportDataSets() {
    inquiry.checksOpen = OpenAccountDataSet(&app.checkSet, app.checkFileName) == ISAM_OK;
    inquiry.payeesOpen = OpenAccountDataSet(&app.payeeSet, app.payeeFileName) == ISAM_OK;
}

void SetFrameMenu(ULONG menu) {
    inquiry.menu = WinLoadMenu(app.frameWindow, NULLHANDLE, menu);
    WinSendMsg(app.frameWindow, WM_UPDATEFRAME, MPFROMLONG(FCF_MENU), MPVOID);
}

void ShowError(HWND hwnd, const char* text);

// Shows the report just written into the file Temp (LASTLINEINDEX its last
// line, negative when it could not be written) from its first line, and
// lets it be printed; when it cannot be read back, says so.
void ShowWrittenReport(HWND hwnd, int lastLineIndex) {
    if (lastLineIndex >= 0) {
        inquiry.lastLineIndex = lastLineIndex;
        inquiry.report = std::fopen(kReportFileName, "rb");
    }
    RepaintInquiry(hwnd, 0);
    if (inquiry.report == nullptr) {
        ShowError(hwnd, "The report could not be written into the file Temp");
        return;
    }
    SetMenuItemEnabled(inquiry.menu, CMD_PRINT_REPORT, 1);
}

// The matches of every year Find handed over, the first one selected.
void ShowMatches(HWND hwnd) {
    if (inquiry.report != nullptr) std::fclose(inquiry.report);
    inquiry.report = nullptr;
    inquiry.shown = Shown::kMatches;
    inquiry.selected = 0;
    inquiry.status.clear();
    inquiry.lastLineIndex = 0;
    ShowWrittenReport(hwnd, WriteYearMatches(kReportFileName, YearMatches()));
}

MRESULT StartInquiry(HWND hwnd) {
    inquiry.shown = Shown::kNone;
    LoadCourierFonts();
    OpenReportDataSets();
    SetFrameMenu(IDM_INQUIRY);
    SetMenuItemEnabled(inquiry.menu, CMD_PRINT_REPORT, 0);
    PrepareYearMenu(inquiry.menu);
    WinSetWindowText(app.frameWindow, "Inquiry");
    inquiry.ps = WinGetPS(hwnd);
    SelectInquiryFont();
    // An empty report line file, made afresh for its owner only.
    ReportLineWriter(kReportFileName).Finish();
    inquiry.lastLineIndex = 0;
    inquiry.topLine = 0;
    WinQueryWindowRect(hwnd, &inquiry.client);
    MeasureRows();
    WinFillRect(inquiry.ps, &inquiry.client, CLR_BACKGROUND);
    WinPostMsg(ScrollBar(), SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 999));
    inquiry.active = true;
    if (HaveYearMatches()) ShowMatches(hwnd);
    return MRFROMLONG(0);
}

MRESULT LeaveInquiry(HWND hwnd) {
    if (!inquiry.active) return MRFROMLONG(0);
    WinPostMsg(ScrollBar(), SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 1));
    if (inquiry.checksOpen) CloseISAM(&app.checkSet);
    if (inquiry.payeesOpen) CloseISAM(&app.payeeSet);
    CloseYear();
    ForgetYearMatches();
    if (inquiry.report != nullptr) std::fclose(inquiry.report);
    ::unlink(kReportFileName);
    DestroyInquiryChart();
    GpiSetColor(inquiry.ps, CLR_BLACK);
    GpiSetCharSet(inquiry.ps, LCID_DEFAULT);
    GpiDeleteSetId(inquiry.ps, kFontId);
    WinReleasePS(inquiry.ps);
    UnloadCourierFonts();
    SetFrameMenu(IDM_MAIN);
    WinSetWindowText(app.frameWindow, app.titleText);
    PVOID mainProcedure = inquiry.mainProcedure;
    inquiry = Inquiry{};
    WinSetWindowPtr(hwnd, QWP_PFNWP, mainProcedure);
    RepaintMainWindow();
    return MRFROMLONG(0);
}

// ---- reports ---------------------------------------------------------------------------

struct Selection {
    USHORT command;
    Shown shown;
    RegisterOrder order;
};

const Selection kSelections[] = {
    {CMD_BY_NUMBER, Shown::kRegister, RegisterOrder::kNumber},
    {CMD_BY_PAYEE, Shown::kRegister, RegisterOrder::kPayee},
    {CMD_BY_DATE, Shown::kRegister, RegisterOrder::kDate},
    {CMD_BY_CREDIT_DEBIT, Shown::kRegister, RegisterOrder::kDbCr},
    {CMD_BY_CATEGORY, Shown::kRegister, RegisterOrder::kCategory},
    {CMD_BY_TAX_ITEM, Shown::kRegister, RegisterOrder::kTaxItem},
    {CMD_PAYEE_INQUIRY, Shown::kPayee, RegisterOrder::kNumber},
    {CMD_SUMMARY_BY_CATEGORY, Shown::kSummary, RegisterOrder::kNumber},
};

void ShowError(HWND hwnd, const char* text) {
    WinMessageBox(HWND_DESKTOP, hwnd, text, "Error", 0, MB_OK | MB_CRITICAL);
}

void DrawProgress(const char* text, int row) {
    const POINTL at{kTextLeft, inquiry.client.yTop - row * inquiry.lineHeight};
    GpiCharStringAt(inquiry.ps, &at, static_cast<LONG>(std::strlen(text)), text);
}

void RetrieveReport(HWND hwnd, const Selection& selection) {
    HideInquiryChart();
    SetMenuItemEnabled(inquiry.menu, CMD_SAVE_CHART_PNG, 0);
    if (inquiry.report != nullptr) std::fclose(inquiry.report);
    inquiry.report = nullptr;
    WinQueryWindowRect(hwnd, &inquiry.client);
    WinFillRect(inquiry.ps, &inquiry.client, CLR_BACKGROUND);
    WinSetPointer(HWND_DESKTOP, app.waitPointer);
    inquiry.lastLineIndex = 0;
    GpiSetColor(inquiry.ps, CLR_BLACK);
    DrawProgress("Retrieving Data...", 1);

    inquiry.shown = selection.shown;
    inquiry.order = selection.order;
    IsamFile* archived = ChosenYear() != 0 ? YearChecks(&app.checkSet) : nullptr;
    const int lastLineIndex =
        selection.shown == Shown::kSummary
            ? WriteSummaryReport(kReportFileName,
                                 CollectRegisterItems(YearChecks(&app.checkSet), RegisterOrder::kNumber),
                                 InquiryCategoryNames(), SummaryYear())
        : selection.shown == Shown::kPayee ? WritePayeeReport(kReportFileName, &app.payeeSet, archived)
                                           : WriteRegisterReport(kReportFileName, selection.order,
                                                                 YearChecks(&app.checkSet), YearBalance(app.balance));
    DrawProgress("Data retrieval completed...", 2);
    WinSetPointer(HWND_DESKTOP, app.arrowPointer);
    ShowWrittenReport(hwnd, lastLineIndex);
}

// What a printout is called after the account's name: "Payee Report", or
// "Check Register by Date" and so on.
std::string PrintedReportName(Shown shown, RegisterOrder order) {
    const std::string year = ChosenYear() != 0 ? " " + std::to_string(ChosenYear()) : std::string();
    if (shown == Shown::kPayee) return "Payee Report" + year;
    if (shown == Shown::kSummary) return "Summary by Category " + std::to_string(SummaryYear());
    if (shown == Shown::kMatches) return "Found in All Years";
    std::string title = RegisterOrderTitle(order);  // "(by Date)     "
    title = title.substr(0, title.find(')'));
    if (!title.empty() && title[0] == '(') title.erase(0, 1);
    return (title.empty() ? "Check Register" : "Check Register " + title) + year;
}

APIRET OpenPrinter(HFILE* printer) {
    ULONG action = 0;
    return DosOpen("PRN", printer, &action, 0, FILE_NORMAL, OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_REPLACE_IF_EXISTS,
                   OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYWRITE, nullptr);
}

void PrintReport(HWND hwnd) {
    if (inquiry.report == nullptr) return;
    WinSetPointer(HWND_DESKTOP, app.waitPointer);
    NamePrintJob(PrintedReportName(inquiry.shown, inquiry.order).c_str());
    HFILE printer = NULLHANDLE;
    if (OpenPrinter(&printer) != NO_ERROR) {
        WinSetPointer(HWND_DESKTOP, app.arrowPointer);
        ShowError(hwnd, "No printer found");
        return;
    }
    const Shown shown = inquiry.shown;
    const RegisterOrder order = inquiry.order;
    bool written = true;
    const bool complete = PrintReportLines(
        inquiry.report, inquiry.lastLineIndex,
        [shown, order](int page) {
            if (shown == Shown::kSummary) return SummaryHeader(app.lastDate, page, SummaryYear());
            if (shown == Shown::kMatches) return YearMatchesHeader(YearMatchesText(), app.lastDate, page);
            return shown == Shown::kPayee ? PayeeHeader(app.lastDate, page, ChosenYear())
                                          : RegisterHeader(order, app.lastDate, page, ChosenYear());
        },
        [printer, &written](std::string_view bytes) {
            ULONG count = 0;
            if (DosWrite(printer, bytes.data(), static_cast<ULONG>(bytes.size()), &count) != NO_ERROR ||
                count != bytes.size())
                written = false;
        });
    if (DosClose(printer) != NO_ERROR) written = false;
    WinSetPointer(HWND_DESKTOP, app.arrowPointer);
    if (!complete || !written) ShowError(hwnd, "The report could not be printed completely");
}

// ---- charts ------------------------------------------------------------------------------

// The year the charts show: the archived year chosen, else the current one.
int ChartYear() {
    if (ChosenYear() != 0) return ChosenYear();
    DATETIME now{};
    DosGetDateTime(&now);
    return now.year;
}

void ShowChart(HWND hwnd, InquiryChart kind) {
    WinSetPointer(HWND_DESKTOP, app.waitPointer);
    ShowInquiryChart(hwnd, kind, YearChecks(&app.checkSet), YearBalance(app.balance), ChartYear());
    WinSetPointer(HWND_DESKTOP, app.arrowPointer);
    SetMenuItemEnabled(inquiry.menu, CMD_PRINT_REPORT, 1);
    SetMenuItemEnabled(inquiry.menu, CMD_SAVE_CHART_PNG, 1);
}

// The chart goes to the printer as a page of its own, not through the
// printer device; the device is opened only to ask, as a report's printing
// does, whether there is a printer (closed with nothing written, it prints
// nothing).
void PrintChart(HWND hwnd) {
    HFILE printer = NULLHANDLE;
    if (OpenPrinter(&printer) != NO_ERROR) {
        ShowError(hwnd, "No printer found");
        return;
    }
    DosClose(printer);
    NamePrintJob("Chart");
    if (!PrintInquiryChart()) ShowError(hwnd, "The chart could not be printed");
}

// Asks for the file (a name without ".png" gets it), and whether to replace
// a file of that name.
void SaveChart(HWND hwnd) {
    FILEDLG dialog;
    dialog.fl = FDS_SAVEAS_DIALOG;
    dialog.pszTitle = "Save Chart as PNG";
    dialog.pszFilter = "PNG pictures (*.png)";
    dialog.pszFile = "Chart.png";
    if (WinFileDlg(hwnd, &dialog) != DID_OK) return;
    std::string path = dialog.szFullFile;
    if (path.size() < 4 || path.compare(path.size() - 4, 4, ".png") != 0) path += ".png";
    if (::access(path.c_str(), F_OK) == 0) {
        const std::string question = "The file " + path.substr(path.find_last_of('/') + 1) + " exists. Replace it?";
        if (WinMessageBox(HWND_DESKTOP, hwnd, question.c_str(), "Save Chart", 0, MB_YESNO) != MBID_YES) return;
    }
    if (!SaveInquiryChart(path.c_str())) ShowError(hwnd, ("The chart could not be saved as " + path).c_str());
}

// A click on a part of a bar lists that month's items of that category as a
// register by category, in place of the chart.
MRESULT ChartClicked(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    std::vector<CheckRecord> items;
    if (!inquiry.active || !ClickedChartItems(mp1, mp2, &items)) return MRFROMLONG(0);
    HideInquiryChart();
    SetMenuItemEnabled(inquiry.menu, CMD_SAVE_CHART_PNG, 0);
    if (inquiry.report != nullptr) std::fclose(inquiry.report);
    inquiry.report = nullptr;
    inquiry.shown = Shown::kRegister;
    inquiry.order = RegisterOrder::kCategory;
    inquiry.lastLineIndex = 0;
    ShowWrittenReport(hwnd, WriteRegisterLines(kReportFileName, inquiry.order, items, YearBalance(app.balance)));
    return MRFROMLONG(0);
}

// ---- scrolling --------------------------------------------------------------------------

void LineUp(HWND hwnd) {
    if (inquiry.topLine == 0) return;
    if (inquiry.visibleRows >= 2) {
        WinScrollWindow(hwnd, 0, -inquiry.lineHeight, &inquiry.scroll, &inquiry.scrollClip, NULLHANDLE, nullptr, 0);
        LONG colour = CLR_BLACK;
        DrawRow(1, inquiry.topLine - 1, &colour);
    }
    inquiry.topLine -= 1;
}

void LineDown(HWND hwnd) {
    if (inquiry.topLine + 1 > inquiry.lastLineIndex) {
        inquiry.topLine = inquiry.lastLineIndex;
        return;
    }
    if (inquiry.visibleRows >= 2) {
        WinScrollWindow(hwnd, 0, inquiry.lineHeight, &inquiry.scroll, &inquiry.scrollClip, NULLHANDLE, nullptr, 0);
        LONG colour = CLR_BLACK;
        DrawRow(inquiry.visibleRows - 1, inquiry.topLine + static_cast<int>(inquiry.visibleRows) - 1, &colour);
    }
    inquiry.topLine += 1;
}

void JumpTo(int top) { DrawReportRows(std::clamp(top, 0, inquiry.lastLineIndex), inquiry.visibleRows); }

MRESULT Scroll(HWND hwnd, USHORT command, SHORT position) {
    if (!inquiry.active) return MRFROMLONG(0);
    // A client too small for a data row pages nowhere.
    const int page = static_cast<int>(std::max<LONG>(inquiry.visibleRows - 1, 0));
    switch (command) {
        case SB_LINEUP: LineUp(hwnd); break;
        case SB_LINEDOWN: LineDown(hwnd); break;
        case SB_PAGEUP: JumpTo(inquiry.topLine - page); break;
        case SB_PAGEDOWN: JumpTo(inquiry.topLine + page); break;
        case SB_SLIDERPOSITION: JumpTo(position); break;
        default: return MRFROMLONG(0);
    }
    WinPostMsg(ScrollBar(), SBM_SETPOS, MPFROMSHORT(inquiry.topLine), MPVOID);
    return MRFROMLONG(0);
}

// ---- the matches of every year ---------------------------------------------------------

// The matches are what the window shows (no chart over them).
bool MatchesShown() {
    return inquiry.active && inquiry.shown == Shown::kMatches && inquiry.report != nullptr && !InquiryChartShown();
}

// Selects match INDEX (kept within the list) and scrolls it into sight.
void SelectMatch(HWND hwnd, int index) {
    const int matches = inquiry.lastLineIndex;  // the closing line follows the last match
    inquiry.selected = std::clamp(index, 0, std::max(matches - 1, 0));
    inquiry.status.clear();
    const int rows = static_cast<int>(std::max<LONG>(inquiry.visibleRows - 1, 1));
    int top = inquiry.topLine;
    // The last match brings the count under it into sight as well.
    const int lowest = inquiry.selected == matches - 1 ? matches : inquiry.selected;
    if (inquiry.selected < top) top = inquiry.selected;
    if (lowest >= top + rows) top = std::max(lowest - rows + 1, 0);
    inquiry.topLine = top;
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

// Enter: a match of the current register opens in Data Corrections (inquiry
// mode ends first); one of an archived year is only read, and the status
// line says so.
MRESULT OpenMatch(HWND hwnd) {
    if (!MatchesShown()) return MRFROMLONG(0);
    if (!IsOpenableMatch(inquiry.selected)) {
        inquiry.status = kArchivedReadOnly;
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return MRFROMLONG(0);
    }
    const int number = YearMatches()[static_cast<std::size_t>(inquiry.selected)].record.itemNumber;
    const OpenItemFunction open = YearMatchOpener();
    LeaveInquiry(hwnd);
    if (open != nullptr) open(number);
    return MRFROMLONG(0);
}

MRESULT MatchKey(HWND hwnd, USHORT virtualKey) {
    const int page = static_cast<int>(std::max<LONG>(inquiry.visibleRows - 2, 1));
    switch (virtualKey) {
        case VK_UP: SelectMatch(hwnd, inquiry.selected - 1); break;
        case VK_DOWN: SelectMatch(hwnd, inquiry.selected + 1); break;
        case VK_PAGEUP: SelectMatch(hwnd, inquiry.selected - page); break;
        case VK_PAGEDOWN: SelectMatch(hwnd, inquiry.selected + page); break;
        case VK_HOME: SelectMatch(hwnd, 0); break;
        case VK_END: SelectMatch(hwnd, inquiry.lastLineIndex - 1); break;
        case VK_NEWLINE:
        case VK_ENTER: WinPostMsg(hwnd, kOpenMatch, MPVOID, MPVOID); break;
        case VK_F1:
            WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(CMD_TRANSACTION_HELP), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
            break;
        default: break;
    }
    return MRFROMLONG(0);
}

// A click selects the match drawn under the pointer; a double-click opens it
// as Enter does.
MRESULT MatchClicked(HWND hwnd, MPARAM mp1, bool twice) {
    if (!MatchesShown()) return MRFROMLONG(0);
    const LONG y = static_cast<SHORT>(SHORT2FROMMP(mp1));
    const LONG lh = inquiry.lineHeight;
    // Row R (from 1) spans from 4 below its baseline to LH - 2 above it.
    const LONG fromTop = inquiry.client.yTop + lh - 3 - y;
    if (fromTop < 0 || y < inquiry.client.yBottom) return MRFROMLONG(0);
    const LONG row = fromTop / lh;
    if (row < 1 || row >= inquiry.visibleRows) return MRFROMLONG(0);
    const int index = inquiry.topLine + static_cast<int>(row) - 1;
    if (index >= inquiry.lastLineIndex) return MRFROMLONG(0);
    SelectMatch(hwnd, index);
    if (twice) WinPostMsg(hwnd, kOpenMatch, MPVOID, MPVOID);
    return MRFROMLONG(0);
}

// Keys act by posting to the window itself, so they come in order after the
// message being handled.
MRESULT Key(HWND hwnd, USHORT flags, USHORT virtualKey) {
    if (!(flags & KC_VIRTUALKEY) || (flags & KC_KEYUP)) return MRFROMLONG(0);
    if (MatchesShown()) return MatchKey(hwnd, virtualKey);
    auto post = [hwnd](USHORT command, int position) {
        WinPostMsg(hwnd, WM_VSCROLL, MPFROMSHORT(FID_VERTSCROLL), MPFROM2SHORT(position, command));
    };
    switch (virtualKey) {
        case VK_PAGEUP: post(SB_PAGEUP, 0); break;
        case VK_PAGEDOWN: post(SB_PAGEDOWN, 0); break;
        case VK_HOME: post(SB_SLIDERPOSITION, 0); break;
        case VK_END: post(SB_SLIDERPOSITION, inquiry.lastLineIndex); break;
        case VK_UP: post(SB_LINEUP, 0); break;
        case VK_DOWN: post(SB_LINEDOWN, 0); break;
        case VK_F1:
            WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(CMD_TRANSACTION_HELP), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
            break;
        default: break;
    }
    return MRFROMLONG(0);
}

// Another year: the title names it, and the report shown is retrieved again
// from that year.
void ShowYear(HWND hwnd, USHORT command) {
    if (!ChooseYear(inquiry.menu, command)) ShowError(hwnd, "The archive of that year could not be opened");
    char title[32];
    if (ChosenYear() != 0)
        std::snprintf(title, sizeof title, "Inquiry %d", ChosenYear());
    else
        std::snprintf(title, sizeof title, "Inquiry");
    WinSetWindowText(app.frameWindow, title);
    if (InquiryChartShown()) return ShowChart(hwnd, ShownInquiryChart());
    if (inquiry.shown == Shown::kNone || inquiry.report == nullptr) return;
    for (const Selection& s : kSelections)
        if (s.shown == inquiry.shown && (s.shown != Shown::kRegister || s.order == inquiry.order))
            return RetrieveReport(hwnd, s);
}

MRESULT Command(HWND hwnd, USHORT command) {
    if (!inquiry.active) return MRFROMLONG(0);
    if (command >= CMD_YEAR_CURRENT && command < CMD_YEAR_ARCHIVED + ARCHIVED_YEAR_SLOTS) {
        ShowYear(hwnd, command);
        return MRFROMLONG(0);
    }
    for (const Selection& s : kSelections) {
        if (s.command != command) continue;
        RetrieveReport(hwnd, s);
        return MRFROMLONG(1);
    }
    switch (command) {
        case IDC_EXIT: WinPostMsg(hwnd, WM_CLOSE, MPFROMSHORT(1), MPVOID); break;
        case CMD_TRANSACTION_HELP:
        case CMD_HELP: ShowHelp(hwnd, kInquiryHelpTopic); break;
        case CMD_PRINT_REPORT:
            if (InquiryChartShown())
                PrintChart(hwnd);
            else
                PrintReport(hwnd);
            break;
        case CMD_SAVE_CHART_PNG:
            if (InquiryChartShown()) SaveChart(hwnd);
            break;
        case CMD_CHART_SPENDING: ShowChart(hwnd, InquiryChart::kSpending); break;
        case CMD_CHART_BALANCE: ShowChart(hwnd, InquiryChart::kBalance); break;
        default: break;
    }
    return MRFROMLONG(0);
}

MRESULT Paint(HWND hwnd) {
    if (inquiry.active) {
        RepaintInquiry(hwnd, inquiry.topLine);
    } else {
        WinEndPaint(WinBeginPaint(hwnd, NULLHANDLE, nullptr));
    }
    return MRFROMLONG(0);
}

}  // namespace

bool InquiryModeAllowed() {
    for (int i = 0; i < ActivityWindowCount(); ++i) {
        const ActivityWindow& w = ActivityWindows()[i];
        if (w.open != &AppState::accountWindowOpen && app.*w.open) return false;
    }
    return true;
}

void InquiriesCommand() {
    if (InquiryModeAllowed()) EnterInquiryMode();
}

void EnterInquiryMode() {
    inquiry = Inquiry{};
    inquiry.mainProcedure = WinQueryWindowPtr(app.clientWindow, QWP_PFNWP);
    WinSetWindowPtr(app.clientWindow, QWP_PFNWP, reinterpret_cast<PVOID>(INQWNDPROC));
    WinPostMsg(app.clientWindow, kStartInquiry, MPVOID, MPVOID);
}

MRESULT EXPENTRY INQWNDPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case kStartInquiry: return StartInquiry(hwnd);
        case kOpenMatch: return OpenMatch(hwnd);
        case WM_BUTTON1DOWN:
        case WM_BUTTON1DBLCLK: return MatchClicked(hwnd, mp1, msg == WM_BUTTON1DBLCLK);
        case WM_SIZE: FitInquiryChart(hwnd); return Paint(hwnd);
        case WM_PAINT: return Paint(hwnd);
        case WM_CONTROL: return ChartClicked(hwnd, mp1, mp2);
        case WM_COMMAND: return Command(hwnd, SHORT1FROMMP(mp1));
        case WM_VSCROLL: return Scroll(hwnd, SHORT2FROMMP(mp2), static_cast<SHORT>(SHORT1FROMMP(mp2)));
        case WM_CHAR: return Key(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp2));
        case WM_CLOSE: return LeaveInquiry(hwnd);
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}
