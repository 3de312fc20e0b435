// The register as text other programs read: CSV for spreadsheets, QIF for
// the other finance programs (and Pennant's own import), and a plain-text
// journal that ledger and hledger read. Every writer gives UTF-8 (the
// records hold Latin-1) with control bytes shown as blanks.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "ledger/check_register.h"

// The names of categories "A" to "Z" ("" = the letter is not in use).
using CategoryNames = std::array<std::string, 26>;

// The name of LETTER's category, "" for a letter outside "A" to "Z".
const std::string& CategoryName(const CategoryNames& names, char letter);

// Why REG cannot be exported, or nothing: an item whose date or amount
// cannot be read would make a file other programs refuse or misread.
std::optional<std::string> ExportRefusal(const Register& reg);

// The record's Latin-1 bytes as UTF-8, control bytes as blanks.
std::string Utf8Text(std::string_view latin1);

// RFC 4180: a header row, then one row per line (voided items too), CRLF line
// ends. Columns: number, date (YYYY-MM-DD), payee, memo, category letter,
// category name, debit, credit, cleared, voided, tax item (Y or N each) and
// the running balance.
std::string CsvText(const Register& reg, const CategoryNames& names);

// "!Type:Bank", then one entry per item not voided: D date (MM/DD'YY), T the
// signed amount, N number, P payee, M memo, L category name, C "X" when
// cleared, each entry ending in "^".
std::string QifText(const Register& reg, const CategoryNames& names);

// One transaction per item not voided, posted between
// "Assets:Checking:ACCOUNT" and "Expenses:CATEGORY" (a debit) or
// "Income:CATEGORY" (a credit); "*" when cleared, the number as its code, the
// memo as a comment. A carried balance comes first as an opening balance
// against "Equity:Opening Balances".
std::string JournalText(const Register& reg, const CategoryNames& names, std::string_view accountName);
