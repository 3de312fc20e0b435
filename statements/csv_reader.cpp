/*
 * Turns a bank's CSV export into a Statement, or refuses it with a message and, where an answer
 * from the user would help, a need. GuessSeparator tries candidate separators with SplitCsv,
 * SplitCsv cuts the whole text into records, and the columns come from the options or from the
 * first row's names. ReadCsv then goes over the rows twice: once to gather evidence on date order
 * and decimal mark, once to build the lines with what was decided. An absent column has index -1
 * throughout and reads as an empty field.
 */
#include "statements/csv_reader.h"

#include <algorithm>

#include "statements/statement_text.h"

namespace {

bool Refuse(ReadError* error, int line, const std::string& what, ReadError::Need need = ReadError::Need::kNothing) {
    error->line = line;
    error->message = (line > 0 ? "Line " + std::to_string(line) + ": " : std::string()) + what;
    error->need = need;
    return false;
}

// The one table behind both directions, ParseColumnList and ColumnListText, so a name added here
// is both read and written. Names are compared exactly, in lower case.
const struct {
    const char* name;
    CsvColumn column;
} kColumnNames[] = {
    {"date", CsvColumn::kDate},     {"amount", CsvColumn::kAmount},   {"debit", CsvColumn::kDebit},
    {"credit", CsvColumn::kCredit}, {"number", CsvColumn::kNumber},   {"text", CsvColumn::kText},
    {"memo", CsvColumn::kMemo},     {"balance", CsvColumn::kBalance}, {"skip", CsvColumn::kSkip},
};

// The rule both column sources must pass: one date, and either an amount column or a debit and/or
// credit column, but not the two styles together. "date,debit" passes; "date,amount,debit" fails,
// since the row loop in ReadCsv takes its cents from one style or the other.
bool WellFormed(const std::vector<CsvColumn>& columns) {
    bool date = false, amount = false;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // Skip is exempt from the duplicate check, because a file may have several columns of no
        // interest.
        if (columns[i] == CsvColumn::kSkip) continue;
        if (std::count(columns.begin(), columns.end(), columns[i]) > 1) return false;
        date = date || columns[i] == CsvColumn::kDate;
        amount = amount || columns[i] == CsvColumn::kAmount || columns[i] == CsvColumn::kDebit ||
                 columns[i] == CsvColumn::kCredit;
    }
    const bool both = std::count(columns.begin(), columns.end(), CsvColumn::kAmount) > 0 &&
                      (std::count(columns.begin(), columns.end(), CsvColumn::kDebit) > 0 ||
                       std::count(columns.begin(), columns.end(), CsvColumn::kCredit) > 0);
    return date && amount && !both;
}

// Gives the first match, which is the sole one for a column other than skip once WellFormed has
// passed the list. The -1 for an absent column may go straight to Field.
int ColumnIndex(const std::vector<CsvColumn>& columns, CsvColumn column) {
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i] == column) return static_cast<int>(i);
    return -1;
}

// An index of -1 or one past the record's end gives "", so callers need no test of their own for
// columns the file lacks.
std::string Field(const CsvRecord& record, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= record.fields.size()) return "";
    return std::string(Trimmed(record.fields[static_cast<std::size_t>(index)]));
}

// Empty text is no number here; ReadCsv relies on that to keep a blank number field away from
// std::stoi.
bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

std::optional<std::vector<CsvColumn>> ParseColumnList(std::string_view list) {
    std::vector<CsvColumn> columns;
    std::size_t begin = 0;
    // The "<=" lets an empty name after a trailing comma be seen: for "date,amount," begin reaches
    // 12, the list's size, the name is "" and the list is refused. An empty list fails the same
    // way. After the last name begin is size + 1, which ends the loop.
    while (begin <= list.size()) {
        std::size_t end = list.find(',', begin);
        if (end == std::string_view::npos) end = list.size();
        const std::string name = std::string(Trimmed(list.substr(begin, end - begin)));
        bool known = false;
        for (const auto& entry : kColumnNames) {
            if (name == entry.name) {
                columns.push_back(entry.column);
                known = true;
            }
        }
        if (!known) return std::nullopt;
        begin = end + 1;
    }
    if (!WellFormed(columns)) return std::nullopt;
    return columns;
}

// Writes the names in column order with commas between, a form ParseColumnList takes back.
std::string ColumnListText(const std::vector<CsvColumn>& columns) {
    std::string text;
    for (CsvColumn column : columns) {
        for (const auto& entry : kColumnNames)
            if (entry.column == column) text += std::string(text.empty() ? "" : ",") + entry.name;
    }
    return text;
}

// Yields one entry for each header field, with kSkip for a name it does not know, so that
// positions in the result are also positions in the records. "Date,Posting Date,Payee,Amount"
// becomes date, skip, text, amount.
std::optional<std::vector<CsvColumn>> ColumnsFromHeader(const std::vector<std::string>& names) {
    std::vector<CsvColumn> columns;
    for (const std::string& raw : names) {
        // Names are compared whole after trimming and upper-casing: " Amount " is found, while
        // "Amount USD" becomes a skipped column.
        const std::string name = UpperAscii(Trimmed(raw));
        CsvColumn column = CsvColumn::kSkip;
        if (name == "DATE" || name == "POSTING DATE" || name == "TRANSACTION DATE" || name == "POSTED DATE" ||
            name == "TRANS. DATE" || name == "TRANS DATE") {
            column = CsvColumn::kDate;
        } else if (name == "AMOUNT") {
            column = CsvColumn::kAmount;
        } else if (name == "DEBIT" || name == "WITHDRAWAL" || name == "WITHDRAWALS" || name == "DEBIT AMOUNT") {
            column = CsvColumn::kDebit;
        } else if (name == "CREDIT" || name == "DEPOSIT" || name == "DEPOSITS" || name == "CREDIT AMOUNT") {
            column = CsvColumn::kCredit;
        } else if (name == "DESCRIPTION" || name == "PAYEE" || name == "NAME") {
            column = CsvColumn::kText;
        } else if (name == "MEMO") {
            column = CsvColumn::kMemo;
        } else if (name == "CHECK NUMBER" || name == "CHECK OR SLIP #" || name == "NUM" || name == "CHECK #" ||
                   name == "CHECK NO" || name == "CHECK NO.") {
            column = CsvColumn::kNumber;
        } else if (name == "BALANCE") {
            column = CsvColumn::kBalance;
        }
        // The first column of a kind counts; a second one (a posting date
        // beside the transaction date, a payee beside the description) is left out.
        if (column != CsvColumn::kSkip && ColumnIndex(columns, column) >= 0) {
            column = CsvColumn::kSkip;
        }
        columns.push_back(column);
    }
    if (!WellFormed(columns)) return std::nullopt;
    return columns;
}

// Walks the text once, character by character, holding the unfinished field and record. The
// record's line is fixed when it begins, while the running line count also moves on inside quoted
// fields, so messages still point at the right place after a field that spans lines. On failure
// the records completed so far stay in RECORDS; GuessSeparator uses them.
bool SplitCsv(std::string_view text, char separator, std::vector<CsvRecord>* records, ReadError* error) {
    records->clear();
    CsvRecord record;
    std::string field;
    int line = 1;
    record.line = 1;
    std::size_t i = 0;
    bool fieldStarted = false;
    auto endRecord = [&]() {
        record.fields.push_back(field);
        field.clear();
        // A record of one blank field is an empty line and is dropped. A line such as ",," has
        // three fields and is kept, to be judged by the caller.
        const bool blank = record.fields.size() == 1 && Trimmed(record.fields[0]).empty();
        if (!blank) records->push_back(std::move(record));
        record = CsvRecord{};
        fieldStarted = false;
    };
    while (i < text.size()) {
        const char c = text[i];
        // A quote opens a quoted field only when nothing but blanks came before it in the field;
        // those blanks are dropped. In 5" pipe the quote is ordinary text.
        if (c == '"' && Trimmed(field).empty()) {
            // A quoted field: up to the quote not doubled.
            field.clear();
            // Kept for the error: a missing closing quote is noticed at the end of the text, which
            // may be far below the place where the quote was opened.
            const int quoteLine = line;
            ++i;
            bool closed = false;
            while (i < text.size()) {
                if (text[i] == '"') {
                    // Two quotes inside a quoted field stand for one, so "a ""b""" gives a "b".
                    // This test must come before the closing one, or the first of the pair would
                    // end the field.
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                if (text[i] == '\n') ++line;
                // CR LF or a lone CR inside quotes becomes one '\n' and counts as one line.
                // Stepping over the LF here keeps the test above from counting it a second time.
                if (text[i] == '\r') {
                    ++line;
                    if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
                    field += '\n';
                    ++i;
                    continue;
                }
                field += text[i++];
            }
            if (!closed) return Refuse(error, quoteLine, "a quoted field has no closing quote: the file is cut short");
            while (i < text.size() && (text[i] == ' ' || text[i] == '\t') && text[i] != separator) ++i;
            // Past the closing quote and blanks, the separator, a line end or the end of the text
            // must follow. The skipping of blanks stops at a tab when the tab is the separator,
            // since passing over it would join two fields.
            if (i < text.size() && text[i] != separator && text[i] != '\n' && text[i] != '\r')
                return Refuse(error, line, "text after a closing quote");
            fieldStarted = true;
            continue;
        }
        if (c == separator) {
            record.fields.push_back(field);
            field.clear();
            // Marks that another field has begun, even an empty one: a text ending in "a," with no
            // line end still yields two fields.
            fieldStarted = true;
            ++i;
            continue;
        }
        if (c == '\n' || c == '\r') {
            endRecord();
            // CR LF is one line end; taken as two, it would push the line numbers one too far at
            // each row.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            ++i;
            ++line;
            // Set after endRecord, which has replaced the record with a fresh one. Dropped empty
            // lines still advance the count, so the number matches what an editor shows.
            record.line = line;
            continue;
        }
        field += c;
        fieldStarted = true;
        ++i;
    }
    // Closes a last line that has no line end. After a final line end nothing has started, so no
    // empty record is added.
    if (fieldStarted || !field.empty()) endRecord();
    return true;
}

char GuessSeparator(std::string_view text) {
    // The first twenty lines are enough to tell.
    std::size_t end = 0;
    // Counts '\n', so a text with bare CR line ends is taken whole. END stops just past the
    // twentieth line's '\n' or at the end of the text.
    for (int lines = 0; end < text.size() && lines < 20; ++end)
        if (text[end] == '\n') ++lines;
    const std::string_view head = text.substr(0, end);
    char best = 0;
    std::size_t bestScore = 0;
    // The order settles ties, because a later separator must score strictly higher. With rows like
    // "01.02.2026;12,50" both ";" and "," cut two fields, and ";" wins by being tried first.
    for (char separator : {'\t', ';', ','}) {
        std::vector<CsvRecord> records;
        ReadError ignored;
        // Cutting at twenty lines may split a quoted field and make SplitCsv fail; the records
        // finished before that are still good evidence.
        if (!SplitCsv(head, separator, &records, &ignored) && records.empty()) continue;
        if (records.empty() || records[0].fields.size() < 2) continue;
        // The first record sets the number of fields the others are measured against. Twenty
        // agreeing records of four fields score 20 * 1000 + 4 = 20004.
        std::size_t same = 0;
        for (const CsvRecord& r : records)
            if (r.fields.size() == records[0].fields.size()) ++same;
        // Rows that agree count most, then the number of fields.
        const std::size_t score = same * 1000 + records[0].fields.size();
        // More than half of the records must agree with the first. Three of five pass (6 > 5), two
        // of four do not (4 > 4 is false).
        if (same * 2 > records.size() && score > bestScore) {
            best = separator;
            bestScore = score;
        }
    }
    return best;
}

// Builds the statement in a local result and moves it into OUT once the last row has passed, so a
// refusal halfway leaves no partial lines there. The column list in OPTIONS, when given, takes the
// place of the header's names.
bool ReadCsv(std::string_view text, const CsvOptions& options, Statement* out, ReadError* error) {
    *out = Statement{};
    out->format = StatementFormat::kCsv;
    const char separator = GuessSeparator(text);
    if (separator == 0) return Refuse(error, 0, "The file is no statement Pennant reads (OFX, QFX, QIF or CSV)");
    std::vector<CsvRecord> records;
    if (!SplitCsv(text, separator, &records, error)) return false;
    if (records.empty()) return Refuse(error, 0, "The file holds no transactions");

    std::vector<CsvColumn> columns = options.columns;
    bool header = false;
    if (columns.empty()) {
        const std::optional<std::vector<CsvColumn>> named = ColumnsFromHeader(records[0].fields);
        if (!named) {
            // A file with no date in its first rows is no statement at all.
            bool anyDate = false;
            for (std::size_t r = 0; r < records.size() && r < 5 && !anyDate; ++r)
                for (const std::string& f : records[r].fields) anyDate = anyDate || SplitDate(f).has_value();
            if (!anyDate) return Refuse(error, 0, "The file is no statement Pennant reads (OFX, QFX, QIF or CSV)");
            // The kColumns need tells the caller that the same file can be tried again with a
            // column list. BeginImport does so with the columns kept in the account's history.
            return Refuse(error, 0, "The file's columns are not known: say which column holds what",
                          ReadError::Need::kColumns);
        }
        columns = *named;
        header = true;
    } else {
        // A first row whose date field holds no date is a header.
        header = !SplitDate(Field(records[0], ColumnIndex(columns, CsvColumn::kDate)));
    }
    // With a header row its own field count binds the rows below, whatever the length of a given
    // column list. Without one the list is the measure, so the first row must match it.
    const std::size_t width = header ? records[0].fields.size() : columns.size();
    if (!header && records[0].fields.size() != columns.size())
        return Refuse(error, records[0].line,
                      std::to_string(records[0].fields.size()) + " fields where " + std::to_string(columns.size()) +
                          " columns were given");
    // Both passes over the rows start here, and the balance test at the end uses it to count data
    // rows.
    const std::size_t first = header ? 1 : 0;
    if (records.size() <= first) return Refuse(error, 0, "The file holds no transactions");
    const int dateIndex = ColumnIndex(columns, CsvColumn::kDate);
    const int amountIndex = ColumnIndex(columns, CsvColumn::kAmount);
    const int debitIndex = ColumnIndex(columns, CsvColumn::kDebit);
    const int creditIndex = ColumnIndex(columns, CsvColumn::kCredit);
    const int numberIndex = ColumnIndex(columns, CsvColumn::kNumber);
    const int textIndex = ColumnIndex(columns, CsvColumn::kText);
    const int memoIndex = ColumnIndex(columns, CsvColumn::kMemo);
    const int balanceIndex = ColumnIndex(columns, CsvColumn::kBalance);

    // Every row has the header's number of fields; the date column's order
    // and the amounts' decimal mark are decided from the whole file.
    std::vector<DateFields> dates(records.size());
    // Starts with all three orders allowed, and each row's AND strikes out those its date rules
    // out. If one row allows month first and day first and another allows month first alone,
    // kMdyBit remains and decides the file.
    int orders = kMdyBit | kDmyBit | kYmdBit;
    int dotEvidence = 0, commaEvidence = 0;
    for (std::size_t r = first; r < records.size(); ++r) {
        const CsvRecord& record = records[r];
        if (record.fields.size() != width)
            return Refuse(error, record.line,
                          std::to_string(record.fields.size()) + " fields where the " +
                              (header ? std::string("header has ") : std::string("first row has ")) +
                              std::to_string(width));
        const std::string dateText = Field(record, dateIndex);
        const std::optional<DateFields> fields = SplitDate(dateText);
        if (!fields) return Refuse(error, record.line, "bad date \"" + dateText + "\"");
        // Stored under the record's own index, so the second pass can apply the chosen order
        // without splitting the text again. A header's slot stays unused.
        dates[r] = *fields;
        orders &= PossibleDateOrders(*fields);
        // Balances give evidence too: a file whose amounts show no clear mark may still show it
        // there.
        for (int index : {amountIndex, debitIndex, creditIndex, balanceIndex}) {
            const char mark = EvidentDecimalMark(Field(record, index));
            if (mark == '.') ++dotEvidence;
            if (mark == ',') ++commaEvidence;
        }
    }
    DateOrder order = options.dateOrder;
    // An order given in the options is taken as it is; a date that does not fit it is refused in
    // the row loop below. Otherwise one remaining bit decides, several are put to the user, and
    // none leads to the search for the bad row.
    if (order == DateOrder::kUnknown) {
        if (orders == kMdyBit)
            order = DateOrder::kMdy;
        else if (orders == kDmyBit)
            order = DateOrder::kDmy;
        else if (orders == kYmdBit)
            order = DateOrder::kYmd;
        else if (orders != 0)
            return Refuse(error, 0, "The dates may be month first or day first: say which",
                          ReadError::Need::kDateOrder);
        else {
            // No order fits every date: the one that fits the most shows the bad one.
            std::size_t bestCount = 0;
            // Counts the rows each order fits. If 9 of 10 dates fit month first and 4 fit day
            // first, month first is chosen and the row loop names the tenth row's line. On equal
            // counts the earlier candidate stays.
            for (DateOrder candidate : {DateOrder::kMdy, DateOrder::kDmy, DateOrder::kYmd}) {
                std::size_t count = 0;
                for (std::size_t r = first; r < records.size(); ++r)
                    if (DateInOrder(dates[r], candidate)) ++count;
                if (count > bestCount) {
                    bestCount = count;
                    order = candidate;
                }
            }
            if (order == DateOrder::kUnknown) order = DateOrder::kMdy;
        }
    }
    // In a file separated by commas the dot wins when both marks appear. With another separator
    // the same mixture is refused, as nothing there tells which is meant.
    if (dotEvidence > 0 && commaEvidence > 0 && separator == ',') commaEvidence = 0;
    if (dotEvidence > 0 && commaEvidence > 0)
        return Refuse(error, 0, "The amounts use both \".\" and \",\" as the decimal mark");
    // Without evidence a comma-separated file is read with '.', and another file hands ParseAmount
    // 0, meaning that no mark was found.
    const char decimal = dotEvidence > 0 ? '.' : commaEvidence > 0 ? ',' : (separator == ',' ? '.' : 0);

    Statement result;
    result.format = StatementFormat::kCsv;
    std::vector<int64_t> balances;
    for (std::size_t r = first; r < records.size(); ++r) {
        const CsvRecord& record = records[r];
        const std::optional<CalendarDate> date = DateInOrder(dates[r], order);
        if (!date) return Refuse(error, record.line, "bad date \"" + Field(record, dateIndex) + "\"");
        int64_t cents = 0;
        std::string why;
        // Has three outcomes: true with a value, true without one when the column is absent or the
        // field blank, and false with ERROR filled. Callers must therefore test the optional as
        // well as the result.
        auto amountOf = [&](int index, std::optional<int64_t>* value) {
            const std::string t = Field(record, index);
            if (index < 0 || t.empty()) return true;
            *value = ParseAmount(t, decimal, &why);
            if (!*value) return Refuse(error, record.line, "bad amount \"" + t + "\" (" + why + ")");
            return true;
        };
        if (amountIndex >= 0) {
            std::optional<int64_t> amount;
            if (!amountOf(amountIndex, &amount)) return false;
            if (!amount) return Refuse(error, record.line, "no amount");
            cents = *amount;
        } else {
            // One of the two is enough. A debit of 12.50 or of -12.50 gives -1250 cents, a credit
            // of -5.00 gives -500, and a credit of 100.00 beside a debit of 2.50 gives 9750.
            std::optional<int64_t> debit, credit;
            if (!amountOf(debitIndex, &debit) || !amountOf(creditIndex, &credit)) return false;
            if (!debit && !credit) return Refuse(error, record.line, "no amount in the debit or the credit column");
            // A debit column holds outgoing money however it is signed; a
            // credit written negative is a reversal, money going out.
            cents = (credit ? *credit : 0) - (debit ? (*debit < 0 ? -*debit : *debit) : 0);
        }
        // Must come before zero amounts are left out: the closing balance is taken only when all
        // data rows supplied one, and a 0.00 row counts among them.
        if (balanceIndex >= 0) {
            std::optional<int64_t> balance;
            if (!amountOf(balanceIndex, &balance)) return false;
            if (balance) balances.push_back(*balance);
        }
        if (cents == 0) {
            result.notes.push_back("Line " + std::to_string(record.line) + ": an amount of 0.00 left out");
            continue;
        }
        StatementLine line;
        line.lineNumber = record.line;
        line.date = *date;
        line.cents = cents;
        const std::string number = Field(record, numberIndex);
        // Nine digits at most keep std::stoi within an int: 999999999 fits, while ten digits may
        // not. Longer numbers and words such as "atm" go into the type, in upper case.
        if (AllDigits(number) && number.size() <= 9)
            line.checkNumber = std::stoi(number);
        else if (!number.empty())
            line.type = UpperAscii(number);
        line.text = Field(record, textIndex);
        line.memo = Field(record, memoIndex);
        result.lines.push_back(std::move(line));
    }
    // The closing balance stands on the latest row: the last when the file
    // runs oldest first, the first when it runs newest first.
    if (!balances.empty() && balances.size() == records.size() - first) {
        // Compares the first and last data rows' dates. Equal dates, or a single row, count as
        // oldest first, so the last balance is used.
        const bool newestFirst = records.size() - first > 1 &&
                                 DateInOrder(dates[first], order) > DateInOrder(dates[records.size() - 1], order);
        result.facts.hasBalance = true;
        result.facts.balanceCents = newestFirst ? balances.front() : balances.back();
    }
    *out = std::move(result);
    return true;
}
