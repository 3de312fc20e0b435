// The ids that let a statement line be recognised when it is imported again,
// and the normalised text that rules are kept by.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "statements/statement.h"

// Gives every line its id. A line with a FITID keeps it (a FITID repeated
// within the file gets "#2", "#3" behind it); any other gets "H" and a hash of
// its date, amount and text, then "-" and its occurrence among identical
// lines of the file ("-1", "-2"): two real identical lines stay two, and the
// same file read again gives the same ids.
void AssignLineIds(std::vector<StatementLine>* lines);

// The key a line's id is kept under: the id itself when it has at most 48
// characters, else "~" and its hash.
std::string StoredIdKey(const std::string& id);

// 64-bit FNV-1a of BYTES as 16 hexadecimal digits.
std::string HashText(std::string_view bytes);

// Upper case; digits and the characters # * / - . : removed; runs of blanks
// made one; no blank at either end. "POS #1234 SHELL 01/02" and
// "pos shell" give "POS SHELL".
std::string NormalisedText(std::string_view text);
