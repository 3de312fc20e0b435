// What the main window's register shows, without any window: the register,
// which of its lines are shown (all, or only the outstanding ones), which one
// is selected and which is at the top, and the texts of a line's columns and
// of the summary line. The window keeps one RegisterView and draws it; the
// keys, the scroll bar and every change to the data set go through the
// functions below, so that the view is tested without a screen.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ledger/check_register.h"

struct RegisterView {
    Register reg;
    bool unclearedOnly = false;
    std::vector<std::size_t> shown;       // indexes into reg.lines
    std::optional<std::size_t> selected;  // a position in shown
    std::size_t top = 0;                  // the position in shown drawn in the first row
    std::size_t rows = 1;                 // how many item rows fit (at least 1)
    RegisterTotals totals;                // of reg, kept with it: every paint shows them
};

// How a new register takes the place of the one shown.
enum class ViewFollow {
    kNewest,    // the window opened, an account was changed, an item was added: select the newest item
    kKeepItem,  // a correction, a void, clearing: the same item stays selected, the view where it is
};

void SetRegister(RegisterView& view, Register reg, ViewFollow follow);

// The changes of the check data set since the view was last brought up to
// date, applied to its register in place (ApplyCheckChanges): an item stored
// under a number the register did not have is shown and selected as a new
// one is, any other change keeps the selected item. False when the changes
// do not fit the register; it is then to be set again from the records.
[[nodiscard]] bool ApplyChanges(RegisterView& view, const std::vector<CheckChange>& changes);

// The uncleared-only filter on or off; the selected item stays selected when
// it is still shown, otherwise the newest shown item is.
void SetUnclearedOnly(RegisterView& view, bool on);

// The window's height changed: ROWS rows fit; the selection stays in sight.
void SetRows(RegisterView& view, std::size_t rows);

enum class ViewMove { kLineUp, kLineDown, kPageUp, kPageDown, kHome, kEnd };

// The keys: the selection moves and the view follows it.
void MoveSelection(RegisterView& view, ViewMove move);

// The scroll bar: the view moves, the selection stays on its item.
void ScrollTo(RegisterView& view, std::size_t top);

// The highest top that still fills the rows.
std::size_t LastTop(const RegisterView& view);

// A click on ROW (0 = the first item row): selects the item drawn there.
// False when no item is drawn there.
bool SelectRow(RegisterView& view, std::size_t row);

// The line selected, or nothing.
const RegisterLine* SelectedLine(const RegisterView& view);

// Selects the item numbered NUMBER when it is shown; false otherwise.
bool SelectItem(RegisterView& view, int number);

// ---- texts ---------------------------------------------------------------------

struct RegisterColumns {
    std::string number;  // "%04d"
    std::string date;    // as stored
    std::string payee;   // pseudo-payees as stored
    std::string memo;
    std::string category;  // the letter
    std::string debit;     // "VOID" for a voided item
    std::string credit;
    std::string cleared;  // "*" when cleared
    std::string balance;  // the running balance after the item
};

RegisterColumns ColumnsOf(const RegisterLine& line);

// The column headings, in the order of RegisterColumns.
RegisterColumns ColumnHeadings();

// The columns as one row of fixed-width text, for a fixed-pitch font: number,
// date, payee, memo, category, debit, credit, cleared mark, balance, the
// amounts aligned on the right. Texts longer than their column are cut; a
// memo of width 0 leaves its column out.
struct RowWidths {
    int payee = 25;
    int memo = 25;
};
inline constexpr int kFullRowChars = 110;
// The widths that fit a row into CHARS characters: the memo narrows first,
// then the payee, never below 12.
RowWidths RowWidthsFor(int chars);
std::string RowText(const RegisterColumns& columns, const RowWidths& widths = RowWidths{});

// "Balance: 933.00   Cleared: 1040.00   Uncleared: -107.00 (3 items)", and
// "   Uncleared items only" while the filter is on.
std::string SummaryText(const RegisterView& view);

inline constexpr const char kNoItemsYet[] = "No items yet";
