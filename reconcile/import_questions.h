// What Import Statement asks the user before its window opens: the file, the
// date order or the CSV columns when the file does not tell them, and whether
// to go on with a file that raises a doubt.
#pragma once

#include <string>
#include <vector>

#include "platform/pm.h"
#include "statements/statement.h"

// The standard file dialog; false when the user cancelled.
bool AskStatementFile(std::string* path);

// "Month first?" for dates that read either way: false when the user cancelled.
bool AskDateOrder(const std::string& why, DateOrder* order);

// The columns of the CSV file at PATH, chosen in the columns dialog; false
// when the user cancelled.
bool AskCsvColumns(const std::string& path, const std::string& why, std::vector<CsvColumn>* columns);

// A Yes/No question; true for Yes.
bool AskGoOn(const std::string& question);

// The file was refused: WHY (naming the line) in a message box.
void ShowImportRefusal(const std::string& why);

MRESULT EXPENTRY CSVCOLUMNSDLGPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
