// The check register report: every item of an account's check data set, in
// one of six orders, written into a report line file. Four orders group the
// items (by payee, category, debit/credit, tax item) and close each group with
// its total, average and monthly average; every report ends with the
// account's balance.
//
// Lines (colour in brackets):
//   detail       "%-4d %-8s %-25s %7.2lf %c%c%c%c %-30s": number, date as
//                stored, payee (only on a group's first line in payee order),
//                amount, four status characters, memo [black when cleared,
//                else red]
//   group total  "%-14s%10.2lf %12s%10.2lf %15s%10.2lf" of "Group Tot  ==>",
//                total, "Average ==>", average, "Monthly Avg ==>", monthly
//                average [blue]
//   separator    " " [black], between two groups
//   balance      "%-14s%10.2lf" of "Balance =====>" and the balance [blue]
//
// Status characters, headed "CCCT": '*' voided, else 'Y' cleared, else 'N';
// '+' credit, '-' debit; the category letter; 'Y' tax item, else 'N'.
//
// A group's total leaves voided items out, but they count among its items, so
// they lower the average. The monthly average divides by the number of month
// changes met walking through the group in report order (January, February,
// January count three), not by the number of distinct months.
#pragma once

#include <string>
#include <vector>

#include "data/records.h"
#include "isam/isam.h"
#include "reports/printout.h"

// The menu's orders, numbered as the report has always numbered them.
enum class RegisterOrder {
    kNumber = 0,    // item number (key 1)
    kPayee = 1,     // payee, then number (key 2); grouped by payee
    kDate = 2,      // year, month, day, then number
    kCategory = 3,  // category letter, then number; grouped by letter
    kDbCr = 4,      // debits, then credits, each by number; grouped
    kTaxItem = 5,   // written checks only (numbers below 6000): others, then tax items; grouped
};

// "(by Number)   " and so on: 14 characters, blank-filled.
const char* RegisterOrderTitle(RegisterOrder order);

// The items of the open check data set CHECKS in the order ORDER lists them.
// The control record (number "0000") is never among them, wherever its
// payee sorts; every item is listed, however many there are. A failed read
// ends the collection.
std::vector<CheckRecord> CollectRegisterItems(IsamFile* checks, RegisterOrder order);

// The detail line of ITEM; with SHOWPAYEE false the payee column is blank.
std::string FormatDetailLine(const CheckRecord& item, bool showPayee);

// Writes the report of ITEMS (already in report order) into a new report
// line file PATH, closing with BALANCE. The report's last line index, or -1
// when the file could not be written.
int WriteRegisterLines(const char* path, RegisterOrder order, const std::vector<CheckRecord>& items, double balance);

// Both of the above: the report of the open check data set CHECKS.
int WriteRegisterReport(const char* path, RegisterOrder order, IsamFile* checks, double balance);

// The register page header; PAGE 0 is the screen (" N/A"), else "%4d".
PageHeader RegisterHeader(RegisterOrder order, const char* lastDate, int page, int year = 0);
