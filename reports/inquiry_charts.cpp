/*
 * Keeps the one chart control of inquiry mode and the data behind its picture in a shared state.
 * ShowInquiryChart collects the items, builds the register from them and the balance, and hands
 * the control a new picture. The items and the series letters stay behind so that
 * ClickedChartItems can turn a clicked part back into records. Hiding the chart keeps all of this;
 * DestroyInquiryChart drops it.
 */
#include "reports/inquiry_charts.h"

#include <algorithm>
#include <optional>
#include <string>

#include "appcore/app_state.h"
#include "ledger/account_data.h"
#include "ledger/cents.h"
#include "ledger/check_register.h"
#include "ledger/ledger_item.h"
#include "ledger/year_summary.h"
#include "reports/chart_pictures.h"
#include "reports/register_report.h"
#include "resources/resource.h"
#include "statements/import_sets.h"

namespace {

// Lives while inquiry mode lasts.
struct ChartState {
    HWND chart = NULLHANDLE;
    bool shown = false;
    InquiryChart kind = InquiryChart::kSpending;
    int year = 0;
    std::vector<char> letters;       // the category of each series of the spending chart
    std::vector<CheckRecord> items;  // every item of the data set, for a clicked part
};

ChartState state;

// SWP_SHOW also brings a hidden chart back, so a caller that only wants to resize must check
// state.shown first.
void FitTo(HWND client) {
    RECTL r{};
    WinQueryWindowRect(client, &r);
    WinSetWindowPos(state.chart, HWND_TOP, 0, 0, r.xRight - r.xLeft, r.yTop - r.yBottom,
                    SWP_MOVE | SWP_SIZE | SWP_SHOW);
}

// The category names come from the category data set when it can be read;
// without them the letters alone name the parts.
CategoryNames Names() {
    CategoryNames names{};
    std::string error;
    // After a failed read the names are reset, so none that were already filled in remain.
    if (!ReadCategoryNames(AccountDataSetName(app.categoryFileName), &names, &error)) names = CategoryNames{};
    return names;
}

// The balances of the statements imported into the account (kept beside its
// check data set); none when nothing was imported yet.
std::vector<StatementPoint> StatementBalances() {
    std::vector<StatementPoint> points;
    const std::string fileName = std::string(app.checkFileName) + "Stm";
    IsamFile file{};
    // A data set that cannot be opened counts as no statements, and the chart is drawn without
    // them.
    if (OpenAccountDataSet(&file, fileName.c_str(), &kImportedStatementDescriptor) != ISAM_OK) return points;
    ImportedStatementRecord record{};
    // ReadFirstISAM places the walk; the first ReadNextISAM returns that record.
    if (ReadFirstISAM(&file, 1, "", &record) == ISAM_OK) {
        while (ReadNextISAM(&file, 1, &record) == ISAM_OK) {
            // Ends the text inside its field, so that parsing cannot run on into the next one.
            record.periodEnd[sizeof record.periodEnd - 1] = '\0';
            const std::optional<ItemDate> date = ParseItemDate(record.periodEnd);
            Cents balance = 0;
            // A record without a balance, with an unreadable date or with an amount that does not
            // convert is passed over; the walk goes on.
            if (record.hasBalance && date && CentsFromAmount(record.balance, &balance))
                points.push_back(StatementPoint{*date, balance});
        }
    }
    // The points are already in memory, so a failed close does not change the result.
    const int16_t closed = CloseISAM(&file);
    (void)closed;
    return points;
}

}  // namespace

void ShowInquiryChart(HWND client, InquiryChart kind, IsamFile* checks, double balance, int year) {
    if (state.chart == NULLHANDLE)
        state.chart =
            WinCreateWindow(client, WC_CHART, "", 0, 0, 0, 1, 1, client, HWND_TOP, IDC_INQUIRY_CHART, nullptr, nullptr);
    state.kind = kind;
    state.year = year;
    // Holds items of all years in number order; the year is picked out later, both for the picture
    // and for a click.
    state.items = CollectRegisterItems(checks, RegisterOrder::kNumber);
    Cents balanceCents = 0;
    // A balance that does not convert counts as 0, and the chart is still drawn.
    if (!CentsFromAmount(balance, &balanceCents)) balanceCents = 0;
    const Register reg = BuildRegister(balanceCents, ItemsFromRecords(state.items));
    const bool hasItems = !YearOf(reg, year).lines.empty();
    if (kind == InquiryChart::kSpending) {
        SpendingPicture picture = SpendingChart(MonthlyCategoryDebits(reg, year), Names(), year, hasItems);
        // Must change together with the picture, since a click reports only the number of a
        // series.
        state.letters = picture.letters;
        WinSetChartData(state.chart, &picture.chart);
    } else {
        state.letters.clear();
        const CHARTDATA chart = BalanceChart(DailyBalances(reg, year), StatementBalances(), year, hasItems);
        WinSetChartData(state.chart, &chart);
    }
    FitTo(client);
    state.shown = true;
}

bool InquiryChartShown() { return state.shown; }

InquiryChart ShownInquiryChart() { return state.kind; }

// Only the shown flag changes, so ShownInquiryChart can still name the last chart when another
// year is chosen.
void HideInquiryChart() {
    if (state.chart != NULLHANDLE) WinShowWindow(state.chart, FALSE);
    state.shown = false;
}

// Resetting the state also clears the handle, which makes the next ShowInquiryChart create a new
// control.
void DestroyInquiryChart() {
    if (state.chart != NULLHANDLE) WinDestroyWindow(state.chart);
    state = ChartState{};
}

void FitInquiryChart(HWND client) {
    if (state.shown) FitTo(client);
}

// Without a shown chart the result is false and the control is not called.
bool PrintInquiryChart() { return state.shown && WinPrintChart(state.chart); }

bool SaveInquiryChart(const char* path) { return state.shown && WinSaveChartImage(state.chart, path); }

bool ClickedChartItems(MPARAM mp1, MPARAM mp2, std::vector<CheckRecord>* items) {
    if (!state.shown || state.kind != InquiryChart::kSpending || SHORT1FROMMP(mp1) != IDC_INQUIRY_CHART ||
        SHORT2FROMMP(mp1) != CN_PARTCLICKED)
        return false;
    const size_t series = SHORT1FROMMP(mp2);
    // The message counts months from 0: series 1 with month value 2 means letters[1] in March.
    const int month = SHORT2FROMMP(mp2) + 1;
    // Checked before letters is indexed; on this and the earlier false return, items is left as it
    // was.
    if (series >= state.letters.size() || month < 1 || month > 12) return false;
    const char letter = state.letters[series];
    items->clear();
    for (const CheckRecord& record : state.items) {
        const LedgerItem item = ItemFromRecord(record);
        // These tests match those of SpendingPartItems, and a change to one belongs in the other.
        if (item.voided || item.isCredit || item.category != letter || !item.date) continue;
        if (item.date->year == state.year && item.date->month == month) items->push_back(record);
    }
    return true;
}
