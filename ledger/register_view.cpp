/*
 * Keeps a register, the lines shown of it, the selection and the scroll position in step, and
 * makes the texts of a row and of the summary. Positions go through two steps: selected and top
 * are places in shown, and shown holds indexes into reg.lines. Any change to the register or the
 * filter makes shown stale, so the selected item's number is taken first, shown is rebuilt, and
 * the number is looked up again. The movement functions leave shown alone and change only the
 * selection or the top.
 */
#include "ledger/register_view.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>

namespace {

// The top that keeps the selection within the rows, moving as little as it can.
void KeepSelectionInSight(RegisterView& view) {
    if (view.selected) {
        if (*view.selected < view.top) view.top = *view.selected;
        // The selection becomes the last row drawn: with 10 rows and top 0, selecting position 12
        // gives top 3, which draws 3 to 12.
        if (*view.selected >= view.top + view.rows) view.top = *view.selected + 1 - view.rows;
    }
    // When lines have gone or the rows have grown, the old top could leave empty rows below the
    // last line. Lowering it to LastTop still keeps the selection in sight.
    view.top = std::min(view.top, LastTop(view));
}

void SelectNewest(RegisterView& view) {
    view.selected = view.shown.empty() ? std::nullopt : std::optional<std::size_t>(view.shown.size() - 1);
    view.top = LastTop(view);
}

// Gives a place in shown, not an index into reg.lines, so an item hidden by the filter is not
// found.
std::optional<std::size_t> PositionOf(const RegisterView& view, int number) {
    for (std::size_t i = 0; i < view.shown.size(); ++i)
        if (view.reg.lines[view.shown[i]].item.number == number) return i;
    return std::nullopt;
}

// Call this before reg or shown changes: it reads through both, and the number is what identifies
// the item afterwards.
std::optional<int> SelectedNumber(const RegisterView& view) {
    const RegisterLine* line = SelectedLine(view);
    return line ? std::optional<int>(line->item.number) : std::nullopt;
}

// The shown lines afresh; the item selected before stays selected when it is
// still shown, otherwise the one now at its place (a deleted item's
// neighbour), or the newest when NEWESTOTHERWISE.
void Reshow(RegisterView& view, std::optional<int> keep, bool newestOtherwise) {
    const std::optional<std::size_t> before = view.selected;
    view.shown = ShownLines(view.reg, view.unclearedOnly);
    std::optional<std::size_t> found = keep ? PositionOf(view, *keep) : std::nullopt;
    // The old position now holds the item that followed the lost one. If the last of 8 was lost,
    // position 7 is cut to 6, the new last.
    if (!found && !newestOtherwise && before && !view.shown.empty()) found = std::min(*before, view.shown.size() - 1);
    if (!found) {
        SelectNewest(view);
        return;
    }
    view.selected = found;
    KeepSelectionInSight(view);
}

// The register changed in place: what is shown and selected follows it.
void Follow(RegisterView& view, std::optional<int> keep, ViewFollow follow) {
    // The totals cover the whole register whatever the filter, so they change only here, with the
    // register.
    view.totals = TotalsOf(view.reg);
    if (follow == ViewFollow::kNewest) {
        view.shown = ShownLines(view.reg, view.unclearedOnly);
        SelectNewest(view);
        return;
    }
    Reshow(view, keep, false);
}

// Whether CHANGES store an item under a key they did not delete first: a
// number the register did not hold.
bool AddsAnItem(const std::vector<CheckChange>& changes) {
    for (std::size_t i = 0; i < changes.size(); ++i) {
        // A change with a before is a correction or a deletion, and the control record is no item;
        // neither can add one.
        if (changes[i].before || !changes[i].after || IsControlRecord(*changes[i].after)) continue;
        const std::string_view key = FieldText(changes[i].after->number);
        bool deletedFirst = false;
        // Only earlier changes count: deleting a number and then storing it again replaces the
        // item, while deleting 1001 and storing 1005 adds one.
        for (std::size_t j = 0; j < i && !deletedFirst; ++j)
            deletedFirst = changes[j].before && !changes[j].after &&
                           FieldText(changes[j].before->number) == key;
        if (!deletedFirst) return true;
    }
    return false;
}

}  // namespace

void SetRegister(RegisterView& view, Register reg, ViewFollow follow) {
    // The number has to be read before the move below, while shown still matches the old register.
    const std::optional<int> keep = follow == ViewFollow::kKeepItem ? SelectedNumber(view) : std::nullopt;
    view.reg = std::move(reg);
    Follow(view, keep, follow);
}

bool ApplyChanges(RegisterView& view, const std::vector<CheckChange>& changes) {
    const ViewFollow follow = AddsAnItem(changes) ? ViewFollow::kNewest : ViewFollow::kKeepItem;
    const std::optional<int> keep = SelectedNumber(view);
    // On failure the totals, shown and the selection are not brought up to date, so the view needs
    // SetRegister before it is used again.
    if (!ApplyCheckChanges(view.reg, changes)) return false;
    Follow(view, keep, follow);
    return true;
}

void SetUnclearedOnly(RegisterView& view, bool on) {
    const std::optional<int> keep = SelectedNumber(view);
    view.unclearedOnly = on;
    // An item the filter hides has not been deleted, so its neighbour is of no interest and the
    // newest is selected instead.
    Reshow(view, keep, true);
}

void SetRows(RegisterView& view, std::size_t rows) {
    view.rows = std::max<std::size_t>(rows, 1);
    KeepSelectionInSight(view);
}

std::size_t LastTop(const RegisterView& view) {
    // The sizes are unsigned, so they are compared before subtracting: 25 lines in 10 rows give
    // 15, and 4 lines give 0 instead of wrapping round.
    return view.shown.size() > view.rows ? view.shown.size() - view.rows : 0;
}

void MoveSelection(RegisterView& view, ViewMove move) {
    if (view.shown.empty()) return;
    const std::size_t last = view.shown.size() - 1;
    // With nothing selected, any key selects from the top of what is drawn.
    const std::size_t at = view.selected.value_or(std::min(view.top, last));
    // A page is one row less than the window, so one line of the old page stays in view: 10 rows
    // move by 9.
    const std::size_t page = view.rows > 1 ? view.rows - 1 : 1;
    std::size_t to = at;  // NOLINT(clang-analyzer-deadcode.DeadStores): stays put for a move outside the enumeration
    switch (move) {
        case ViewMove::kLineUp: to = at > 0 ? at - 1 : 0; break;
        case ViewMove::kLineDown: to = std::min(at + 1, last); break;
        case ViewMove::kPageUp: to = at > page ? at - page : 0; break;
        case ViewMove::kPageDown: to = std::min(at + page, last); break;
        case ViewMove::kHome: to = 0; break;
        case ViewMove::kEnd: to = last; break;
    }
    // The first key only makes a selection; the move itself is dropped.
    if (!view.selected) to = at;
    view.selected = to;
    KeepSelectionInSight(view);
}

// This may leave the selection out of sight; the next MoveSelection brings the view back to it.
void ScrollTo(RegisterView& view, std::size_t top) { view.top = std::min(top, LastTop(view)); }

bool SelectRow(RegisterView& view, std::size_t row) {
    if (row >= view.rows || view.top + row >= view.shown.size()) return false;
    view.selected = view.top + row;
    return true;
}

const RegisterLine* SelectedLine(const RegisterView& view) {
    if (!view.selected || *view.selected >= view.shown.size()) return nullptr;
    // The pointer leads into reg.lines, so it must not be kept across a change of the register.
    return &view.reg.lines[view.shown[*view.selected]];
}

bool SelectItem(RegisterView& view, int number) {
    const std::optional<std::size_t> found = PositionOf(view, number);
    if (!found) return false;
    view.selected = found;
    KeepSelectionInSight(view);
    return true;
}

RegisterColumns ColumnsOf(const RegisterLine& line) {
    const LedgerItem& item = line.item;
    RegisterColumns c;
    char number[16];
    std::snprintf(number, sizeof number, "%04d", item.number);
    c.number = number;
    c.date = item.dateText;
    c.payee = item.payee;
    c.memo = item.memo;
    if (item.category >= 'A' && item.category <= 'Z') c.category = std::string(1, item.category);
    if (item.voided) {
        // "VOID" stands in the debit column for a voided credit too, and the cleared mark is left
        // out even if the item has one.
        c.debit = "VOID";
    } else {
        (item.isCredit ? c.credit : c.debit) = FormatCents(item.amount);
        if (item.cleared) c.cleared = "*";
    }
    c.balance = FormatCents(line.balance);
    return c;
}

RegisterColumns ColumnHeadings() {
    return RegisterColumns{"Number", "Date", "Payee", "Memo", "Cat", "Debit", "Credit", "Clr", "Balance"};
}

RowWidths RowWidthsFor(int chars) {
    RowWidths w;
    // Memo gives way first, down to nothing, then the payee down to twelve
    // characters: the amounts and the balance stay in sight in any window a
    // user keeps, and a wide one shows every column whole.
    int over = kFullRowChars - chars;
    if (over <= 0) return w;
    // The 1 is the blank after the memo column, which goes with it. For 80 characters, 30 are
    // over: the memo gives 26 and ends at 0, and the payee gives the other 4 and ends at 21.
    const int memoCut = std::min(over, w.memo + 1);
    w.memo -= memoCut;
    over -= memoCut;
    if (w.memo < 0) w.memo = 0;
    if (over > 0) w.payee -= std::min(over, w.payee - 12);
    return w;
}

std::string RowText(const RegisterColumns& c, const RowWidths& w) {
    char row[160];
    // Width pads and precision cuts, so each column keeps its place whatever the text. Both count
    // bytes, which are whole characters here because the texts are still Latin-1.
    std::snprintf(row, sizeof row, "%-6.6s %-8.8s %-*.*s ", c.number.c_str(), c.date.c_str(), w.payee, w.payee,
                  c.payee.c_str());
    std::string text = row;
    // Even at width 0 the format would print its blank and shift the columns after it.
    if (w.memo > 0) {
        std::snprintf(row, sizeof row, "%-*.*s ", w.memo, w.memo, c.memo.c_str());
        text += row;
    }
    std::snprintf(row, sizeof row, "%-3.3s %10.10s %10.10s %-3.3s %11.11s", c.category.c_str(), c.debit.c_str(),
                  c.credit.c_str(), c.cleared.c_str(), c.balance.c_str());
    return text + row;
}

std::string SummaryText(const RegisterView& view) {
    const RegisterTotals& totals = view.totals;
    std::string text = "Balance: " + FormatCents(totals.balance) + "   Cleared: " + FormatCents(totals.cleared) +
                       "   Uncleared: " + FormatCents(totals.uncleared) + " (" + std::to_string(totals.unclearedCount) +
                       (totals.unclearedCount == 1 ? " item)" : " items)");
    if (view.unclearedOnly) text += "   Uncleared items only";
    return text;
}
