// pennant-data export: an account's register written as CSV, QIF or a
// journal, as the program's Export command writes it.
#pragma once

#include <string>
#include <vector>

// ARGS: what follows "export" on the command line,
//   csv|qif|journal [--account ID] [--year YYYY] FILE
// Reads the account master "Accnt" of the working directory and the
// account's check and category data sets (account "0" without --account);
// with --year only the items dated in that year, carrying the balance from
// before it. Returns the exit status: 0 written, 1 a data set cannot be read,
// the register cannot be exported or FILE cannot be written (a message on
// standard error, FILE as it was), 2 a usage error.
int ExportCommand(const std::vector<std::string>& args);
