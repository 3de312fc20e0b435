#include "statements/ofx_reader.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "statements/ofx_helper.h"
#include "statements/ofx_preparation.h"
#include "statements/ofx_report.h"
#include "statements/statement_text.h"

namespace {

// What the library reported of one transaction.
struct LibraryTransaction {
    std::string fitId, name, memo, checkNumber;
    int type = -1;
};

const char kField = kOfxReportField, kRecord = kOfxReportRecord;

// TEXT in a new file of the temporary folder; its path, or "" when it could
// not be written.
std::string TemporaryFile(const std::string& text) {
    const char* folder = std::getenv("TMPDIR");
    std::string path = std::string(folder && *folder ? folder : "/tmp") + "/pennant-ofx-XXXXXX";
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    const int file = mkstemp(name.data());
    if (file < 0) return "";
    bool wrote = true;
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = write(file, text.data() + done, text.size() - done);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            wrote = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (close(file) != 0) wrote = false;
    if (!wrote) {
        unlink(name.data());
        return "";
    }
    return name.data();
}

// Runs the library on each of TEXTS; true with REPORTS when every run ended well.
bool ParseInHelpers(const std::vector<std::string>& texts, const OfxLimits& limits, std::vector<std::string>* reports) {
    std::vector<std::string> files;
    bool ready = true;
    for (const std::string& text : texts) {
        files.push_back(TemporaryFile(text));
        if (files.back().empty()) ready = false;
    }
    const std::string program = limits.program.empty() ? OfxHelperPath() : limits.program;
    const bool ran = ready && RunOfxHelpers(program, files, limits, 1, reports);
    for (const std::string& file : files)
        if (!file.empty()) unlink(file.c_str());
    return ran;
}

std::vector<std::vector<std::string>> SplitReport(const std::string& report) {
    std::vector<std::vector<std::string>> records;
    std::size_t begin = 0;
    while (begin < report.size()) {
        std::size_t end = report.find(kRecord, begin);
        if (end == std::string::npos) break;  // an unfinished record: the child died writing it
        std::vector<std::string> fields;
        std::size_t f = begin;
        for (;;) {
            const std::size_t sep = report.find(kField, f);
            if (sep == std::string::npos || sep > end) {
                fields.push_back(report.substr(f, end - f));
                break;
            }
            fields.push_back(report.substr(f, sep - f));
            f = sep + 1;
        }
        records.push_back(std::move(fields));
        begin = end + 1;
    }
    return records;
}

// The library's transaction type as the OFX name it has.
const char* TypeName(int type) {
    static const char* const kNames[] = {"CREDIT", "DEBIT",     "INT",         "DIV",       "FEE",   "SRVCHG",
                                         "DEP",    "ATM",       "POS",         "XFER",      "CHECK", "PAYMENT",
                                         "CASH",   "DIRECTDEP", "DIRECTDEBIT", "REPEATPMT", "OTHER"};
    return type >= 0 && type < static_cast<int>(sizeof kNames / sizeof kNames[0]) ? kNames[type] : "";
}

int CheckNumberOf(std::string_view text) {
    text = Trimmed(text);
    if (text.empty() || text.size() > 9) return 0;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

bool ReadOfx(std::string_view bytes, std::string_view expectedCurrency, const OfxLimits& limits, Statement* out,
             ReadError* error) {
    *out = Statement{};
    out->format = StatementFormat::kOfx;
    PreparedOfx prepared;
    if (!PrepareOfx(bytes, expectedCurrency, &prepared, error)) return false;
    std::vector<std::string> reports;
    auto unreadable = [&]() {
        error->line = 0;
        error->message = kUnreadableStatement;
        return false;
    };
    if (!ParseInHelpers({prepared.libraryText}, limits, &reports)) return unreadable();
    const std::string& report = reports[0];
    std::vector<LibraryTransaction> found;
    bool ended = false;
    for (const std::vector<std::string>& fields : SplitReport(report)) {
        if (fields[0] == "T" && fields.size() == 6) {
            LibraryTransaction t;
            t.fitId = fields[1];
            t.name = ToProgramText(fields[2], TextEncoding::kUtf8);
            t.memo = ToProgramText(fields[3], TextEncoding::kUtf8);
            t.checkNumber = fields[4];
            t.type = std::atoi(fields[5].c_str());
            found.push_back(std::move(t));
        } else if (fields[0] == "E") {
            ended = true;
        }
    }
    // Each transaction we read must be one the library read: a count that
    // differs means one of us lost or invented a line.
    if (!ended || found.size() != prepared.transactions.size()) return unreadable();

    Statement result;
    result.format = StatementFormat::kOfx;
    result.facts = prepared.facts;
    for (std::size_t i = 0; i < found.size(); ++i) {
        const OfxTransactionText& mine = prepared.transactions[i];
        const LibraryTransaction& theirs = found[i];
        if (mine.cents == 0) {
            result.notes.push_back("Line " + std::to_string(mine.lineNumber) + ": an amount of 0.00 left out");
            continue;
        }
        StatementLine line;
        line.lineNumber = mine.lineNumber;
        line.date = mine.date;
        line.cents = mine.cents;
        line.id = mine.fitId.empty() ? theirs.fitId : mine.fitId;
        line.type = theirs.type >= 0 ? TypeName(theirs.type) : mine.type;
        line.text = theirs.name.empty() ? mine.name : theirs.name;
        line.memo = theirs.memo.empty() ? mine.memo : theirs.memo;
        line.checkNumber = CheckNumberOf(theirs.checkNumber.empty() ? mine.checkNumber : theirs.checkNumber);
        result.lines.push_back(std::move(line));
    }
    *out = std::move(result);
    return true;
}
