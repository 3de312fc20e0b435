// One import as a window or the command line goes through it: read the
// file, match it, let the user change lines (Set, Skip, Correct), apply.
// Every step is a plain call; nothing here draws or asks.
#pragma once

#include <string>
#include <vector>

#include "data/records.h"
#include "statements/apply_import.h"
#include "statements/import_sets.h"
#include "statements/matcher.h"
#include "statements/statement.h"
#include "statements/statement_reader.h"

struct ImportSession {
    ImportAccount account;
    std::string path;
    Statement statement;
    std::string fileHash;
    ImportHistory history;
    std::vector<RegisterItem> items;
    std::vector<ProposedAction> actions;   // one per line, the user's changes included
    std::vector<CsvColumn> csvColumns;     // the columns the file was read with (CSV), to remember
    bool importedBefore = false;           // this very file was imported into the account before
    bool otherBankAccount = false;         // an OFX of another bank account than the last one imported
    std::vector<bool> skipped, corrected;  // the user's Skip and Correct, per line
};

// Reads the file at PATH for ACCOUNT and matches it. The columns: those in
// OPTIONS, else the header's, else the ones remembered for the account. False
// with ERROR (naming the line; its need says when columns or a date order
// would let the file be read) when the file is refused or the data sets
// cannot be read (ERROR's message then says why: "Pennant has the account's
// data sets open" when another program holds them).
bool BeginImport(const AccountRecord& account, const std::string& path, const ReadOptions& options,
                 ImportSession* session, ReadError* error);

// "Set": gives line LINE (and every line of the same normalised text) the
// payee, memo and category, and remembers them as a rule for later imports.
// A payee must be a pseudo-payee (".Misc") or on file, the category a letter
// in use; "" is returned when all is well, else the text to show.
std::string SetLineRule(ImportSession* session, std::size_t line, const std::string& payee, const std::string& memo,
                        char category);

// "Skip": the line between its proposed action and no action.
void ToggleSkip(ImportSession* session, std::size_t line);

// "Correct": for a check whose amount differs, correct the item to the bank's
// amount and clear it. False when the line's action is no such difference.
bool CorrectLine(ImportSession* session, std::size_t line);

// "Import": applies every line's action in one message.
bool FinishImport(ImportSession* session, const std::string& today, ApplyResult* result);

// The list's line for line I of the statement, for the Courier list: date,
// check number, signed amount, the bank's text and the action.
std::string ListLine(const ImportSession& session, std::size_t i);

// The text above the list: file, bank account, period, balance.
std::string StatementHeading(const ImportSession& session);

// The line below the list after an import: the balancing against the
// statement's balance as Bal Bank Stmt computes it; "" when the statement
// gives no balance.
std::string BalancingLine(const ImportSession& session);

// The balance of the account's last imported statement, for Bal Bank Stmt to
// offer; false when none was imported or it gave no balance.
bool LastStatementBalance(const AccountRecord& account, double* balance);

// The library's text of STATUS, "Pennant has the account's data sets open:
// close it first" for a data set another program holds.
std::string ImportStatusText(int16_t status);
