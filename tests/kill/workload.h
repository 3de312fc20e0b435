// The kill test's workload: a driver script of user actions on a small
// register, made from a variant, beside a model of what each action that the
// program acknowledged has done to the register.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace killtest {

// One item of the register as the tests compare it.
struct Item {
    std::string payee;
    double amount = 0;
    bool credit = false;
    bool voided = false;
    bool cleared = false;
};

// The register: the items, the control record's running values and the
// payees' totals, as the program keeps them.
struct Register {
    std::map<int, Item> items;
    double balance = 0;
    int counter = 1;    // the non-check counter: the next non-check item is 6000 + it
    int nextCheck = 0;  // the next suggested check
    std::map<std::string, double> paidToDate;
    // No new year since the start: the balance is the sum of the items'.
    bool noNewYear = true;
    // No new year since the last payee rebuild: each total is its items'.
    bool totalsFollowItems = true;

    // The status line the main window shows for these values.
    std::string StatusLine() const;
};

// One user action whose acceptance text the script expects on line ACKLINE;
// AFTER is the register once it is done.
struct Action {
    std::string kind;  // "deposit", "check", "misc check", "withdrawal", ...
    int ackLine = 0;
    Register after;
};

struct Workload {
    Register start;
    // The data sets of START, as pennant-data load reads them.
    std::string accountsTsv, checksTsv, payeesTsv, categoriesTsv;
    // The bank statement the workload imports (statement.qif beside the script).
    std::string statementQif;
    std::string script;  // the driver script
    int lines = 0;       // lines in the script
    std::vector<Action> actions;
};

// The workload made from VARIANT: deposits, checks to payees on file and to
// MISC, ATM withdrawals, corrections, voids, deletes, clearing, the import
// of a bank statement, a reorganize, a payee rebuild and a new year (near
// the end), in windows
// opened and closed as a user does, with the model's status line checked
// in the main window after each window closes.
Workload MakeWorkload(unsigned variant);

}  // namespace killtest
