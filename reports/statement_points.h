// The balances of the statements imported into an account, as the balance
// chart marks them: read from the data set the imports keep, without windows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reports/chart_pictures.h"

// The balance of every statement of data set STATEMENTSET (its name as the
// program forms it, "sub\ChecksStm") whose period ends in YEAR, on the day it
// ends, in date order. A statement that gave no balance, or whose end or
// balance cannot be read, is no point. 0 (none when the data set was never
// made: nothing was imported yet), or the library's status.
[[nodiscard]] int16_t StatementPointsOfYear(const std::string& statementSet, int year,
                                            std::vector<StatementPoint>* points);
