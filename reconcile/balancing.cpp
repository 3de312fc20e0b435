#include "reconcile/balancing.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

const char kLineEnd[] = "\n\r";
const char kFormFeed[] = "\f";

// A field's text as printf takes it: "%.*s" with this length never reads
// past the field, even when the stored bytes hold no NUL.
int Width(std::string_view text) { return static_cast<int>(text.size()); }

// A letter for the category column; a record without one (or with a control
// byte there) shows a blank, so no stray byte reaches the printer.
char CategoryMark(char category) {
    return std::isprint(static_cast<unsigned char>(category)) ? category : ' ';
}

// Sums of amounts kept in cents can land a hair below zero; shown with two
// decimals they read 0.00, never -0.00.
double Shown(double value) { return std::fabs(value) < 0.005 ? 0.0 : value; }

void Print(BalancingState& state, std::string_view text) {
    if (state.print) state.print(text);
}

std::string TitleLine(const BalancingState& state) {
    char line[160];
    std::snprintf(line, sizeof line, "%-5s %-22s %-38s %-5s %5d\n\r\n\r", "Date:", state.reportDate.c_str(),
                  "Check Balancing Report", "Page:", state.pageNumber);
    return line;
}

std::string ColumnHeaderLine() {
    char line[80];
    std::snprintf(line, sizeof line, " %-6s%-6s %-26s %8s %-3s %-4s\n\r", "No", "Date", "Payee", "Amount", "CCC",
                  "Memo");
    return line;
}

std::string RuleLine() { return std::string(79, '_') + kLineEnd; }

// Every listed item is open: 'N' in the first status column.
std::string ItemLine(const CheckRecord& item) {
    const std::string_view date = FieldText(item.date);
    const std::string_view payee = FieldText(item.payee);
    const std::string_view memo = FieldText(item.memo);
    char line[512];
    std::snprintf(line, sizeof line, "%4d %-8.*s %-26.*s %8.2f %c%c%c %-30.*s\n\r", item.itemNumber, Width(date),
                  date.data(), Width(payee), payee.data(), item.amount, 'N', item.isCredit != 0 ? '+' : '-',
                  CategoryMark(item.category), Width(memo), memo.data());
    return line;
}

std::string SummaryLine(const char* label, double value) {
    char line[512];
    std::snprintf(line, sizeof line, "%-20s %9.2f", label, Shown(value));
    return line;
}

}  // namespace

double ReadStatementBalance(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    // A digit or a decimal point must follow: a second sign, "inf" or "nan"
    // are not a balance.
    if (at == text.size() || !(std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == '.')) return 0.0;
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    (void)end;
    if (error != std::errc() || !std::isfinite(value)) return 0.0;
    return negative ? -value : value;
}

void BeginBalancing(BalancingState& state, bool toPrinter, double bankBalance, std::string_view reportDate) {
    state.balancingToPrinter = toPrinter;
    state.linesPerPage = kBalancingLinesPerPage;
    state.pageNumber = 1;
    state.lineOnPage = 99;
    state.outstandingCredits = 0.0;
    state.outstandingDebits = 0.0;
    state.balancingAmount = 0.0;
    state.discrepancy = 0.0;
    state.bankBalance = bankBalance;
    state.reportDate = reportDate;
}

void PutBalancingHeader(BalancingState& state) {
    state.lineOnPage = 1;
    if (!state.balancingToPrinter) return;
    if (state.pageNumber != 1) Print(state, kFormFeed);
    Print(state, TitleLine(state));
    state.lineOnPage += 2;
    Print(state, ColumnHeaderLine());
    Print(state, RuleLine());
    state.lineOnPage += 1;
    state.pageNumber += 1;
}

void AccountOpenItem(BalancingState& state, const CheckRecord& item) {
    if (state.balancingToPrinter) {
        if (state.lineOnPage > state.linesPerPage) PutBalancingHeader(state);
        Print(state, ItemLine(item));
        state.lineOnPage += 1;
    }
    if (item.voided != 0) return;
    if (item.isCredit != 0) {
        state.outstandingCredits += item.amount;
    } else {
        state.outstandingDebits += item.amount;
    }
}

void PutBalancingSummary(BalancingState& state, double balance,
                         const std::function<void(int row, std::string_view line)>& drawLine) {
    PutBalancingHeader(state);
    state.lineOnPage += 2;
    state.balancingAmount = state.outstandingCredits - state.outstandingDebits + state.bankBalance;
    state.discrepancy = state.balancingAmount - balance;
    const std::string lines[] = {
        SummaryLine("Bank Balance =====>", state.bankBalance),
        SummaryLine(" + Outstanding + =>", state.outstandingCredits),
        SummaryLine(" - Outstanding - =>", state.outstandingDebits),
        SummaryLine(" = Balancing Amt =>", state.balancingAmount),
        SummaryLine("Pennant Bal. ===>", balance),
        SummaryLine("Discrepancy ======>", state.discrepancy),
    };
    for (const std::string& line : lines) {
        if (state.balancingToPrinter) {
            Print(state, line + kLineEnd);
        } else if (drawLine) {
            drawLine(state.lineOnPage, line);
        }
        state.lineOnPage += 1;
    }
}
