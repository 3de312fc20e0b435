// The journal: the changes one message makes to the data sets (every call
// up to the SyncISAM that ends the message) stand or fall together across a
// kill of the program, and across a power failure once SyncISAM has begun
// to sync the data files. Its file and rules are in isam.h ("Journal").
//
// Before a change writes to a data file, the bytes it replaces go to the
// journal (one append; the first time the message touches them). SyncISAM
// ends the message: a message of one change syncs its data file as before;
// one of several first seals the journal and syncs it, then the data files,
// then empties the journal and syncs that. The first open of a data set in a
// folder finds journals that ended processes left there and puts their data
// files back as they were before the unfinished message.
#pragma once

#include <cstdint>
#include <string>

struct IsamDataSet;

namespace isam {

// Called when DATASET has been opened: notes its file's absolute name, and
// the first data set's folder (where the journal goes).
void JournalOpened(IsamDataSet& dataSet);

// Before the bytes of a change reach the data file of DATASET: a store into
// SLOT (over the end slot), a rewrite of SLOT, a deletion mark over SLOT. 0,
// or the status of a journal that could not be written: the change must then
// not be made.
int16_t JournalStore(IsamDataSet& dataSet, int64_t slot);
int16_t JournalModify(IsamDataSet& dataSet, int64_t slot);
int16_t JournalDelete(IsamDataSet& dataSet, int64_t slot);

// Ends the message (SyncISAM, and a close of a data set it changed): every
// data set written is brought to the disk and the journal emptied. 0, or
// ISAM_IO_ERROR / ISAM_DISK_FULL when a sync or write failed; the message is
// over all the same (a kill keeps it), and what could not be synced is tried
// again at the next end.
int16_t JournalEndMessage();

// Brings DATASET, which the message in progress has not changed, to the disk
// (fdatasync when it was written since its last one), after the journal when
// that has to go first.
int16_t JournalSyncDataSet(IsamDataSet& dataSet);

// True while the message in progress has changed DATASET: it is then synced
// only when the message ends, after the journal.
bool JournalNames(const IsamDataSet& dataSet);

// Called when the last data set of the process was closed: the journal, empty
// since then, is removed.
void JournalIdle();

// Before DATAFILE is opened (unless this process has it open already) or
// created: journals that ended processes left in its folder are recovered,
// so that none of their data files is read or replaced first. 0, or
// ISAM_IO_ERROR when a data file could not be put back (that journal stays,
// and the next open tries again), or ISAM_NO_MEMORY.
int16_t RecoverFolderOf(const std::string& dataFile);

// The journal's file name in a folder: "ISAM" + N + ".JNL", N from 0 to
// kJournalNames - 1 (one for each process working in the folder at once).
constexpr int kJournalNames = 8;
std::string JournalFileName(int n);

}  // namespace isam
