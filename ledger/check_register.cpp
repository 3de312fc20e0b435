#include "ledger/check_register.h"

#include <algorithm>
#include <utility>

Register BuildRegister(const ControlRecord& control, const std::vector<CheckRecord>& records) {
    Cents balance = 0;
    const bool readable = CentsFromAmount(ControlBalance(control), &balance);
    Register reg = BuildRegister(balance, ItemsFromRecords(records));
    reg.balanceReadable = readable;
    reg.controlDate = ParseItemDate(FieldText(control.date));
    return reg;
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
    SortByDate(items);
    Register reg;
    reg.balance = controlBalance;
    Cents effects = 0;
    for (const LedgerItem& item : items) effects += Effect(item);
    reg.carried = controlBalance - effects;
    reg.lines.reserve(items.size());
    Cents running = reg.carried;
    for (LedgerItem& item : items) {
        running += Effect(item);
        reg.lines.push_back(RegisterLine{std::move(item), running});
    }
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
