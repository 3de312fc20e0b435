// The register of an account: its items in date order with the running
// balance after each, the balance it carries from before its first item, and
// the balance, cleared and uncleared sums the summary line shows.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "data/records.h"
#include "ledger/ledger_item.h"

struct RegisterLine {
    LedgerItem item;
    Cents balance = 0;  // the running balance after this item

    friend bool operator==(const RegisterLine&, const RegisterLine&) = default;
};

struct Register {
    // What the register carries from before its first item: the control
    // record's balance minus the effects of every item, so that after Start
    // New Year (which drops cleared items) the running balance still ends on
    // the account's balance.
    Cents carried = 0;
    Cents balance = 0;                    // the control record's balance: the running balance after the last line
    bool balanceReadable = true;          // false: the control record's balance is no number (taken as 0)
    std::optional<ItemDate> controlDate;  // the control record's date (the data set's creation)
    std::vector<RegisterLine> lines;      // date order, ties by number; never the control record

    friend bool operator==(const Register&, const Register&) = default;
};

// The lines a register keeps room for beyond its items: those a session
// adds, so that following them does not move every line to a larger block.
inline constexpr std::size_t kLinesToGrow = 64;

// The register of the control record and the items of RECORDS (a control
// record among them is left out).
Register BuildRegister(const ControlRecord& control, const std::vector<CheckRecord>& records);
Register BuildRegister(const ControlRecord& control, std::vector<LedgerItem> items);
Register BuildRegister(Cents controlBalance, std::vector<LedgerItem> items);
// The same of LINES, the items in the order they were read (their balances
// not yet known): the lines are put in date order where they stand, so that
// a register read from the disk takes one block of memory.
Register BuildRegister(const ControlRecord& control, std::vector<RegisterLine> lines);

// One change of the check data set as the library reports it: the record
// before it (nothing for a store) and after it (nothing for a delete).
struct CheckChange {
    std::optional<CheckRecord> before;
    std::optional<CheckRecord> after;
};

// Applies CHANGES, in order, to REG, so that it is the register the data set
// now holds, as BuildRegister would make it from the records read again:
// each item is taken out and put in at its place, and the running balances
// are worked out again only from the first line a change reaches (from the
// top when the carried balance moved). False when a change does not fit what
// REG holds (an item it does not have, the control record deleted, two items
// in one place of the order): REG is then no register and is to be built
// again from the records.
[[nodiscard]] bool ApplyCheckChanges(Register& reg, const std::vector<CheckChange>& changes);

// The lines of REG dated in YEAR (four digits), carrying the running balance
// from before the first of them; the balance is the running balance after the
// last. Lines whose date cannot be read are left out.
Register YearOf(const Register& reg, int year);

struct RegisterTotals {
    Cents balance = 0;    // the carried balance plus every item's effect
    Cents cleared = 0;    // the carried balance plus the cleared items' effects
    Cents uncleared = 0;  // the outstanding items' effects
    int unclearedCount = 0;
};

// Balance = cleared + uncleared. The carried balance counts as cleared: only
// cleared items ever leave the register.
RegisterTotals TotalsOf(const Register& reg);

// The indexes of the lines a view shows: every line, or with UNCLEAREDONLY
// only the outstanding items.
std::vector<std::size_t> ShownLines(const Register& reg, bool unclearedOnly);

// ---- Find ----------------------------------------------------------------------

// What the user typed into Find, read every way it may be meant: as a text
// (matched case-insensitively within payee and memo), as an item number
// (exact) and as an amount (exact to the cent).
struct FindQuery {
    std::string folded;         // the text in lower case; empty matches nothing
    std::optional<int> number;  // when the text is a number of one to four digits
    std::optional<Cents> amount;
};

FindQuery MakeFindQuery(std::string_view text);
bool ItemMatches(const LedgerItem& item, const FindQuery& query);
// The same for a record as stored, without reading it into an item first.
bool RecordMatches(const CheckRecord& record, const FindQuery& query);

struct FindResult {
    std::size_t position = 0;  // in SHOWN
    bool wrapped = false;      // found only after going on from the top
};

// The next shown line after position FROM of SHOWN (nothing selected: from
// the top) whose item matches. With WRAP the search goes on from the top and
// ends with the line at FROM itself, so the only match is found again and
// repeated searches cycle through the matches. Nothing when no line matches.
std::optional<FindResult> FindNext(const Register& reg, const std::vector<std::size_t>& shown, const FindQuery& query,
                                   std::optional<std::size_t> from, bool wrap);
