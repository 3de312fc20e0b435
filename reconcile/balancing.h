// Balancing the account against a bank statement: the sums of the items the
// bank has not cleared yet, the balancing amount and the discrepancy, and the
// lines of the Check Balancing Report. No windows here: the Bal Bank Stmt
// window hands in the open items one by one and says where the lines go (the
// printer through `print`, the main window through a drawing callback).
//
// The printed report: every page starts with a header of four lines (title,
// an empty line, column header, rule) and holds 47 item lines under it; a form
// feed comes before every header but the first, none after the last line.
// The six summary lines always stand on a page of their own after the items,
// on page 1 when no item is open. Every printed line ends in "\n\r".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "data/records.h"

// lineOnPage counts the lines of a page from 1; an item is printed while it
// is at most this, so a page holds the header's four lines and 47 items.
inline constexpr int16_t kBalancingLinesPerPage = 50;

// The longest statement balance the window reads, in characters.
inline constexpr int kStatementBalanceWidth = 32;

struct BalancingState {
    bool balancingToPrinter = false;  // this run lists the items and the summary on the printer
    double bankBalance = 0.0;         // the statement's balance, as typed
    double outstandingCredits = 0.0;  // open, non-void credits
    double outstandingDebits = 0.0;   // open, non-void debits
    double balancingAmount = 0.0;     // bankBalance + credits - debits
    double discrepancy = 0.0;         // balancingAmount - the account's balance
    int16_t lineOnPage = 0;           // printer: lines used on this page; screen: the row
    int16_t linesPerPage = kBalancingLinesPerPage;
    int16_t pageNumber = 1;                       // the next printed page
    std::string reportDate;                       // the date in the report's title (mm/dd/yy)
    std::function<void(std::string_view)> print;  // the printer, while balancingToPrinter
};

// The statement balance as typed, read whole: blanks around it, an optional
// sign (a statement can be overdrawn) and dollar sign in either order, the
// digits, grouped by commas in threes or not, and at most two decimals:
// "2993.74", "2,993.74", "$2,993.74", "-12.50". True and BALANCE rounded to
// the cent; false and BALANCE 0 for any other text ("", "12.345", "2,99.74",
// "99.95 USD", "1e5"), which is not a balance.
bool ReadStatementBalance(std::string_view text, double* balance);

// Starts a run: page 1, the page counted as full (so that the first printed
// item starts a page), all sums zero, the given statement balance.
void BeginBalancing(BalancingState& state, bool toPrinter, double bankBalance, std::string_view reportDate);

// Starts a page of the report: lineOnPage back to 1; to the printer also the
// form feed (not before page 1), title, column header and rule.
void PutBalancingHeader(BalancingState& state);

// One open item: to the printer its line (on a new page when this one is
// full); then its amount to the sum of its side, unless it is voided.
void AccountOpenItem(BalancingState& state, const CheckRecord& item);

// After the last open item: the balancing amount and the discrepancy against
// BALANCE, the summary's header, and the six summary lines in order, each to
// the printer or, on the screen, to DRAWLINE with its row (3 to 8: the first
// summary line stands two rows below the top).
void PutBalancingSummary(BalancingState& state, double balance,
                         const std::function<void(int row, std::string_view line)>& drawLine);
