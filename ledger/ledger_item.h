// One item of an account's check data set, read out of its record into the
// form every view of the register uses: whole cents, a calendar date, the
// texts up to their NUL. The texts keep the record's bytes (Latin-1).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "data/records.h"
#include "ledger/cents.h"
#include "ledger/item_date.h"

struct LedgerItem {
    int number = 0;                // itemNumber: below 6000 a check
    std::string dateText;          // as stored
    std::optional<ItemDate> date;  // nothing when the stored text is no date
    std::string payee;             // a pseudo-payee (".Deposit-ATM") as stored
    std::string memo;
    char category = '\0';        // letter "A" to "Z"
    Cents amount = 0;            // always the magnitude; isCredit gives the direction
    bool amountReadable = true;  // false: the record's amount is no number (counted as 0)
    bool isCredit = false;
    bool cleared = false;
    bool voided = false;
    bool taxItem = false;

    friend bool operator==(const LedgerItem&, const LedgerItem&) = default;
};

LedgerItem ItemFromRecord(const CheckRecord& record);

// Every item of RECORDS, the control record left out.
std::vector<LedgerItem> ItemsFromRecords(const std::vector<CheckRecord>& records);

// What the item does to the balance: +amount for a credit, -amount for a
// debit, 0 for a voided item.
Cents Effect(const LedgerItem& item);

// Still outstanding at the bank: neither cleared nor voided.
bool IsUncleared(const LedgerItem& item);

// A check: its number is one the user typed (below 6000).
bool IsCheck(const LedgerItem& item);

// ITEMS in date order; items of one day in number order. An item whose date
// cannot be read comes first, so that it is seen rather than lost at the end.
void SortByDate(std::vector<LedgerItem>& items);

// The indexes of ITEMS in that order, ties in the order ITEMS has them.
std::vector<std::size_t> ItemsInDateOrder(const std::vector<LedgerItem>& items);
// The same of the items' DateOrderKey values.
std::vector<std::size_t> KeysInOrder(const std::vector<long long>& keys);

// The item's place in that order as one integer: unreadable dates first,
// then the day, then the number.
long long DateOrderKey(const LedgerItem& item);
