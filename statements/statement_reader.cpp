/*
 * Decides from the content which reader a file goes to and does the work common to all formats.
 * ReadStatementFile loads the bytes and hands them to ReadStatement, which turns away what is too
 * large, empty or binary, then tries OFX, then QIF, and leaves the rest to the CSV reader. What
 * was read gets its missing period and its line ids before it is moved to the caller, so a refusal
 * on the way leaves the caller's statement empty.
 */
#include "statements/statement_reader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "statements/csv_reader.h"
#include "statements/line_ids.h"
#include "statements/ofx_preparation.h"
#include "statements/qif_reader.h"
#include "statements/statement_text.h"

namespace {

// For faults of the whole file: line and need are reset too, so nothing an earlier step set
// remains beside the new message.
bool Refuse(ReadError* error, const std::string& what) {
    error->line = 0;
    error->message = what;
    error->need = ReadError::Need::kNothing;
    return false;
}

// The period a file without one covers: its lines' first and last dates.
void FillPeriodFromLines(Statement* statement) {
    // front() below needs at least one line.
    if (statement->lines.empty()) return;
    CalendarDate first = statement->lines.front().date, last = first;
    for (const StatementLine& line : statement->lines) {
        if (line.date < first) first = line.date;
        if (last < line.date) last = line.date;
    }
    // A date of all zeros means none was given. Each end is filled on its own, so a period with
    // only one end keeps it.
    if (statement->facts.periodStart == CalendarDate{}) statement->facts.periodStart = first;
    if (statement->facts.periodEnd == CalendarDate{}) statement->facts.periodEnd = last;
}

}  // namespace

const char* FormatName(StatementFormat format) {
    switch (format) {
        case StatementFormat::kOfx: return "OFX";
        case StatementFormat::kQif: return "QIF";
        case StatementFormat::kCsv: return "CSV";
    }
    return "";
}

bool ReadStatement(std::string_view bytes, const ReadOptions& options, Statement* out, ReadError* error) {
    *out = Statement{};
    *error = ReadError{};
    if (bytes.size() > kMaxStatementBytes) return Refuse(error, "The file is larger than 50 MB: no bank statement is");
    // A UTF-8 byte order mark would hide the "!Type:" or other opening from the format tests. Only
    // the view is shortened, not the caller's bytes.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    // Trimmed leaves line feeds in place, so the search is what finds a file of blank lines empty.
    if (Trimmed(bytes).find_first_not_of("\r\n\t ") == std::string_view::npos)
        return Refuse(error, "The file is empty");
    if (LooksBinary(bytes)) return Refuse(error, "The file is no text: it is no bank statement");

    Statement statement;
    bool read = false;
    if (LooksLikeOfx(bytes)) {
        read = ReadOfx(bytes, options.currency, options.ofxLimits, &statement, error);
    } else {
        // QIF and CSV are read from converted text, whereas ReadOfx above takes the raw bytes.
        const std::string text = ToProgramText(bytes, TextEncoding::kDetect);
        if (LooksLikeQif(text)) {
            read = ReadQif(text, options.dateOrder, &statement, error);
        } else {
            CsvOptions csv;
            csv.columns = options.csvColumns;
            csv.dateOrder = options.dateOrder;
            read = ReadCsv(text, csv, &statement, error);
        }
    }
    if (!read) return false;
    // A successful read can still end here, for instance a QIF file whose amounts are all 0.00.
    if (statement.lines.empty()) return Refuse(error, "The file holds no transactions");
    FillPeriodFromLines(&statement);
    AssignLineIds(&statement.lines);
    *out = std::move(statement);
    return true;
}

bool ReadStatementFile(const std::string& path, const ReadOptions& options, Statement* out, ReadError* error,
                       std::string* bytesOut) {
    *out = Statement{};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return Refuse(error, path + ": " + std::strerror(errno));
    std::string bytes;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.append(buffer, n);
        // Checked as the pieces arrive, so an oversized file costs at most the limit and one
        // buffer of content, not its whole length.
        if (bytes.size() > kMaxStatementBytes) {
            std::fclose(file);
            return Refuse(error, "The file is larger than 50 MB: no bank statement is");
        }
    }
    // fread returns 0 at the end and on an error alike; ferror tells them apart, and must be asked
    // before fclose.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return Refuse(error, path + ": the file could not be read");
    if (!ReadStatement(bytes, options, out, error)) return false;
    // Moved only after ReadStatement is done with its view of the bytes; on a refusal bytesOut is
    // not touched.
    if (bytesOut) *bytesOut = std::move(bytes);
    return true;
}
