// Making an account current: its record, its data set names, the title, and
// the three running values from its control record (creating the account's
// data sets when they are missing).
#pragma once

#include <cstdint>
#include <string>

#include "data/records.h"

enum class OpenAccountAt { kStartUp, kChangeAccounts, kNewAccountMaster };

// Reads account ID from the open account master (app.accountSet) and makes it
// current. False when the account is not on file at Change Accounts (the user
// is told, and the current account stays); at start-up a missing default
// account is added again.
bool OpenAccount(const char* id, OpenAccountAt at);

// The main window's title for the default account, read before the window is
// made so that the window shows with it from the start; "" when the account
// master or the account cannot be read. Nothing is said and nothing is made:
// start-up then opens the account and reports what is wrong, as it always has.
std::string DefaultAccountTitle();

// After ACCOUNT was rewritten: when it is the current account, the title takes
// its name at once.
void RetitleIfCurrent(const AccountRecord& account);

// The print jobs from now on are titled with the current account's name and
// REPORT ("Checking Account Payee Report"), which also names their PDF.
void NamePrintJob(const char* report);

// Shows the library's text for STATUS in a message box titled "Error".
void ShowLibraryError(int16_t status);
