// The CSV reader: statements as banks export them, RFC 4180 quoting, "," ";"
// or tab between fields, columns named by a header row or given by the user.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "statements/statement.h"

struct CsvOptions {
    std::vector<CsvColumn> columns;             // empty: taken from the header row's names
    DateOrder dateOrder = DateOrder::kUnknown;  // kUnknown: decided from the whole date column
};

// Reads TEXT (in the program's characters, without a byte-order mark) into
// OUT. False, with ERROR naming the line, when the file is refused (OUT is
// then empty); ERROR's need says when columns or a date order would let it be
// read.
bool ReadCsv(std::string_view text, const CsvOptions& options, Statement* out, ReadError* error);

// "date,amount,text" into columns: the names date, amount, debit, credit,
// number, text, memo, balance, skip. Nothing when a name is unknown, a column
// other than skip repeats, or no date or no amount (nor debit or credit) is named.
std::optional<std::vector<CsvColumn>> ParseColumnList(std::string_view list);
std::string ColumnListText(const std::vector<CsvColumn>& columns);

// The columns a header row names, when its names are the usual ones (a date
// and an amount, or a debit or credit column, among them).
std::optional<std::vector<CsvColumn>> ColumnsFromHeader(const std::vector<std::string>& names);

// One record of the file: its fields and the line where it begins.
struct CsvRecord {
    int line = 0;
    std::vector<std::string> fields;
};

// TEXT cut into records with SEPARATOR. False, with ERROR, on a quoted field
// without its end or text after a closing quote.
bool SplitCsv(std::string_view text, char separator, std::vector<CsvRecord>* records, ReadError* error);

// The separator that cuts TEXT's first records into the same number (two or
// more) of fields: tab, ";" or ","; 0 when none does.
char GuessSeparator(std::string_view text);
