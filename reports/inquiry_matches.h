// What Find in all years hands to inquiry mode: the matches of every year,
// the text that found them, and how a match of the current register is
// opened for a correction (the shell's Data Corrections, which this
// subsystem does not name).
#pragma once

#include <string>
#include <vector>

#include "ledger/year_search.h"

using OpenItemFunction = void (*)(int number);

// Enters inquiry mode listing MATCHES (what TEXT found, oldest year first).
// Enter on a match of the current register leaves inquiry mode and calls
// OPENITEM with its number; a match of an archived year is never opened.
void ShowYearMatches(std::string text, std::vector<YearMatch> matches, OpenItemFunction openItem);

// The list handed over, until inquiry mode ends.
bool HaveYearMatches();
const std::vector<YearMatch>& YearMatches();
const std::string& YearMatchesText();

// Whether match INDEX is one of the current register (false for a match of
// an archived year, and for no match at all).
bool IsOpenableMatch(int index);
// How such a match is opened. The window leaves inquiry mode first (which
// forgets the list), since the correction window opens the register itself.
OpenItemFunction YearMatchOpener();

// Inquiry mode ended: the list is gone.
void ForgetYearMatches();
