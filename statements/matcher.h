// Matching a statement to the register: for each line, what importing it
// would do. A plain function of the lines, the register's items, the ids
// imported before and the account's rules; it changes nothing.
//
// In this order, and each register item matches at most one line:
//   1. A line whose id was imported before into the account: no action.
//   2. A debit with check number N (1 to 5999): the register's item N. Same
//      amount: clear it; cleared already: linked; voided: no action; amount
//      differs: no action (a correction may be asked for); no item N: add
//      check N, payee and category from a rule or ".Misc" and "W".
//   3. Any other line: the open item of the same direction and amount whose
//      date is nearest, from 5 days before to 3 days after the line's date
//      (checks: up to 60 days before); ties to the lowest number. Clear it.
//   4. Otherwise add it, cleared, with the pseudo-payee and category of the
//      bank's transaction type.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "statements/statement.h"

// What the matcher needs of one register item (the control record is none).
struct RegisterItem {
    int number = 0;
    bool hasDate = false;  // false when the stored date is no valid mm/dd/yy date
    CalendarDate date;
    int64_t cents = 0;  // the stored amount in cents, always positive
    bool isCredit = false;
    bool cleared = false;
    bool voided = false;
};

// What "Set" remembers for a normalised text.
struct ImportRule {
    std::string payee;  // "" = the pseudo-payee of the line's kind
    std::string memo;   // "" = the bank's text
    char category = 0;  // 0 = the kind's category
};

enum class ActionKind {
    kAlreadyImported,  // rule 1: nothing
    kClear,            // clear item
    kLinked,           // item was cleared before: nothing changes, the line is linked to it
    kVoided,           // item is voided: nothing
    kAmountDiffers,    // item's amount differs: nothing unless corrected
    kCorrect,          // correct item's amount to the bank's and clear it (asked for by the user)
    kAddCheck,         // add check number `itemNumber`, cleared
    kAdd,              // add a non-check item, cleared, numbered at apply time
    kDuplicateCheck,   // an earlier line of the file names the same check: nothing
    kSkip,             // the user said no action
};

struct ProposedAction {
    ActionKind kind = ActionKind::kSkip;
    int itemNumber = 0;       // the item matched or the check to add; 0 for kAdd
    int64_t itemCents = 0;    // kAmountDiffers, kCorrect: the register's amount
    std::string payee, memo;  // kAddCheck, kAdd: what the new item gets
    char category = 0;
    bool fromRule = false;
};

inline constexpr int kLastCheckNumber = 5999;
inline constexpr int kMemoWidth = 25;  // what the windows let a memo hold

struct MatchInput {
    const std::vector<StatementLine>* lines = nullptr;
    const std::vector<RegisterItem>* items = nullptr;
    const std::map<std::string, int>* importedIds = nullptr;   // StoredIdKey of a line id -> item it became
    const std::map<std::string, ImportRule>* rules = nullptr;  // normalised text -> rule
    bool bankTypes = false;  // the lines' types are OFX transaction types (QIF and CSV lines have none)
};

// One action per line, in the lines' order.
std::vector<ProposedAction> MatchStatement(const MatchInput& input);

// The pseudo-payee and category rule 4 gives a line of TYPE ("" = no type).
void KindOfAddedLine(bool isCredit, const std::string& type, std::string* payee, char* category);

// A short text of ACTION for listings: "clear 0101", "add .Withdrawal-EFTS W".
std::string ActionText(const ProposedAction& action);

// True when ACTION changes the register.
bool ActionChangesRegister(const ProposedAction& action);
