// The register brought up to date from the changes the library reports, item
// by item, against the register built again from every record.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <string>

#include "ledger/check_register.h"
#include "ledger/register_view.h"
#include "tests/ledger/fixture.h"

namespace {

// A check data set in memory that logs its changes as the library reports
// them: the record before (none for a store) and after (none for a delete).
class DataSet {
public:
    explicit DataSet(double balance) { records_[kControlKey] = testsupport::MakeControl(balance, 1, 100, "01/02/26"); }

    void Store(const CheckRecord& record) {
        records_[Key(record)] = record;
        log_.push_back({std::nullopt, record});
    }
    void Rewrite(const CheckRecord& record) {
        CheckRecord& stored = records_.at(Key(record));
        log_.push_back({stored, record});
        stored = record;
    }
    void Delete(const std::string& key) {
        log_.push_back({records_.at(key), std::nullopt});
        records_.erase(key);
    }
    // The control record's balance moved by CENTS, as the windows keep it.
    void MoveBalance(Cents cents) {
        ControlRecord control = records_.at(kControlKey);
        control.amount = std::round(control.amount * 100 + static_cast<double>(cents)) / 100;
        Rewrite(control);
    }

    std::vector<std::string> ItemKeys() const {
        std::vector<std::string> keys;
        for (const auto& [key, record] : records_)
            if (key != kControlKey) keys.push_back(key);
        return keys;
    }
    CheckRecord Item(const std::string& key) const { return records_.at(key); }
    bool Has(const std::string& key) const { return records_.contains(key); }

    bool Logged() const { return !log_.empty(); }
    // The changes since the last call.
    std::vector<CheckChange> TakeLog() { return std::exchange(log_, {}); }

    // The register as a full read of the data set gives it (records in key order).
    Register ReadWhole() const {
        std::vector<CheckRecord> records;
        for (const auto& [key, record] : records_) records.push_back(record);
        return BuildRegister(records_.at(kControlKey), records);
    }
    // The same read as the main window reads it: each record straight into a line.
    Register ReadIntoLines() const {
        std::vector<RegisterLine> lines;
        for (const auto& [key, record] : records_)
            if (key != kControlKey) lines.push_back(RegisterLine{ItemFromRecord(record), 0});
        return BuildRegister(records_.at(kControlKey), std::move(lines));
    }

private:
    static std::string Key(const CheckRecord& record) { return std::string(FieldText(record.number)); }
    std::map<std::string, CheckRecord> records_;
    std::vector<CheckChange> log_;
};

Cents EffectOf(const CheckRecord& record) { return Effect(ItemFromRecord(record)); }

struct Changer {
    DataSet& set;
    std::mt19937& random;
    std::vector<CheckChange> lastBatch;  // what undo takes back

    int Pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); }

    // Few dates, so that items share days; now and then one no date reads.
    std::string Date() {
        if (Pick(0, 30) == 0) return "ab/cd/ef";
        char text[9];
        std::snprintf(text, sizeof text, "%02d/%02d/%02d", Pick(1, 2), Pick(1, 4), Pick(25, 26));
        return text;
    }
    double Amount() { return Pick(1, 250000) / 100.0; }

    int FreeNumber() {
        for (;;) {
            const int number = Pick(0, 1) ? Pick(1, 5999) : Pick(6000, 9999);
            char key[5];
            std::snprintf(key, sizeof key, "%04d", number);
            if (!set.Has(key)) return number;
        }
    }
    CheckRecord NewItem() {
        const int number = FreeNumber();
        const std::string date = Date();
        return MakeRecord({number, date, number < 6000 ? "Payee" : ".Deposit-ATM", Amount(), number >= 6000,
                           Pick(0, 3) == 0});
    }
    // A random item that passes TEST, or nothing.
    std::optional<CheckRecord> AnyItem(const std::function<bool(const CheckRecord&)>& test) {
        std::vector<std::string> keys;
        for (const std::string& key : set.ItemKeys())
            if (test(set.Item(key))) keys.push_back(key);
        if (keys.empty()) return std::nullopt;
        return set.Item(keys[static_cast<std::size_t>(Pick(0, static_cast<int>(keys.size()) - 1))]);
    }

    void Add() {
        const CheckRecord item = NewItem();
        set.Store(item);
        set.MoveBalance(EffectOf(item));
    }
    void Correct() {
        std::optional<CheckRecord> item = AnyItem([](const CheckRecord&) { return true; });
        if (!item) return;
        const Cents was = EffectOf(*item);
        switch (Pick(0, 2)) {
            case 0: item->amount = Amount(); break;
            case 1: CopyText(item->date, Date()); break;  // moves it in the order
            default: CopyText(item->payee, "Corrected"); break;
        }
        set.Rewrite(*item);
        set.MoveBalance(EffectOf(*item) - was);
    }
    void Void() {
        std::optional<CheckRecord> item = AnyItem([](const CheckRecord& r) { return r.voided == 0; });
        if (!item) return;
        const Cents was = EffectOf(*item);
        item->voided = 1;
        item->cleared = 1;
        set.Rewrite(*item);
        set.MoveBalance(-was);
    }
    void Unvoid() {
        std::optional<CheckRecord> item = AnyItem([](const CheckRecord& r) { return r.voided != 0; });
        if (!item) return;
        item->voided = 0;
        item->cleared = 0;
        set.Rewrite(*item);
        set.MoveBalance(EffectOf(*item));
    }
    void Delete() {
        std::optional<CheckRecord> item = AnyItem([](const CheckRecord&) { return true; });
        if (!item) return;
        set.Delete(std::string(FieldText(item->number)));
        set.MoveBalance(-EffectOf(*item));
    }
    void Clear() {
        std::optional<CheckRecord> item = AnyItem([](const CheckRecord& r) { return r.cleared == 0; });
        if (!item) return;
        item->cleared = 1;
        set.Rewrite(*item);
    }
    void Import() {
        Cents moved = 0;
        for (int i = Pick(2, 8); i > 0; --i) {
            const CheckRecord item = NewItem();
            set.Store(item);
            moved += EffectOf(item);
        }
        set.MoveBalance(moved);
    }
    // The last batch taken back, its changes the other way round in reverse
    // order, as Undo puts the records back: a message of its own.
    void Undo() {
        if (set.Logged()) return;
        for (auto c = lastBatch.rbegin(); c != lastBatch.rend(); ++c) {
            if (!c->before)
                set.Delete(std::string(FieldText(c->after->number)));
            else if (!c->after)
                set.Store(*c->before);
            else
                set.Rewrite(*c->before);
        }
    }
    // The cleared items leave the register; the balance stays, so the
    // carried balance takes their effect.
    void NewYear() {
        for (const std::string& key : set.ItemKeys())
            if (set.Item(key).cleared != 0) set.Delete(key);
    }
};

TEST(RegisterChanges, ARandomRunOfEveryKindOfChangeMatchesTheRegisterReadAgain) {
    std::mt19937 random(20261226);
    DataSet set(933.00);
    Changer changer{set, random, {}};
    for (int i = 0; i < 30; ++i) changer.Add();
    set.TakeLog();
    Register reg = set.ReadWhole();

    const struct {
        const char* name;
        void (Changer::*make)();
        int weight;
    } kKinds[] = {
        {"add", &Changer::Add, 6},     {"correct", &Changer::Correct, 4}, {"void", &Changer::Void, 2},
        {"unvoid", &Changer::Unvoid, 2}, {"delete", &Changer::Delete, 2},  {"clear", &Changer::Clear, 3},
        {"import", &Changer::Import, 1}, {"undo", &Changer::Undo, 2},      {"new year", &Changer::NewYear, 1},
    };
    std::vector<int> weights;
    for (const auto& kind : kKinds) weights.push_back(kind.weight);
    std::discrete_distribution<int> pickKind(weights.begin(), weights.end());
    std::map<std::string, int> seen;

    for (int step = 0; step < 1500; ++step) {
        // One message may make several changes: one to three kinds at once.
        std::string names;
        for (int k = changer.Pick(1, 3); k > 0; --k) {
            const auto& kind = kKinds[pickKind(random)];
            (changer.*kind.make)();
            names += std::string(kind.name) + " ";
            ++seen[kind.name];
        }
        std::vector<CheckChange> batch = set.TakeLog();
        SCOPED_TRACE("step " + std::to_string(step) + ": " + names);
        ASSERT_TRUE(ApplyCheckChanges(reg, batch));
        const Register whole = set.ReadWhole();
        ASSERT_EQ(reg.carried, whole.carried);
        ASSERT_EQ(reg.lines.size(), whole.lines.size());
        for (std::size_t i = 0; i < reg.lines.size(); ++i) {
            ASSERT_EQ(reg.lines[i].item.number, whole.lines[i].item.number) << "line " << i;
            ASSERT_EQ(reg.lines[i].balance, whole.lines[i].balance) << "line " << i;
        }
        ASSERT_TRUE(reg == whole);
        ASSERT_TRUE(set.ReadIntoLines() == whole);
        const RegisterTotals mine = TotalsOf(reg);
        const RegisterTotals theirs = TotalsOf(whole);
        ASSERT_EQ(mine.balance, theirs.balance);
        ASSERT_EQ(mine.cleared, theirs.cleared);
        ASSERT_EQ(mine.uncleared, theirs.uncleared);
        ASSERT_EQ(mine.unclearedCount, theirs.unclearedCount);
        changer.lastBatch = std::move(batch);
    }
    for (const auto& kind : kKinds) EXPECT_GT(seen[kind.name], 20) << kind.name;
}

TEST(RegisterChanges, ChangesThatDoNotFitTheRegisterAskForARead) {
    const CheckRecord known = MakeRecord({101, "01/05/26", "Landlord", 1200.00});
    CheckRecord unknown = MakeRecord({150, "01/05/26", "Nobody", 1.00});
    // A second record under another key with the number of the first: the
    // two share one place in the order.
    CheckRecord twin = MakeRecord({102, "01/05/26", "Twin", 5.00});
    twin.itemNumber = 101;
    CheckRecord stale = known;
    stale.amount = 1.23;  // not what the register holds
    const ControlRecord control = testsupport::MakeControl(100.00, 1, 102);
    const struct {
        const char* name;
        CheckChange change;
    } kCases[] = {
        {"delete of an item it does not hold", {unknown, std::nullopt}},
        {"rewrite from a record it does not hold", {stale, known}},
        {"the control record deleted", {control, std::nullopt}},
        {"a store into the place of another item", {std::nullopt, twin}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Register reg = BuildRegister(control, {control, known});
        EXPECT_FALSE(ApplyCheckChanges(reg, {c.change}));
    }
}

TEST(RegisterChanges, TheViewSelectsAnAddedItemAndKeepsACorrectedOne) {
    DataSet set(0);
    std::mt19937 random(7);
    Changer changer{set, random, {}};
    for (int i = 0; i < 40; ++i) changer.Add();
    set.TakeLog();
    RegisterView view;
    SetRows(view, 5);
    SetRegister(view, set.ReadWhole(), ViewFollow::kNewest);
    MoveSelection(view, ViewMove::kHome);
    const int selected = SelectedLine(view)->item.number;

    // A correction that leaves the item in its place: the same item, the view
    // where it was; the summary follows.
    CheckRecord item = set.Item(set.ItemKeys().front());
    for (const std::string& key : set.ItemKeys())
        if (set.Item(key).itemNumber == selected) item = set.Item(key);
    const Cents was = EffectOf(item);
    item.amount += 1.00;
    set.Rewrite(item);
    set.MoveBalance(EffectOf(item) - was);
    ASSERT_TRUE(ApplyChanges(view, set.TakeLog()));
    EXPECT_EQ(SelectedLine(view)->item.number, selected);
    EXPECT_EQ(view.top, 0U);
    EXPECT_EQ(view.totals.balance, TotalsOf(set.ReadWhole()).balance);

    // A deposit: the newest item is selected and in sight.
    CheckRecord deposit = MakeRecord({6099, "12/31/26", ".Deposit-ATM", 10.00, true});
    set.Store(deposit);
    set.MoveBalance(EffectOf(deposit));
    ASSERT_TRUE(ApplyChanges(view, set.TakeLog()));
    EXPECT_EQ(SelectedLine(view)->item.number, 6099);
    EXPECT_EQ(view.top, LastTop(view));
    EXPECT_EQ(view.totals.balance, TotalsOf(set.ReadWhole()).balance);
}

}  // namespace
