/*
 * Adds up the open items on each side of an account, compares them with a bank statement's
 * balance, and lays the result out as a paged text report or as rows on the screen. A run is
 * BeginBalancing, then AccountOpenItem for each item, then PutBalancingSummary; all three work on
 * one BalancingState, whose line and page counters decide when a header is due. The balancing
 * amount and the discrepancy are worked out only in the last step. The line builders return text
 * without touching the state, and text goes to the printer through Print.
 */
#include "reconcile/balancing.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// The title, column header and item lines spell this ending out in their format strings, so a
// change here has to be made there as well.
const char kLineEnd[] = "\n\r";
const char kFormFeed[] = "\f";

// A field's text as printf takes it: "%.*s" with this length never reads
// past the field, even when the stored bytes hold no NUL.
int Width(std::string_view text) { return static_cast<int>(text.size()); }

// A letter for the category column; a record without one (or with a control
// byte there) shows a blank, so no stray byte reaches the printer.
char CategoryMark(char category) { return std::isprint(static_cast<unsigned char>(category)) ? category : ' '; }

// Calling an empty std::function would throw, so without a printer the text is dropped.
void Print(BalancingState& state, std::string_view text) {
    if (state.print) state.print(text);
}

std::string TitleLine(const BalancingState& state) {
    char line[160];
    // The second line end makes the empty line under the title, which is why PutBalancingHeader
    // counts two lines for this text.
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

// The line end is left off because the screen draws the text as it is; PutBalancingSummary adds it
// for the printer.
std::string SummaryLine(const char* label, double value) {
    char line[512];
    std::snprintf(line, sizeof line, "%-20s %9.2f", label, RoundToCent(value));
    return line;
}

}  // namespace

bool ReadStatementBalance(std::string_view text, double* balance) {
    *balance = 0.0;
    // Once a character other than a blank is found, find_last_not_of must find one too, so the
    // length below cannot wrap: "  12 " has first 2 and last 3, which gives length 2.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return false;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);

    std::size_t at = 0;
    bool negative = false;
    bool signed_ = false;
    bool dollar = false;
    // A sign and a dollar sign, in either order: "-$12.50", "$-12.50".
    for (int i = 0; i < 2 && at < text.size(); ++i) {
        // Each flag lets its sign in once: in "--5" the second '-' is left standing, stops the
        // digit loop, and the text is refused at the end.
        if (!signed_ && (text[at] == '-' || text[at] == '+')) {
            negative = text[at] == '-';
            signed_ = true;
            ++at;
        } else if (!dollar && text[at] == '$') {
            dollar = true;
            ++at;
        }
    }

    // The whole part: plain digits, or groups of three after a comma
    // ("2,993"); the commas are left out of what is read.
    std::string digits;
    std::size_t group = 0;  // digits since the last comma
    bool grouped = false;
    while (at < text.size()) {
        const char c = text[at];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits += c;
            ++group;
        } else if (c == ',') {
            // The first group may have one to three digits, later ones exactly three: "2,99,374"
            // fails at its second comma with group 2, ",5" at its first with group 0.
            if (group == 0 || group > 3 || (grouped && group != 3)) return false;
            grouped = true;
            group = 0;
        } else {
            break;
        }
        ++at;
    }
    // No comma follows the last group, so it is checked here: "2,99" ends with group 2 and is
    // refused.
    if (grouped && group != 3) return false;
    // Cents: a point and at most two digits.
    std::size_t decimals = 0;
    if (at < text.size() && text[at] == '.') {
        digits += '.';
        ++at;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
            digits += text[at++];
            ++decimals;
        }
    }
    // Leftover text such as " USD" keeps at short of the end; the search for a digit refuses a
    // lone "." or "$".
    if (at != text.size() || decimals > 2 || digits.find_first_of("0123456789") == std::string::npos) return false;

    double value = 0.0;
    // from_chars ignores the locale, so the point is always the decimal sign; a number too large
    // for a double comes back as an error.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value)) return false;
    *balance = RoundToCent(negative ? -value : value);
    return true;
}

void BeginBalancing(BalancingState& state, bool toPrinter, double bankBalance, std::string_view reportDate) {
    state.balancingToPrinter = toPrinter;
    state.linesPerPage = kBalancingLinesPerPage;
    state.pageNumber = 1;
    // Any value above linesPerPage would do: it makes the first AccountOpenItem put a header.
    state.lineOnPage = 99;
    state.outstandingCredits = 0.0;
    state.outstandingDebits = 0.0;
    state.balancingAmount = 0.0;
    state.discrepancy = 0.0;
    state.bankBalance = bankBalance;
    state.reportDate = reportDate;
}

void PutBalancingHeader(BalancingState& state) {
    // Set for the screen too, where PutBalancingSummary counts its rows from here.
    state.lineOnPage = 1;
    if (!state.balancingToPrinter) return;
    if (state.pageNumber != 1) Print(state, kFormFeed);
    Print(state, TitleLine(state));
    state.lineOnPage += 2;
    Print(state, ColumnHeaderLine());
    Print(state, RuleLine());
    // 1 + 2 + 1 makes 4, the header's lines. The 47th item is printed at 50 and leaves 51, so the
    // 48th starts a new page.
    state.lineOnPage += 1;
    state.pageNumber += 1;
}

void AccountOpenItem(BalancingState& state, const CheckRecord& item) {
    if (state.balancingToPrinter) {
        if (state.lineOnPage > state.linesPerPage) PutBalancingHeader(state);
        Print(state, ItemLine(item));
        state.lineOnPage += 1;
    }
    // Tested after the printing, so a voided item is still listed but adds to neither sum.
    if (item.voided != 0) return;
    if (item.isCredit != 0) {
        state.outstandingCredits = AddCents(state.outstandingCredits, item.amount);
    } else {
        state.outstandingDebits = AddCents(state.outstandingDebits, item.amount);
    }
}

void PutBalancingSummary(BalancingState& state, double balance,
                         const std::function<void(int row, std::string_view line)>& drawLine) {
    PutBalancingHeader(state);
    state.lineOnPage += 2;
    // With 500.00 at the bank, 100.00 in credits and 250.00 in debits this is 350.00; against an
    // account balance of 360.00 the discrepancy is -10.00.
    state.balancingAmount = RoundToCent(state.outstandingCredits - state.outstandingDebits + state.bankBalance);
    state.discrepancy = RoundToCent(state.balancingAmount - RoundToCent(balance));
    const std::string lines[] = {
        SummaryLine("Bank Balance =====>", state.bankBalance),
        SummaryLine(" + Outstanding + =>", state.outstandingCredits),
        SummaryLine(" - Outstanding - =>", state.outstandingDebits),
        SummaryLine(" = Balancing Amt =>", state.balancingAmount),
        SummaryLine("Pennant Bal. ===>", RoundToCent(balance)),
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
