// What a step is called, from the records it changed: "Check 0107",
// "Deposit 6012", "Correction of 0103", "Void of 0104", "Import of 8 lines",
// "New Payee Gas Co", ...; and the name of one record for the message that
// refuses an undo ("Check 0107 was changed since: ...").
#pragma once

#include <string>
#include <vector>

namespace undo {

// One record a step changed: before and after are empty when the record did
// not exist (a store, a delete).
struct RecordChange {
    std::string name;  // the data set
    std::string key;   // key 1, up to its first NUL
    int recordLength = 0;
    std::string before, after;
};

std::string StepLabel(const std::vector<RecordChange>& changes);
std::string RecordName(const RecordChange& change);

}  // namespace undo
