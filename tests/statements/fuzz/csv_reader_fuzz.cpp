// The CSV reader on any bytes, with the header's columns and with columns
// given: it never crashes, a refusal leaves nothing, and what it accepts holds
// only valid dates and amounts other than 0.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "statements/calendar_date.h"
#include "statements/csv_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CsvOptions given;
    given.columns = {CsvColumn::kDate, CsvColumn::kText, CsvColumn::kDebit, CsvColumn::kCredit, CsvColumn::kBalance};
    given.dateOrder = DateOrder::kDmy;
    for (const CsvOptions& options : {CsvOptions{}, given}) {
        Statement statement;
        ReadError error;
        if (!ReadCsv(text, options, &statement, &error)) {
            if (!statement.lines.empty() || error.message.empty()) std::abort();
            continue;
        }
        for (const StatementLine& line : statement.lines)
            if (line.cents == 0 || !IsValidDate(line.date.year, line.date.month, line.date.day)) std::abort();
    }
    return 0;
}
