#include "ledger/ledger_item.h"

#include <algorithm>

LedgerItem ItemFromRecord(const CheckRecord& record) {
    LedgerItem item;
    item.number = record.itemNumber;
    item.dateText = std::string(FieldText(record.date));
    item.date = ParseItemDate(item.dateText);
    item.payee = std::string(FieldText(record.payee));
    item.memo = std::string(FieldText(record.memo));
    item.category = record.category;
    Cents cents = 0;
    item.amountReadable = CentsFromAmount(record.amount, &cents);
    item.amount = cents < 0 ? -cents : cents;  // amounts are stored positive; the direction is isCredit
    item.isCredit = record.isCredit != 0;
    item.cleared = record.cleared != 0;
    item.voided = record.voided != 0;
    item.taxItem = record.taxItem != 0;
    return item;
}

std::vector<LedgerItem> ItemsFromRecords(const std::vector<CheckRecord>& records) {
    std::vector<LedgerItem> items;
    items.reserve(records.size());
    for (const CheckRecord& record : records)
        if (!IsControlRecord(record)) items.push_back(ItemFromRecord(record));
    return items;
}

Cents Effect(const LedgerItem& item) {
    if (item.voided) return 0;
    return item.isCredit ? item.amount : -item.amount;
}

bool IsUncleared(const LedgerItem& item) { return !item.voided && !item.cleared; }

bool IsCheck(const LedgerItem& item) { return item.number >= 1 && item.number < kNonCheckBase; }

void SortByDate(std::vector<LedgerItem>& items) {
    std::stable_sort(items.begin(), items.end(), [](const LedgerItem& a, const LedgerItem& b) {
        if (a.date.has_value() != b.date.has_value()) return !a.date.has_value();
        if (a.date && *a.date != *b.date) return *a.date < *b.date;
        return a.number < b.number;
    });
}
