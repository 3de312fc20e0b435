// statements_bench [FOLDER]: times an import of a 10,000-line statement into
// a full register, for OFX and for CSV, and hledger reading the same CSV
// (hledger -f FILE.csv --rules-file R print) when it is installed.
//
// The register: checks 1 to 5999 and non-check items 6001 to 9999, all open,
// dated through 2026. The statement: a line for each item (the checks by
// number, the others by amount and a date a day later), and two lines that
// name a check a second time. Each figure is the best of five runs; apply is
// timed on a fresh copy of the register each time, syncs included.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "statements/apply_import.h"
#include "statements/calendar_date.h"
#include "statements/line_ids.h"
#include "statements/statement_reader.h"
#include "statements/statement_text.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// Takes whole months off the day count until the rest fits in one. A count of 40 loses January's
// 31, leaving 9, which becomes 10 February; 0 is 1 January and 364 is 31 December. Counts from 365
// on wrap round to January.
CalendarDate DayOf2026(int n) {
    int day = n % 365;
    CalendarDate d{2026, 1, 1};
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    while (day >= kDays[d.month - 1]) {
        day -= kDays[d.month - 1];
        ++d.month;
    }
    d.day = day + 1;
    return d;
}

// One item, from which the register and both statement files are built, so that they agree. The
// sign is kept in credit; the writers negate cents for a debit.
struct Entry {
    int number;
    CalendarDate date;
    int64_t cents;  // positive
    bool credit;
};

std::vector<Entry> RegisterEntries() {
    std::vector<Entry> entries;
    // Dividing by 6000 spreads the checks over the year: check 1 falls on day 0, check 5999 on day
    // 364. As 37 and 90000 share no factor, no two checks have the same amount; check 1 gets 1000
    // + 37 = 1037 cents.
    for (int n = 1; n <= 5999; ++n) entries.push_back({n, DayOf2026(n * 365 / 6000), 1000 + (n * 37) % 90000, false});
    // These amounts repeat after 700 numbers, so items with equal amounts lie about 64 days apart
    // and the date has to tell them apart. Item 6001 gets 500 + 401 * 100 = 40600 cents.
    for (int n = 6001; n <= 9999; ++n)
        entries.push_back({n, DayOf2026((n - 6000) * 365 / 4000), 500 + (n % 700) * 100, n % 3 == 0});
    return entries;
}

bool MakeRegister(const std::vector<Entry>& entries) {
    for (const char* name : {"Checks", "Payees", "Catgy"}) std::filesystem::remove(std::string(name) + ".IDT");
    // These sets are removed but not made again here, so that nothing an earlier run left under
    // their names reaches the next one.
    for (const char* name : {"ChecksIds", "ChecksRul", "ChecksSet", "ChecksStm"})
        std::filesystem::remove(std::string(name) + ".IDT");
    if (CreateISAM("Checks", &kCheckDescriptor) || CreateISAM("Payees", &kPayeeDescriptor) ||
        CreateISAM("Catgy", &kCategoryDescriptor))
        return false;
    IsamFile f{};
    OpenISAM(&f, "Catgy");
    // The 26 letters include D and W, the categories the items below carry.
    for (char c = 'A'; c <= 'Z'; ++c) {
        const CategoryRecord r = DefaultCategoryRecord(c);
        StoreISAM(&f, &r);
    }
    CloseISAM(&f);
    OpenISAM(&f, "Checks");
    ControlRecord control = NewControlRecord("01/01/26");
    SetControlTotals(control, 100000.0, 4000, 6000);
    StoreISAM(&f, &control);
    for (const Entry& e : entries) {
        CheckRecord item{};
        CopyText(item.payee, e.number < 6000 ? ".Misc" : e.credit ? ".Deposit-ATM" : ".Withdrawal-ATM");
        if (!BuildItemKeys(item, e.number)) return false;
        CopyText(item.date, RegisterDateText(e.date));
        item.amount = static_cast<double>(e.cents) / 100.0;
        item.category = e.credit ? 'D' : 'W';
        item.isCredit = e.credit ? 1 : 0;
        if (StoreISAM(&f, &item) != ISAM_OK) return false;
    }
    return CloseISAM(&f) == ISAM_OK;
}

// The sign is written apart from the digits, because whole-number division would lose it for less
// than a dollar: -5 cents gives "-0.05", where -5 / 100 alone is 0.
std::string Money(int64_t cents) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%lld.%02lld", cents < 0 ? "-" : "",
                  static_cast<long long>(std::llabs(cents) / 100), static_cast<long long>(std::llabs(cents) % 100));
    return text;
}

struct BankLine {
    Entry entry;
    CalendarDate posted;
};

std::vector<BankLine> StatementLines(const std::vector<Entry>& entries) {
    std::vector<BankLine> lines;
    for (const Entry& e : entries) {
        CalendarDate posted = e.date;
        // Days from 28 on keep their date, so the shift cannot leave the month: 27 March is posted
        // on 28 March, and 28 March stays. Checks keep the register's date.
        if (e.number >= 6000 && posted.day < 28) ++posted.day;
        lines.push_back({e, posted});
    }
    // Checks 1 and 2 come a second time. With 5999 checks and 3999 other items this makes exactly
    // 10,000 lines.
    lines.push_back({entries[0], entries[0].date});
    lines.push_back({entries[1], entries[1].date});
    return lines;
}

// The column order has to agree with the "fields" line of the rules file that main writes, or
// hledger would read the wrong columns. Check 1 becomes 2026-01-01,1,CHECK 1,-10.37; an item that
// is not a check leaves the second column empty.
void WriteCsv(const std::string& path, const std::vector<BankLine>& lines) {
    std::ofstream out(path);
    out << "Date,Check Number,Description,Amount\n";
    for (const BankLine& l : lines) {
        const int64_t signedCents = l.entry.credit ? l.entry.cents : -l.entry.cents;
        out << IsoDateText(l.posted) << "," << (l.entry.number < 6000 ? std::to_string(l.entry.number) : "") << ","
            << (l.entry.number < 6000 ? "CHECK " + std::to_string(l.entry.number)
                                      : "POS SHOP " + std::to_string(l.entry.number))
            << "," << Money(signedCents) << "\n";
    }
}

void WriteOfx(const std::string& path, const std::vector<BankLine>& lines) {
    std::ofstream out(path);
    out << "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\nCHARSET:1252\r\n"
           "COMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n<OFX>\r\n<SIGNONMSGSRSV1><SONRS><STATUS>"
           "<CODE>0<SEVERITY>INFO</STATUS><DTSERVER>20261231<LANGUAGE>ENG</SONRS></SIGNONMSGSRSV1>\r\n"
           "<BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS><STMTRS><CURDEF>USD"
           "<BANKACCTFROM><BANKID>1<ACCTID>42<ACCTTYPE>CHECKING</BANKACCTFROM>\r\n<BANKTRANLIST><DTSTART>20260101"
           "<DTEND>20261231\r\n";
    // Counts lines, not items, so the two repeated checks get identifiers of their own, F9999 and
    // F10000.
    int fit = 0;
    for (const BankLine& l : lines) {
        const int64_t signedCents = l.entry.credit ? l.entry.cents : -l.entry.cents;
        char date[16];
        std::snprintf(date, sizeof date, "%04d%02d%02d", l.posted.year, l.posted.month, l.posted.day);
        out << "<STMTTRN><TRNTYPE>"
            << (l.entry.number < 6000 ? "CHECK"
                : l.entry.credit      ? "DEP"
                                      : "POS")
            << "<DTPOSTED>" << date << "120000[-5:EST]<TRNAMT>" << Money(signedCents) << "<FITID>F" << ++fit;
        if (l.entry.number < 6000) out << "<CHECKNUM>" << l.entry.number;
        out << "<NAME>" << (l.entry.number < 6000 ? "CHECK" : "POS SHOP & CO") << "</STMTTRN>\r\n";
    }
    out << "</BANKTRANLIST><LEDGERBAL><BALAMT>0.00<DTASOF>20261231</LEDGERBAL></STMTRS></STMTTRNRS>"
           "</BANKMSGSRSV1></OFX>\r\n";
}

// The times are milliseconds and start far above any real run, so the first run replaces them. The
// cleared count is no minimum: it is what the last run reported.
struct Figures {
    double read = 1e9, match = 1e9, apply = 1e9;
    std::size_t cleared = 0;
};

// The register is made anew for each run, before the clock starts, because applying the import
// changes it. A failure at any stage ends the program, so no figure comes from a partial run.
Figures Time(const std::string& file, const std::vector<Entry>& entries) {
    Figures best;
    const ImportAccount account = ImportAccountOf(DefaultAccountRecord());
    for (int run = 0; run < 5; ++run) {
        if (!MakeRegister(entries)) {
            std::fprintf(stderr, "the register could not be made\n");
            std::exit(1);
        }
        auto start = Clock::now();
        Statement statement;
        ReadError error;
        std::string bytes;
        if (!ReadStatementFile(file, {}, &statement, &error, &bytes)) {
            std::fprintf(stderr, "%s: %s\n", file.c_str(), error.message.c_str());
            std::exit(1);
        }
        best.read = std::min(best.read, Milliseconds(start));
        start = Clock::now();
        // Loading the history and the register from their data sets is counted in the match figure
        // along with the matching itself.
        ImportHistory history;
        std::vector<RegisterItem> items;
        LoadImportHistory(account, &history);
        LoadRegister(account.checkSet, &items);
        const std::vector<ProposedAction> actions =
            MatchStatement({&statement.lines, &items, &history.importedIds, &history.rules,
                            statement.format == StatementFormat::kOfx});
        best.match = std::min(best.match, Milliseconds(start));
        CreateMissingImportSets(account);  // made once per account, outside the import's message
        start = Clock::now();
        // Hashing the statement's bytes falls inside the apply time. The request points at the
        // statement and the actions, so both must outlive the call below.
        ApplyRequest request{account, &statement, &actions, HashText(bytes), "12/31/26", {}};
        ApplyResult result;
        if (!ApplyImport(request, &result)) {
            std::fprintf(stderr, "apply: %s\n", result.message.c_str());
            std::exit(1);
        }
        best.apply = std::min(best.apply, Milliseconds(start));
        best.cleared = static_cast<std::size_t>(result.cleared);
    }
    return best;
}

// Gives the best of three runs, or -1 when hledger is not found or a run fails; main tests for
// that sign. The time includes starting the shell and the process.
double TimeHledger(const std::string& csv, const std::string& rules) {
    if (std::system("command -v hledger >/dev/null 2>&1") != 0) return -1;
    double best = 1e9;
    const std::string command = "hledger -f " + csv + " --rules-file " + rules + " print >/dev/null";
    for (int run = 0; run < 3; ++run) {
        const auto start = Clock::now();
        if (std::system(command.c_str()) != 0) return -1;
        best = std::min(best, Milliseconds(start));
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    // The process number in the default name keeps two benches running at once out of each other's
    // files.
    const std::filesystem::path folder =
        argc > 1 ? std::filesystem::path(argv[1])
                 : std::filesystem::temp_directory_path() / ("pennant-stmt-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // The data sets and statements are named without a folder from here on, so this must come
    // before anything is written.
    std::filesystem::current_path(folder);
    const std::vector<Entry> entries = RegisterEntries();
    const std::vector<BankLine> lines = StatementLines(entries);
    WriteCsv("statement.csv", lines);
    WriteOfx("statement.ofx", lines);
    {
        // The inner block closes the stream, so the rules are on file before hledger is started.
        std::ofstream rules("statement.csv.rules");
        rules << "skip 1\nfields date, code, description, amount\ndate-format %Y-%m-%d\n"
                 "account1 assets:checking\naccount2 expenses:unknown\n";
    }
    const Figures ofx = Time("statement.ofx", entries);
    const Figures csv = Time("statement.csv", entries);
    const double hledger = TimeHledger("statement.csv", "statement.csv.rules");

    std::printf("%zu statement lines against %zu register items (best of 5; ms)\n", lines.size(), entries.size());
    std::printf("%-8s %10s %10s %12s %10s %10s\n", "format", "read", "match", "read+match", "apply", "cleared");
    for (const auto& [name, f] : {std::pair<const char*, Figures>{"OFX", ofx}, {"CSV", csv}})
        std::printf("%-8s %10.1f %10.1f %12.1f %10.1f %10zu\n", name, f.read, f.match, f.read + f.match, f.apply,
                    f.cleared);
    if (hledger >= 0)
        std::printf("hledger print of the same CSV with a rules file: %.1f ms (%.1f times Pennant's CSV read+match)\n",
                    hledger, hledger / (csv.read + csv.match));
    else
        std::printf("hledger: not installed or failed\n");
    // Steps out of the work folder before it is removed. A folder named on the command line is
    // kept with its files.
    std::filesystem::current_path("/");
    if (argc <= 1) std::filesystem::remove_all(folder);
    return 0;
}
