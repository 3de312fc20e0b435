#include "ledger/check_register.h"

#include <algorithm>
#include <utility>

Register BuildRegister(const ControlRecord& control, const std::vector<CheckRecord>& records) {
    return BuildRegister(control, ItemsFromRecords(records));
}

Register BuildRegister(const ControlRecord& control, std::vector<LedgerItem> items) {
    Cents balance = 0;
    const bool readable = CentsFromAmount(ControlBalance(control), &balance);
    Register reg = BuildRegister(balance, std::move(items));
    reg.balanceReadable = readable;
    reg.controlDate = ParseItemDate(FieldText(control.date));
    return reg;
}

namespace {

// The sum of the items' effects: what the running balance moves from the
// carried balance to the last line's.
Cents EffectsOf(const Register& reg) { return reg.lines.empty() ? 0 : reg.lines.back().balance - reg.carried; }

// The first line whose place in the order is not before KEY's.
std::size_t PlaceOf(const Register& reg, long long key) {
    const auto at = std::lower_bound(reg.lines.begin(), reg.lines.end(), key, [](const RegisterLine& line, long long k) {
        return DateOrderKey(line.item) < k;
    });
    return static_cast<std::size_t>(at - reg.lines.begin());
}

bool KeyAt(const Register& reg, std::size_t at, long long key) {
    return at < reg.lines.size() && DateOrderKey(reg.lines[at].item) == key;
}

bool ApplyControlChange(Register& reg, const CheckChange& change) {
    // A control record gone leaves no register: reading it again says why.
    if (!change.after || (change.before && !IsControlRecord(*change.before))) return false;
    Cents balance = 0;
    reg.balanceReadable = CentsFromAmount(ControlBalance(*change.after), &balance);
    reg.balance = balance;
    reg.controlDate = ParseItemDate(FieldText(change.after->date));
    return true;
}

// Takes the item of CHANGE.before out of REG and puts the one of
// CHANGE.after in at its place; EFFECTS follows, FROM becomes the first line
// whose running balance is no longer known.
bool ApplyItemChange(Register& reg, const CheckChange& change, Cents& effects, std::size_t& from) {
    std::optional<std::size_t> out;
    if (change.before) {
        const LedgerItem old = ItemFromRecord(*change.before);
        const long long key = DateOrderKey(old);
        const std::size_t at = PlaceOf(reg, key);
        // Two items in one place keep the order they were read in, which only
        // a read knows.
        if (!KeyAt(reg, at, key) || !(reg.lines[at].item == old) || KeyAt(reg, at + 1, key)) return false;
        out = at;
    }
    if (!change.after) {
        effects -= Effect(reg.lines[*out].item);
        reg.lines.erase(reg.lines.begin() + static_cast<std::ptrdiff_t>(*out));
        from = std::min(from, *out);
        return true;
    }
    LedgerItem item = ItemFromRecord(*change.after);
    const long long key = DateOrderKey(item);
    std::size_t at = PlaceOf(reg, key);
    for (std::size_t i = at; KeyAt(reg, i, key); ++i)
        if (i != out) return false;
    effects += Effect(item);
    if (out) {
        effects -= Effect(reg.lines[*out].item);
        // An item that keeps its place (a correction of its amount, clearing,
        // a void) is replaced where it stands.
        if (at == *out || at == *out + 1) {
            reg.lines[*out].item = std::move(item);
            from = std::min(from, *out);
            return true;
        }
        reg.lines.erase(reg.lines.begin() + static_cast<std::ptrdiff_t>(*out));
        from = std::min(from, *out);
        if (at > *out) --at;
    }
    reg.lines.insert(reg.lines.begin() + static_cast<std::ptrdiff_t>(at), RegisterLine{std::move(item), 0});
    from = std::min(from, at);
    return true;
}

}  // namespace

bool ApplyCheckChanges(Register& reg, const std::vector<CheckChange>& changes) {
    Cents effects = EffectsOf(reg);
    std::size_t from = reg.lines.size();
    for (const CheckChange& change : changes) {
        const std::optional<CheckRecord>& any = change.after ? change.after : change.before;
        if (!any) continue;
        const bool applied = IsControlRecord(*any) ? ApplyControlChange(reg, change)
                                                   : ApplyItemChange(reg, change, effects, from);
        if (!applied) return false;
    }
    const Cents carried = reg.balance - effects;
    if (carried != reg.carried) {
        reg.carried = carried;
        from = 0;
    }
    Cents running = from == 0 ? reg.carried : reg.lines[from - 1].balance;
    for (std::size_t i = from; i < reg.lines.size(); ++i) {
        running += Effect(reg.lines[i].item);
        reg.lines[i].balance = running;
    }
    return true;
}

Register YearOf(const Register& reg, int year) {
    Register out;
    out.controlDate = reg.controlDate;
    out.balanceReadable = reg.balanceReadable;
    Cents before = reg.carried;
    bool started = false;
    for (const RegisterLine& line : reg.lines) {
        if (line.item.date && line.item.date->year < year) before = line.balance;
        if (line.item.date && line.item.date->year == year) {
            if (!started) out.carried = before;
            started = true;
            out.lines.push_back(line);
        }
    }
    if (!started) out.carried = before;
    out.balance = out.lines.empty() ? out.carried : out.lines.back().balance;
    return out;
}

Register BuildRegister(Cents controlBalance, std::vector<LedgerItem> items) {
    Register reg;
    reg.balance = controlBalance;
    Cents effects = 0;
    for (const LedgerItem& item : items) effects += Effect(item);
    reg.carried = controlBalance - effects;
    // Room for the items a session adds, so that following them does not
    // move every line to a larger block.
    reg.lines.reserve(items.size() + kLinesToGrow);
    Cents running = reg.carried;
    // The items go straight into their lines in date order, moved once.
    for (const std::size_t index : ItemsInDateOrder(items)) {
        running += Effect(items[index]);
        reg.lines.push_back(RegisterLine{std::move(items[index]), running});
    }
    return reg;
}

Register BuildRegister(const ControlRecord& control, std::vector<RegisterLine> lines) {
    std::vector<long long> keys;
    keys.reserve(lines.size());
    for (const RegisterLine& line : lines) keys.push_back(DateOrderKey(line.item));
    // The order as a permutation, followed cycle by cycle: every line is
    // moved once, into its place.
    const std::vector<std::size_t> order = KeysInOrder(keys);
    std::vector<bool> placed(lines.size(), false);
    for (std::size_t start = 0; start < lines.size(); ++start) {
        if (placed[start]) continue;
        RegisterLine held = std::move(lines[start]);
        std::size_t at = start;
        while (order[at] != start) {
            lines[at] = std::move(lines[order[at]]);
            placed[at] = true;
            at = order[at];
        }
        lines[at] = std::move(held);
        placed[at] = true;
    }
    Register reg;
    Cents balance = 0;
    reg.balanceReadable = CentsFromAmount(ControlBalance(control), &balance);
    reg.balance = balance;
    reg.controlDate = ParseItemDate(FieldText(control.date));
    Cents effects = 0;
    for (const RegisterLine& line : lines) effects += Effect(line.item);
    reg.carried = reg.balance - effects;
    Cents running = reg.carried;
    for (RegisterLine& line : lines) {
        running += Effect(line.item);
        line.balance = running;
    }
    reg.lines = std::move(lines);
    return reg;
}

RegisterTotals TotalsOf(const Register& reg) {
    RegisterTotals totals;
    totals.cleared = reg.carried;
    for (const RegisterLine& line : reg.lines) {
        if (IsUncleared(line.item)) {
            totals.uncleared += Effect(line.item);
            ++totals.unclearedCount;
        } else {
            totals.cleared += Effect(line.item);
        }
    }
    totals.balance = totals.cleared + totals.uncleared;
    return totals;
}

std::vector<std::size_t> ShownLines(const Register& reg, bool unclearedOnly) {
    std::vector<std::size_t> shown;
    shown.reserve(reg.lines.size());
    for (std::size_t i = 0; i < reg.lines.size(); ++i)
        if (!unclearedOnly || IsUncleared(reg.lines[i].item)) shown.push_back(i);
    return shown;
}

namespace {

// Lower case of a Latin-1 byte: A-Z and the accented capitals.
char FoldCase(char c) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) return static_cast<char>(u + 0x20);
    return c;
}

std::string Folded(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = FoldCase(c);
    return out;
}

// Compared byte by byte, folding as it goes: Find in all years runs this over
// every payee and memo of every year.
bool ContainsFolded(std::string_view haystack, const std::string& foldedNeedle) {
    if (foldedNeedle.size() > haystack.size()) return false;
    return std::search(haystack.begin(), haystack.end(), foldedNeedle.begin(), foldedNeedle.end(),
                       [](char h, char n) { return FoldCase(h) == n; }) != haystack.end();
}

// AMOUNT is the magnitude, or nothing when the stored amount is no number.
bool FieldsMatch(int number, std::optional<Cents> amount, std::string_view payee, std::string_view memo,
                 const FindQuery& query) {
    if (query.folded.empty()) return false;
    if (query.number && number == *query.number) return true;
    if (query.amount && amount && *amount == *query.amount) return true;
    return ContainsFolded(payee, query.folded) || ContainsFolded(memo, query.folded);
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace

FindQuery MakeFindQuery(std::string_view text) {
    FindQuery query;
    const std::string_view trimmed = Trimmed(text);
    query.folded = Folded(trimmed);
    if (!trimmed.empty() && trimmed.size() <= 4 && trimmed.find_first_not_of("0123456789") == std::string_view::npos) {
        int number = 0;
        for (char c : trimmed) number = number * 10 + (c - '0');
        query.number = number;
    }
    Cents amount = 0;
    if (ParseCents(trimmed, &amount)) query.amount = amount;
    return query;
}

bool ItemMatches(const LedgerItem& item, const FindQuery& query) {
    return FieldsMatch(item.number, item.amountReadable ? std::optional<Cents>(item.amount) : std::nullopt, item.payee,
                       item.memo, query);
}

bool RecordMatches(const CheckRecord& record, const FindQuery& query) {
    // The amount is read only when the text is one.
    Cents cents = 0;
    const bool readable = query.amount && CentsFromAmount(record.amount, &cents);
    return FieldsMatch(record.itemNumber, readable ? std::optional<Cents>(cents < 0 ? -cents : cents) : std::nullopt,
                       FieldText(record.payee), FieldText(record.memo), query);
}

std::optional<FindResult> FindNext(const Register& reg, const std::vector<std::size_t>& shown, const FindQuery& query,
                                   std::optional<std::size_t> from, bool wrap) {
    const std::size_t count = shown.size();
    if (count == 0) return std::nullopt;
    const std::size_t start = from && *from < count ? *from + 1 : 0;
    // Without a selection the whole list is searched once, from the top.
    const std::size_t steps = !from || *from >= count ? count : wrap ? count : count - start;
    for (std::size_t step = 0; step < steps; ++step) {
        const std::size_t position = (start + step) % count;
        if (ItemMatches(reg.lines[shown[position]].item, query)) return FindResult{position, start + step >= count};
    }
    return std::nullopt;
}
