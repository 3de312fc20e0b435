// pennant-data import [--account ID] [--apply] [--columns LIST]
//                     [--date-order mdy|dmy|ymd] FILE
//
// Run in the data folder: reads the statement FILE for the account ID
// (default "0"), prints each line with its proposed action and a summary;
// with --apply applies the proposed actions as the Import Statement window
// does when the user changes none, and prints the balancing against the
// statement's balance. Exit status 0 done, 1 a refused file (the message
// names the line) or data sets that cannot be used (Pennant holds them), 2 bad
// arguments.
#pragma once

#include <string>
#include <vector>

// ARGS are the command's arguments after "import".
int RunImportCommand(const std::vector<std::string>& args);
