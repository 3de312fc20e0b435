// Reading what the register views need of an account straight from its data
// sets: every check record, the category names, the payees' due days. Each
// reader opens its data set, reads it through and closes it again; it writes
// nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/records.h"
#include "ledger/bills_due.h"
#include "ledger/check_register.h"
#include "ledger/export_text.h"

// A data set name as the program forms it ("Checks", "sub\Checks").
// False with a message naming the data set and the library's text.
[[nodiscard]] bool ReadCheckRecords(const std::string& name, ControlRecord* control, std::vector<CheckRecord>* items,
                                    std::string* error);
// The register of check data set NAME, each record read straight into its
// item (no copy of the records is kept): what the main window shows. False,
// with REG untouched, as ReadCheckRecords.
[[nodiscard]] bool ReadRegister(const std::string& name, Register* reg, std::string* error);
[[nodiscard]] bool ReadCategoryNames(const std::string& name, CategoryNames* names, std::string* error);
[[nodiscard]] bool ReadPayeeDueDays(const std::string& name, std::vector<PayeeDue>* payees, std::string* error);

// The account record of ID from the account master "Accnt" of the working
// directory.
[[nodiscard]] bool ReadAccountRecord(const std::string& id, AccountRecord* account, std::string* error);

// The names of an account's data sets: its dataSetPath followed by the file name.
std::string CheckSetName(const AccountRecord& account);
std::string CategorySetName(const AccountRecord& account);
std::string PayeeSetName(const AccountRecord& account);
