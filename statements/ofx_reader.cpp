#include "statements/ofx_reader.h"

#include <unistd.h>

#include <algorithm>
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

// A piece is not made smaller than this (each run of the library costs some
// milliseconds before the first line), nor larger than that (the time a piece
// takes grows faster than its lines).
constexpr std::size_t kFewestLinesPerPiece = 250, kMostLinesPerPiece = 2000;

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

// Runs the library on each of TEXTS, PROGRAMS at once; true with REPORTS
// when every run ended well.
bool ParseInHelpers(const std::vector<std::string>& texts, const OfxLimits& limits, int programs,
                    std::vector<std::string>* reports) {
    std::vector<std::string> files;
    bool ready = true;
    for (const std::string& text : texts) {
        files.push_back(TemporaryFile(text));
        if (files.back().empty()) ready = false;
    }
    const std::string program = limits.program.empty() ? OfxHelperPath() : limits.program;
    const bool ran = ready && RunOfxHelpers(program, files, limits, programs, reports);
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

// True when the library's id THEIRS is our MINE. The library keeps at most
// 255 bytes of an id, and nothing of one it did not see.
bool SameId(const std::string& mine, const std::string& theirs) {
    if (mine.empty() || theirs.empty() || mine == theirs) return true;
    return theirs.size() >= 200 && mine.compare(0, theirs.size(), theirs) == 0;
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
    auto unreadable = [&]() {
        error->line = 0;
        error->message = kUnreadableStatement;
        return false;
    };
    // The library's time grows faster than the file (a statement of 10,000
    // lines takes it many times ten of 1,000), so it reads the transactions
    // in pieces, several programs at once, and the pieces are joined in order.
    const std::size_t count = prepared.transactions.size();
    const int programs = std::max(1, limits.programsAtOnce);
    const std::size_t linesPerPiece =
        limits.linesPerPiece
            ? limits.linesPerPiece
            : std::clamp<std::size_t>((count + programs - 1) / programs, kFewestLinesPerPiece, kMostLinesPerPiece);
    std::vector<std::size_t> starts = LibraryPieceStarts(prepared, linesPerPiece);
    std::vector<std::string> texts;
    for (std::size_t k = 0; k < starts.size(); ++k)
        texts.push_back(LibraryText(prepared, starts[k], k + 1 < starts.size() ? starts[k + 1] : count));
    starts.push_back(count);
    std::vector<std::string> reports;
    if (!ParseInHelpers(texts, limits, programs, &reports)) return unreadable();
    texts.clear();

    std::vector<LibraryTransaction> found;
    for (std::size_t k = 0; k < reports.size(); ++k) {
        bool ended = false;
        std::size_t inPiece = 0;
        for (const std::vector<std::string>& fields : SplitReport(reports[k])) {
            if (fields[0] == "T" && fields.size() == 6 && !ended) {
                LibraryTransaction t;
                t.fitId = ToProgramText(fields[1], TextEncoding::kUtf8);
                t.name = ToProgramText(fields[2], TextEncoding::kUtf8);
                t.memo = ToProgramText(fields[3], TextEncoding::kUtf8);
                t.checkNumber = fields[4];
                // The helper writes the type as a number (-1 for none); text
                // that holds none reads as 0, the first type.
                char* end = nullptr;
                const long type = std::strtol(fields[5].c_str(), &end, 10);
                t.type = end == fields[5].c_str() ? 0 : static_cast<int>(type);
                found.push_back(std::move(t));
                ++inPiece;
            } else if (fields[0] == "E") {
                ended = true;
            }
        }
        // Each transaction we read must be one the library read, piece by
        // piece: a count that differs means one of us lost or invented a line.
        if (!ended || inPiece != starts[k + 1] - starts[k]) return unreadable();
    }
    if (found.size() != count) return unreadable();
    // And line by line: the library's id of each is the one we read.
    for (std::size_t k = 0; k < count; ++k)
        if (!SameId(prepared.transactions[k].fitId, found[k].fitId)) return unreadable();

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
