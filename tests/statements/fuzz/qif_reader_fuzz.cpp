// The QIF reader on any bytes: it never crashes, and what it accepts holds
// only valid dates and amounts other than 0.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "statements/calendar_date.h"
#include "statements/qif_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (DateOrder order : {DateOrder::kUnknown, DateOrder::kDmy}) {
        Statement statement;
        ReadError error;
        if (!ReadQif(text, order, &statement, &error)) {
            if (!statement.lines.empty() || error.message.empty()) std::abort();
            continue;
        }
        for (const StatementLine& line : statement.lines)
            if (line.cents == 0 || !IsValidDate(line.date.year, line.date.month, line.date.day)) std::abort();
    }
    return 0;
}
