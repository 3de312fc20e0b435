// Applying an import: one message (every call up to one SyncISAM) that
// clears, adds and corrects the register's items, moves the balance, the
// non-check counter and the payees' totals as Deposits, Withdrawals and Data
// Corrections do, and records the lines' ids and the statement. A kill at any
// point leaves all of it or none of it; a refusal or a failing call changes
// nothing.
#pragma once

#include <string>
#include <vector>

#include "statements/import_sets.h"
#include "statements/matcher.h"
#include "statements/statement.h"

struct ApplyRequest {
    ImportAccount account;
    const Statement* statement = nullptr;
    const std::vector<ProposedAction>* actions = nullptr;  // one per line
    std::string fileHash;                                  // HashText of the file's bytes
    std::string today;                                     // mm/dd/yy
    std::vector<CsvColumn> csvColumns;                     // columns to remember, or empty
};

struct ApplyResult {
    bool applied = false;
    int cleared = 0, added = 0, corrected = 0;
    // The account's running values after the import, for the window's
    // state and the main status line.
    double balance = 0.0;
    int nonCheckCounter = 0;
    int nextCheckNumber = 0;
    std::vector<int> itemNumbers;  // per line: the item it cleared, became or corrected; 0 = none
    std::string message;           // "Statement imported: 3 cleared, 2 added", or why nothing was
};

bool ApplyImport(const ApplyRequest& request, ApplyResult* result);

// The balancing against the statement's balance as Bal Bank Stmt computes it:
// balancing amount = statement balance + open credits - open debits,
// discrepancy = balancing amount - the account's balance.
struct StatementBalancing {
    double balancingAmount = 0.0;
    double discrepancy = 0.0;
};
int16_t BalanceAgainstStatement(const std::string& checkSet, double statementBalance, StatementBalancing* out);
