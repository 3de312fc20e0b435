/*
 * Turns the text of a QIF file into a Statement in two passes. The first walks the lines as a
 * small state machine (in a bank section, in an account list, in an open record) and keeps each
 * transaction as raw text with its line numbers. The second can start only when all records are
 * known, since the date order is settled from all of them; it then converts dates and amounts. The
 * first fault in either pass goes through Refuse and ends the reading, and the finished lines
 * reach the caller only at the very end.
 */
#include "statements/qif_reader.h"

#include <optional>
#include <string>

#include "statements/statement_text.h"
#include "statements/text_lines.h"

namespace {

// One transaction as written, before its date's order is known.
struct QifRecord {
    int firstLine = 0;
    // 0 means the field never came. A bare "D" sets dateLine but leaves dateText empty, so the two
    // must be tested apart.
    int dateLine = 0, amountLine = 0;
    std::string dateText, amountText, number, payee, memo, category;
    bool split = false;
};

bool Refuse(ReadError* error, int line, const std::string& what) {
    error->line = line;
    error->message = (line > 0 ? "Line " + std::to_string(line) + ": " : std::string()) + what;
    return false;
}

// HEADER must already be known to begin "!Type:": the first six characters are cut off unseen, and
// substr throws on anything shorter.
bool IsBankSection(std::string_view header) {
    const std::string type = UpperAscii(Trimmed(header.substr(6)));
    return type == "BANK" || type == "CASH" || type == "CCARD" || type == "OTH A" || type == "OTH L";
}

// Empty text is false, so a caller may pass what it accepts to std::stoi, which throws on an empty
// string.
bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

bool LooksLikeQif(std::string_view text) {
    for (std::string_view line : SplitLines(text)) {
        line = Trimmed(line);
        if (line.empty()) continue;
        // Eight characters are enough for the longest of the three prefixes, "!ACCOUNT".
        const std::string upper = UpperAscii(line.substr(0, 8));
        return upper.rfind("!TYPE:", 0) == 0 || upper.rfind("!ACCOUNT", 0) == 0 || upper.rfind("!OPTION", 0) == 0;
    }
    return false;
}

bool ReadQif(std::string_view text, DateOrder order, Statement* out, ReadError* error) {
    *out = Statement{};
    out->format = StatementFormat::kQif;
    std::vector<QifRecord> records;
    std::vector<std::string> notes;
    const std::vector<std::string_view> lines = SplitLines(text);
    bool inBank = false, inAccount = false, sawBank = false;
    QifRecord current;
    bool open = false;  // a record has begun and its "^" not come yet
    int lineNumber = 0;
    for (std::string_view raw : lines) {
        ++lineNumber;
        const std::string_view line = Trimmed(raw);
        if (line.empty()) continue;
        if (line[0] == '!') {
            // A header inside a record means its "^" is missing; the line named is where the
            // record began, not the header's.
            if (open) return Refuse(error, current.firstLine, "the transaction has no end (\"^\")");
            const std::string upper = UpperAscii(line);
            if (upper.rfind("!TYPE:", 0) == 0) {
                inBank = IsBankSection(line);
                inAccount = false;
                sawBank = sawBank || inBank;
                if (!inBank)
                    notes.push_back("Line " + std::to_string(lineNumber) + ": section " + std::string(line) +
                                    " left out");
            } else if (upper.rfind("!ACCOUNT", 0) == 0) {
                // The entries of an account list use the same letter codes as transactions, so
                // they must not reach the switch below. The list's first "^" ends the skipping,
                // but inBank stays false until the next "!Type:" header.
                inAccount = true;
                inBank = false;
            } else if (upper.rfind("!OPTION", 0) == 0 || upper.rfind("!CLEAR", 0) == 0) {
                // switches of the writing program: nothing to read
            } else {
                return Refuse(error, lineNumber, "\"" + std::string(line) + "\" is no QIF header");
            }
            continue;
        }
        if (inAccount) {
            if (line[0] == '^') inAccount = false;
            continue;
        }
        if (!inBank) {
            // Lines outside a bank section are passed over in silence, except a first line that is
            // no header.
            if (!sawBank && lineNumber == 1)
                return Refuse(error, lineNumber, "the file does not begin with a QIF header");
            continue;
        }
        // The first line after a "^" opens the next record, even when that line is itself a "^".
        if (!open) {
            current = QifRecord{};
            current.firstLine = lineNumber;
            open = true;
        }
        const char code = line[0];
        const std::string value(Trimmed(line.substr(1)));
        switch (code) {
            case '^':
                open = false;
                // This test is on the texts and the next two on the line numbers. A record with an
                // amount and a bare "D" gets past them all, and is refused in the second pass as a
                // bad date on the D line.
                if (current.dateText.empty() && current.amountText.empty() && current.payee.empty())
                    break;  // an empty record
                if (current.dateLine == 0) return Refuse(error, current.firstLine, "the transaction has no date (D)");
                if (current.amountLine == 0)
                    return Refuse(error, current.firstLine, "the transaction has no amount (T)");
                if (current.split)
                    notes.push_back("Line " + std::to_string(current.firstLine) + ": split lines ignored");
                records.push_back(current);
                break;
            case 'D':
                current.dateText = value;
                current.dateLine = lineNumber;
                break;
            case 'T':
            case 'U':
                // T wins over U in whichever order they come: U fills the amount only while none
                // is set, T overwrites it.
                if (current.amountLine == 0 || code == 'T') {
                    current.amountText = value;
                    current.amountLine = lineNumber;
                }
                break;
            case 'N': current.number = value; break;
            case 'P': current.payee = value; break;
            case 'M': current.memo = value; break;
            case 'L': current.category = value; break;
            // The parts of a split are not kept; the transaction stands with its whole amount, and
            // one note is made at its "^".
            case 'S':
            case 'E':
            case '$':
            case '%': current.split = true; break;
            case 'C':
            case 'A':
            case 'F':
            case 'K':
            case 'X':
            case 'Y':
            case 'I':
            case 'Q':
            case 'R':
            case 'O':
            case 'V': break;  // cleared flag, address, flags and investment fields: not the bank's
            // The line is cut to 20 characters to keep the message short when the text is far from
            // QIF.
            default: return Refuse(error, lineNumber, "\"" + std::string(line.substr(0, 20)) + "\" is no QIF field");
        }
    }
    if (open) return Refuse(error, current.firstLine, "the transaction has no end (\"^\"): the file is cut short");
    if (!sawBank) return Refuse(error, 0, "The file holds no bank, cash or credit-card transactions");

    // The dates' order: the one given, else the one every date fits.
    std::vector<DateFields> fields;
    fields.reserve(records.size());
    // Starts with every order possible, and each date strikes out those it does not fit.
    // 01/02/2026 leaves month first and day first; a later 25/12/2026 leaves day first only.
    int orders = kMdyBit | kDmyBit | kYmdBit;
    for (const QifRecord& r : records) {
        const std::optional<DateFields> f = SplitDate(r.dateText);
        if (!f) return Refuse(error, r.dateLine, "bad date \"" + r.dateText + "\"");
        fields.push_back(*f);
        orders &= PossibleDateOrders(*f);
    }
    // When no order fits every date, month first is still tried: 01/15/2026 beside 2026-01-16
    // leaves no common order, yet both are read below, the second by the year-first exception.
    if (order == DateOrder::kUnknown)
        order = (orders & kMdyBit)   ? DateOrder::kMdy
                : (orders & kDmyBit) ? DateOrder::kDmy
                : (orders & kYmdBit) ? DateOrder::kYmd
                                     : DateOrder::kMdy;

    Statement result;
    result.format = StatementFormat::kQif;
    result.notes = notes;
    // fields[i] belongs to records[i]: both were filled in the same order, with no record skipped.
    for (std::size_t i = 0; i < records.size(); ++i) {
        const QifRecord& r = records[i];
        std::optional<CalendarDate> date = DateInOrder(fields[i], order);
        // A year-first date stands in a month-first file as it stands.
        if (!date && fields[i].digits[0] == 4) date = DateInOrder(fields[i], DateOrder::kYmd);
        if (!date) return Refuse(error, r.dateLine, "bad date \"" + r.dateText + "\"");
        std::string why;
        // The decimal mark is fixed as a point, so "1,234.56" gives 123456 cents, while "12,50" is
        // refused because only two digits follow the thousands separator.
        const std::optional<int64_t> cents = ParseAmount(r.amountText, '.', &why);
        if (!cents) return Refuse(error, r.amountLine, "bad amount \"" + r.amountText + "\" (" + why + ")");
        // StatementLine promises that cents is never 0, so such a transaction becomes a note
        // instead.
        if (*cents == 0) {
            result.notes.push_back("Line " + std::to_string(r.firstLine) + ": an amount of 0.00 left out");
            continue;
        }
        StatementLine line;
        line.lineNumber = r.firstLine;
        line.date = *date;
        line.cents = *cents;
        // Nine digits fit an int, so std::stoi cannot overflow. A longer number is kept as text in
        // type, just as "EFT" is.
        if (AllDigits(r.number) && r.number.size() <= 9) {
            line.checkNumber = std::stoi(r.number);
        } else if (!r.number.empty()) {
            line.type = UpperAscii(r.number);
        }
        line.text = r.payee;
        line.payee = r.payee;
        line.memo = r.memo;
        line.category = r.category;
        result.lines.push_back(std::move(line));
    }
    *out = std::move(result);
    return true;
}
