// A closed year of an account: its whole check data set as it stood when the
// year was closed, kept read-only beside the register under the register's
// name followed by "-" and the four-digit year ("Checks-2026"; the items'
// dates carry two digits, so the year lives in the name).
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The archive of YEAR for the check data set CHECKSETNAME (a name as the
// program forms it, "sub\Checks").
std::string ArchiveDataSetName(std::string_view checkSetName, int year);

// The years that have an archive beside CHECKSETNAME, oldest first.
std::vector<int> ArchivedYears(std::string_view checkSetName);

// Whether the archive of YEAR exists.
bool HasArchive(std::string_view checkSetName, int year);
