// Helpers of the report tests: data sets loaded from the
// text form that pennant-data reads, and a report line file rendered as one
// string, so that a whole report is checked with one comparison.
#pragma once

#include <string>

#include "data/record_text.h"
#include "isam/isam.h"
#include "support/scratch_folder.h"

namespace reporttest {

using testsupport::ScratchFolder;

// The text of a file (a fixture or golden file: name relative to the test's
// own folder, or an absolute path).
std::string ReadText(const std::string& name);

// Creates data set NAME of KIND holding the records of the text TSV (the
// form pennant-data loads) and opens it into FILE.
void LoadDataSet(const std::string& name, RecordKind kind, const std::string& tsv, IsamFile* file);

// Every line of a report line file as "C|text|\n", C the colour (K black, B
// blue, R red, ? other); "(no file)" when it cannot be read, and "(torn)"
// after the lines when its size is no whole number of lines.
std::string RenderReport(const std::string& path);

}  // namespace reporttest
