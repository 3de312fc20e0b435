/*
 * Turns the record images of one step into the short text that names it. StepLabel sorts the
 * changes by kind, which KindOf reads from the record length, and lets check items decide the
 * label before payees and other records. ItemLabel and Verb then tell a store, a delete and a
 * change apart by which image is empty, while RecordName names a single record from the image
 * Image picks. Nothing is kept between calls.
 */
#include "undo/step_label.h"

#include <algorithm>
#include <cstring>

#include "data/records.h"

namespace undo {

namespace {

// The record layouts are told apart by their lengths, which differ.
enum class Kind { kItem, kControl, kPayee, kCategory, kAccount, kOther };

Kind KindOf(const RecordChange& c) {
    // Check items and the control record share one layout, so only the key separates them.
    switch (c.recordLength) {
        case sizeof(CheckRecord): return c.key == kControlKey ? Kind::kControl : Kind::kItem;
        case sizeof(PayeeRecord): return Kind::kPayee;
        case sizeof(CategoryRecord): return Kind::kCategory;
        case sizeof(AccountRecord): return Kind::kAccount;
        default: return Kind::kOther;
    }
}

template <typename Record>
Record As(const std::string& bytes) {
    // Starting from zeros and copying no more than the record's size keeps a short image from
    // leaving fields unset and a long one from overrunning.
    Record r{};
    std::memcpy(&r, bytes.data(), std::min(bytes.size(), sizeof r));
    return r;
}

template <std::size_t N>
std::string Text(const char (&field)[N]) {
    // A field filled to its last byte has no NUL, so the length is bounded by the array.
    return std::string(field, strnlen(field, N));
}

const std::string& Image(const RecordChange& c) { return c.after.empty() ? c.before : c.after; }

// A new item by its kind: checks carry numbers below the non-check series.
std::string ItemName(const RecordChange& c) {
    const CheckRecord item = As<CheckRecord>(Image(c));
    const std::string number = Text(item.number);
    // kNonCheckBase itself still counts as a check; the other series starts one above it.
    if (item.itemNumber < kNonCheckBase + 1) return "Check " + number;
    return (item.isCredit ? "Deposit " : "Withdrawal ") + number;
}

std::string ItemLabel(const RecordChange& c) {
    const std::string number = c.key;
    if (c.before.empty()) return ItemName(c);
    if (c.after.empty()) return "Delete of " + number;
    const CheckRecord was = As<CheckRecord>(c.before);
    const CheckRecord is = As<CheckRecord>(c.after);
    // Both images exist from here on. A change that flips both flags is labelled by the void.
    if (was.voided != is.voided) return (is.voided ? "Void of " : "Unvoid of ") + number;
    if (was.cleared != is.cleared) return (is.cleared ? "Clearing of " : "Unclearing of ") + number;
    return "Correction of " + number;
}

std::string Verb(const RecordChange& c) {
    if (c.before.empty()) return "New ";
    if (c.after.empty()) return "Delete of ";
    return "Change of ";
}

}  // namespace

std::string RecordName(const RecordChange& c) {
    switch (KindOf(c)) {
        case Kind::kItem: return ItemName(c);
        case Kind::kControl: return "The control record";
        case Kind::kPayee: return "Payee " + Text(As<PayeeRecord>(Image(c)).payeeName);
        case Kind::kCategory: return std::string("Category ") + As<CategoryRecord>(Image(c)).categoryLetter;
        case Kind::kAccount: return "Account " + Text(As<AccountRecord>(Image(c)).accountName);
        case Kind::kOther: break;
    }
    return "A record of " + c.name;
}

std::string StepLabel(const std::vector<RecordChange>& changes) {
    std::vector<const RecordChange*> items, payees, others;
    for (const RecordChange& c : changes) {
        switch (KindOf(c)) {
            case Kind::kItem: items.push_back(&c); break;
            // Left out of the counts, so one item stored along with a control update is still
            // labelled by the item.
            case Kind::kControl: break;
            case Kind::kPayee: payees.push_back(&c); break;
            default: others.push_back(&c); break;
        }
    }
    if (items.size() == 1) return ItemLabel(*items[0]);
    if (items.size() > 1) {
        // A correction that gives an item another number or payee deletes
        // it and stores it anew.
        if (items.size() == 2 && items[0]->after.empty() != items[1]->after.empty() &&
            items[0]->before.empty() != items[1]->before.empty()) {
            // The deleted record carries the old key: 0103 deleted and 0110 stored gives
            // "Correction of 0103".
            const RecordChange* gone = items[0]->after.empty() ? items[0] : items[1];
            return "Correction of " + gone->key;
        }
        std::size_t stored = 0;
        for (const RecordChange* c : items) stored += c->before.empty() ? 1 : 0;
        // Eight stores give "Import of 8 lines"; seven stores and one change give "Change of 8
        // items".
        if (stored == items.size()) return "Import of " + std::to_string(stored) + " lines";
        return "Change of " + std::to_string(items.size()) + " items";
    }
    if (payees.size() > 1 && others.empty()) return "Rebuild Payee Balances";
    if (payees.size() == 1 && others.empty()) return Verb(*payees[0]) + RecordName(*payees[0]);
    if (others.size() == 1 && payees.empty()) return Verb(*others[0]) + RecordName(*others[0]);
    if (!others.empty() || !payees.empty())
        return "Change of " + std::to_string(others.size() + payees.size()) + " records";
    // Reached when the step held control records alone, or no changes.
    return "Change of the running values";
}

}  // namespace undo
