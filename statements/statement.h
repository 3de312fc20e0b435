// A bank statement as Pennant reads it, whatever the file's format: the
// statement's facts and one plain line per transaction, with dates as the
// bank's calendar dates and amounts in exact cents.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A calendar date as the bank wrote it: no time of day and no time zone, so
// that a line is never a day off whatever zone the user lives in.
struct CalendarDate {
    int year = 0;   // four digits
    int month = 0;  // 1 to 12
    int day = 0;    // 1 to the month's last day
    bool operator==(const CalendarDate&) const = default;
    auto operator<=>(const CalendarDate&) const =
        default;  // NOLINT(modernize-use-nullptr): the check misreads a defaulted comparison
};

enum class StatementFormat { kOfx, kQif, kCsv };

struct StatementLine {
    int lineNumber = 0;  // the file's line where the transaction begins (1 = first)
    CalendarDate date;
    int64_t cents = 0;     // signed: positive a credit, negative a debit; never 0
    int checkNumber = 0;   // the bank's check number, 0 = none
    std::string type;      // OFX transaction type ("ATM", "XFER") or a QIF N that is no number ("EFT")
    std::string text;      // the bank's description (OFX name, QIF payee, CSV description)
    std::string memo;      // the bank's memo
    std::string payee;     // a payee the file names (QIF P), or ""
    std::string category;  // a category the file names (QIF L), or ""
    std::string id;        // OFX FITID; for other formats filled by AssignLineIds
};

struct StatementFacts {
    std::string bankAccount;   // the bank's account id ("" when the file has none)
    std::string currency;      // ISO code, "" when the file names none
    CalendarDate periodStart;  // zero when the file gives no period: then the lines' dates
    CalendarDate periodEnd;
    bool hasBalance = false;
    int64_t balanceCents = 0;  // the statement's closing (ledger) balance
};

struct Statement {
    StatementFormat format = StatementFormat::kCsv;
    StatementFacts facts;
    std::vector<StatementLine> lines;
    std::vector<std::string> notes;  // what was read but left out ("line 9: split lines ignored")
};

// Why a file was refused. LINE is 0 when the fault is the whole file's.
struct ReadError {
    enum class Need { kNothing, kDateOrder, kColumns };
    int line = 0;
    std::string message;         // the whole text to show, naming the line
    Need need = Need::kNothing;  // what the user may give to read the file after all
};

enum class DateOrder { kUnknown, kMdy, kDmy, kYmd };

// What a CSV column holds, in the order the columns stand.
enum class CsvColumn { kDate, kAmount, kDebit, kCredit, kNumber, kText, kMemo, kBalance, kSkip };
