// Rebuilding an account's check data set from its own data file: every live
// item is copied, in the order the file keeps them, into a new data set made
// under a temporary name, which takes the old data set's name only once it is
// whole and on the disk. A crash or a refused write at any moment leaves the
// old data set exactly as it was; a leftover temporary data set is only an
// unfinished copy, replaced by the next run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "appcore/progress_sink.h"
#include "data/records.h"

// The running values the new control record gets: the old control record's,
// or those of a fresh control record when the file holds none.
struct CarriedValues {
    double balance = 0.0;
    int nonCheckCounter = 1;
    int nextCheckNumber = kFirstCheckNumber;
};

// What stopped a rebuild; the old data set is untouched after every one but
// kNone.
enum class ReorgFailure {
    kNone,
    kOldDataUnreadable,  // the data file cannot be opened or read, is in use, or holds no checks
    kCutShort,           // the data file ends part way through a record
    kNewSetNotMade,      // the temporary data set or its control record cannot be made
    kStoreRefused,       // an item cannot be stored in the new data set (a full disk, a repeated number)
    kControlNotWritten,  // the carried values cannot be written into the new control record
    kNotOnDisk,          // the new data set cannot be brought to the disk
    kNotRenamed,         // the new data set cannot take the old one's name
};

struct ReorgOutcome {
    ReorgFailure failure = ReorgFailure::kNone;
    int16_t status = ISAM_OK;  // the library status of the failing step
    int itemNumber = 0;        // kStoreRefused: the item refused
    CarriedValues carried;     // kNone: what the new control record holds
    int itemsKept = 0;         // kNone: items copied, the control record not counted
    bool folderSynced = true;  // kNone: the folder's new entry reached the disk too
};

// What becomes of a live slot's record: the old control record (number "0000"
// or an item number below 0) only lends its values; in a new year an item the
// bank has cleared (every void item is cleared) stays behind.
enum class SlotUse { kStore, kDrop, kControl };
SlotUse UseOfSlot(const CheckRecord& record, bool dropCleared);

// Rebuilds check data set DATASETNAME (names as the program forms them; the
// data file is the host form of the name + ".IDT") through the temporary data
// set TEMPORARYNAME, in the same folder. DROPCLEARED starts a new year. The
// new control record is dated DATE and carries the old one's balance,
// non-check counter and next check number. Writes "Rebuilding Check Data,
// Please wait...", "Restoring N" over one line for each record, and
// "Reorganization completed..." or what failed, to PROGRESS.
[[nodiscard]] ReorgOutcome RebuildCheckDataSet(const std::string& dataSetName, const std::string& temporaryName,
                                               bool dropCleared, std::string_view date, ProgressSink& progress);
