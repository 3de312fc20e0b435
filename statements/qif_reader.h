// The QIF reader: the bank, cash and credit-card sections of a QIF file.
#pragma once

#include <string_view>

#include "statements/statement.h"

// Reads TEXT (already in the program's characters) into OUT. Dates take
// ORDER, or when it is kUnknown the one order that fits every date of the
// file (month first when several do). False, with ERROR naming the line, when
// the file is refused; OUT is then left empty.
bool ReadQif(std::string_view text, DateOrder order, Statement* out, ReadError* error);

// True when TEXT reads as QIF: its first line that is not blank begins "!Type:",
// "!Account" or "!Option".
bool LooksLikeQif(std::string_view text);
