// A data set made afresh from the records' text form, as `pennant-data load`
// does it: all of it or nothing.
#pragma once

#include <string>
#include <string_view>

#include "data/record_text.h"

// Replaces data set NAME (as the program names it: "Checks", "sub\Checks")
// with one of KIND holding the records of TEXT (record_text.h's form; SOURCE
// names it in messages: a file, "standard input").
//
// Every line is read and every record checked as `pennant-data check` would
// check it before anything is made: a bad line or a record the checker would
// report is refused, each named by its line. The new data set is then built
// under a name of its own ("NAME~load"), brought to the disk and renamed
// into place, so that a load that fails part way (a full disk) leaves the
// earlier data set as it was and nothing else behind.
//
// True when the data set was replaced. False with the reasons in ERROR, one
// a line, the last ending "nothing was stored" or "the data set was left as
// it was"; the data set is then as it was.
bool LoadDataSet(const std::string& name, RecordKind kind, std::string_view text, const std::string& source,
                 std::string* error);
