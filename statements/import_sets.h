// The data sets an account keeps for imports, beside its check data set, and
// what is read from them before a statement is matched.
//
// Their names are the check data set's name and a suffix, so that they are
// unique per account and stay where the account's data sets are:
//
//   imported ids  check name + "Ids"  ImportedIdRecord         68  key 1 (0, 48)
//   rules         check name + "Rul"  ImportRuleRecord        120  key 1 (0, 60)
//   settings      check name + "Set"  ImportSettingRecord     130  key 1 (0, 8)
//   statements    check name + "Stm"  ImportedStatementRecord 118  key 1 (0, 16)
//
// Reorganizing and the new year rebuild only the check data set, so these
// stay as they are. Layouts as data/records.h's: packed, little-endian,
// NUL-terminated text.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/records.h"
#include "isam/isam.h"
#include "statements/matcher.h"
#include "statements/statement.h"

#pragma pack(push, 1)

// One per statement line imported: the line's id and the item it became
// (0 when the line was imported without an action).
struct ImportedIdRecord {
    char lineId[49];  // the id, or "~" and its hash when longer than 48; key
    int16_t itemNumber;
    char fileHash[17];  // the statement it came with
};

// One per rule "Set" made: what a line of this normalised text gets.
struct ImportRuleRecord {
    char text[61];  // the normalised text, cut to 60; key
    char payee[26];
    char memo[31];
    char category;  // letter, or 0 = the kind's
    char spare;
};

// Named values: "columns" (the CSV columns last given), "account" (the bank
// account of the last OFX statement imported).
struct ImportSettingRecord {
    char name[9];  // key
    char value[121];
};

// One per statement file imported.
struct ImportedStatementRecord {
    char fileHash[17];    // 64-bit FNV-1a of the file, hexadecimal; key
    char periodStart[9];  // mm/dd/yy
    char periodEnd[9];
    double balance;  // the statement's balance, when hasBalance
    int16_t hasBalance;
    char bankAccount[33];
    int16_t lineCount;
    int16_t sequence;    // 1 for the account's first import, then 2, ...
    char importedOn[9];  // mm/dd/yy
    char format[4];      // "OFX", "QIF", "CSV"
    char spare[23];
};

#pragma pack(pop)

static_assert(sizeof(ImportedIdRecord) == 68);
static_assert(sizeof(ImportRuleRecord) == 120);
static_assert(sizeof(ImportSettingRecord) == 130);
static_assert(sizeof(ImportedStatementRecord) == 118);

inline constexpr IsamDescriptor kImportedIdDescriptor{68, 1, {{0, 48, 0}, {0, 0, 0}}};
inline constexpr IsamDescriptor kImportRuleDescriptor{120, 1, {{0, 60, 0}, {0, 0, 0}}};
inline constexpr IsamDescriptor kImportSettingDescriptor{130, 1, {{0, 8, 0}, {0, 0, 0}}};
inline constexpr IsamDescriptor kImportedStatementDescriptor{118, 1, {{0, 16, 0}, {0, 0, 0}}};

// The names (as the program forms them, "sub\Checks") of one account's data sets.
struct ImportAccount {
    std::string checkSet, payeeSet, categorySet;
    std::string idSet, ruleSet, settingSet, statementSet;
};
ImportAccount ImportAccountOf(const AccountRecord& account);

// Creates those of the account's import data sets that do not exist yet. 0,
// or the library's status.
int16_t CreateMissingImportSets(const ImportAccount& account);

// What earlier imports left: ids, rules, settings, statements. A data set not
// made yet counts as empty.
struct ImportHistory {
    std::map<std::string, int> importedIds;   // stored id key -> item number
    std::map<std::string, ImportRule> rules;  // normalised text -> rule
    std::vector<CsvColumn> csvColumns;        // remembered columns, or empty
    std::string lastBankAccount;              // "" when no OFX was imported
    std::set<std::string> statementHashes;
    int lastSequence = 0;
    bool hasLastBalance = false;  // the last statement's balance
    double lastBalance = 0.0;
};
int16_t LoadImportHistory(const ImportAccount& account, ImportHistory* history);

// The register's items (the control record left out) as the matcher needs them.
int16_t LoadRegister(const std::string& checkSet, std::vector<RegisterItem>* items);

// Remembers RULE for the normalised TEXT (replacing an earlier one), in a
// message of its own.
int16_t SaveImportRule(const ImportAccount& account, const std::string& normalisedText, const ImportRule& rule);

// The data set's name of NAME as the library is given it.
std::string HostName(const std::string& name);
