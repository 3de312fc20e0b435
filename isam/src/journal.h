// The journal: every message (the calls up to a SyncISAM) is atomic and
// durable across a kill and a power failure. Its file and rules are in isam.h
// ("Journal").
//
// A change is made in memory only; the journal of the data set's folder keeps
// room for it. SyncISAM writes the message's new slots (with the bytes they
// replace) to the journal as one sealed frame, syncs it once, and then writes
// them to the data files, which are synced only at a checkpoint (when the
// journal has grown, and when a changed data set is closed), after which the
// journal is emptied. An open finds journals that ended processes left in its
// folder and applies their sealed frames again, or sets a journal aside when
// it fails a check.
#pragma once

#include <cstdint>
#include <string>

struct IsamDataSet;

namespace isam {

// Called when DATASET has been opened: notes which folder's journal it uses.
void JournalOpened(IsamDataSet& dataSet);

// Before the message changes the slots [FIRST, FIRST + COUNT) of DATASET in
// memory: the journal of its folder is made if need be and keeps room for
// them, and the bytes the file has there are kept (the first time the
// message changes them). 0, or the status of a journal that could not be
// made or grown: the change must then not be made.
int16_t JournalBeforeChange(IsamDataSet& dataSet, int64_t first, int64_t count);

// Ends the message (SyncISAM, and the last close of a data set it changed):
// the sealed frame of each folder's journal written and synced, then the
// slots written to the data files. 0, or ISAM_IO_ERROR / ISAM_DISK_FULL when
// the journal could not be written or synced (the data files get the
// message all the same, so that memory and file agree; a kill keeps it).
int16_t JournalEndMessage();

// While ON, the changes made belong to the message's description (what the
// sync hook writes): their folders' journals are sealed before the others.
void JournalDescribing(bool on);

// True while the message in progress has changed DATASET.
bool JournalNames(const IsamDataSet& dataSet);

// Brings what DATASET holds outside the message in progress to the disk.
int16_t JournalSyncDataSet(IsamDataSet& dataSet);

// Before DATASET, which the message in progress has not changed, is closed
// for good: it is synced, or, when a journal holds messages that changed it,
// noted for that journal's next checkpoint.
int16_t JournalClosing(IsamDataSet& dataSet);

// Called when the last data set of the process was closed: a journal with
// no frames is removed; one with frames stays (open and locked), to be
// checkpointed by the next message that changes a data set of its folder
// (whose SyncISAM says how that went), CheckpointISAM or the process's end,
// so that closing writes nothing.
void JournalIdle();

// FlushISAM: ends the message when it changed DATASET, then brings its data
// file to the disk. 0 or the failure's status.
int16_t JournalFlush(IsamDataSet& dataSet);

// CheckpointISAM: ends the message, then checkpoints every journal and
// removes those no open data set uses. 0 or the first failure's status.
int16_t JournalCheckpointAll();

// Before an open while the process has no data set open: the journals left
// open by JournalIdle are checkpointed and removed. 0, or the status of a
// checkpoint that failed (that journal stays in use; the open is refused
// with the status, so that the failure is seen).
int16_t JournalBeforeFirstOpen();

// Before the data file DATAFILE is made or replaced: this process's journal
// of its folder, which may name the file it replaces, is checkpointed (and
// removed when no open data set uses it). 0, or the checkpoint's status.
int16_t JournalBeforeCreate(const std::string& dataFile);

// Before DATAFILE is opened (unless this process has it open already) or
// created: journals that ended processes left in its folder are recovered,
// so that none of their data files is read or replaced first. 0, or
// ISAM_IO_ERROR when a data file could not be brought up to date (that
// journal stays, and the next open tries again), or ISAM_NO_MEMORY.
int16_t RecoverFolderOf(const std::string& dataFile);

// The name of the next journal that recovery set aside, or "" when none is
// left to report.
std::string TakeSetAsideJournal();

// The journal's file name in a folder: "ISAM" + N + ".JNL", N from 0 to
// kJournalNames - 1 (one for each process working in the folder at once).
constexpr int kJournalNames = 8;
std::string JournalFileName(int n);

}  // namespace isam
