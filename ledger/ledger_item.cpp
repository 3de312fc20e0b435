/*
 * Reads check records into LedgerItem values and puts them in date order. ItemFromRecord settles
 * the form the rest relies on: a magnitude in amount, the direction in isCredit, and an empty date
 * when the text cannot be read. Sorting works on one integer key per item, and the items
 * themselves are moved only once the order is known.
 */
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

// The items keep the order of the records; nothing is sorted here.
std::vector<LedgerItem> ItemsFromRecords(const std::vector<CheckRecord>& records) {
    std::vector<LedgerItem> items;
    items.reserve(records.size());
    for (const CheckRecord& record : records)
        if (!IsControlRecord(record)) items.push_back(ItemFromRecord(record));
    return items;
}

// Relies on amount being a magnitude, as ItemFromRecord leaves it; a negative amount would turn
// the direction round.
Cents Effect(const LedgerItem& item) {
    if (item.voided) return 0;
    return item.isCredit ? item.amount : -item.amount;
}

bool IsUncleared(const LedgerItem& item) { return !item.voided && !item.cleared; }

bool IsCheck(const LedgerItem& item) { return item.number >= 1 && item.number < kNonCheckBase; }

long long DateOrderKey(const LedgerItem& item) {
    // The digits line up as year, month, day and number: item 1042 of 2026-03-15 has day 20260315
    // + 1 and the key 2026031601042. The number has five digits of room, so one above 99999 would
    // spill into the day. An unreadable date gives day 0, below any real one.
    const long long day = item.date ? 1 + (item.date->year * 100LL + item.date->month) * 100LL + item.date->day : 0;
    return day * 100000LL + item.number;
}

std::vector<std::size_t> KeysInOrder(const std::vector<long long>& keys) {
    // One integer key an item, sorted with the items' places: moving the
    // items themselves at every step of the sort cost more than all the rest
    // of building a register of ten thousand items.
    struct Place {
        long long key;
        std::size_t index;
    };
    std::vector<Place> places;
    places.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) places.push_back(Place{keys[i], i});
    // std::sort does not keep equal elements in order, so the index decides between equal keys:
    // {30, 10, 10} gives 1, 2, 0.
    std::sort(places.begin(), places.end(),
              [](const Place& a, const Place& b) { return a.key != b.key ? a.key < b.key : a.index < b.index; });
    std::vector<std::size_t> order;
    order.reserve(places.size());
    for (const Place& place : places) order.push_back(place.index);
    return order;
}

std::vector<std::size_t> ItemsInDateOrder(const std::vector<LedgerItem>& items) {
    std::vector<long long> keys;
    keys.reserve(items.size());
    for (const LedgerItem& item : items) keys.push_back(DateOrderKey(item));
    return KeysInOrder(keys);
}

void SortByDate(std::vector<LedgerItem>& items) {
    std::vector<LedgerItem> sorted;
    sorted.reserve(items.size());
    // The whole order is worked out before the first move, and each index occurs in it once, so no
    // item is read after it was moved from.
    for (const std::size_t index : ItemsInDateOrder(items)) sorted.push_back(std::move(items[index]));
    items = std::move(sorted);
}
