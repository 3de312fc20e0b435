// The indexed-file library: fixed-length records with one or two text keys,
// keyed and sequential reads. Plain C++, no windows, no exceptions: every entry
// returns a status, 0 on success.
//
// Data file (one per data set; the data set named N lives in the file N + ".IDT",
// where a backslash in N separates folders, as the program writes names:
// "sub\Checks" is the file sub/Checks.IDT):
//
//   offset              size      content
//   0                   34        header (below)
//   34 + n * L          L         slot n: the image of one record, L = record length
//   34 + count * L      L         end slot: "/*EOF" then zero bytes
//   34 + (count+1) * L  s * L     spare end slots, each like the end slot (s >= 0)
//
//   header: 0  8  magic "PNNTIDT1"
//           8  2  record length L (little-endian int16)
//           10 2  key count (1 or 2)
//           12 2  key 1 offset      14 2  key 1 length
//           16 2  key 2 offset      18 2  key 2 length   (0, 0 with one key)
//           20 14 zero
//
// Invariants: slots follow each other in store order; a slot whose first five
// bytes are "***DE" holds a deleted record (the rest of the slot keeps the
// record) and is never reused (reorganizing the data set reclaims it); the end
// slot follows the last slot, so a reader stops at the first slot that begins
// "/*EOF". Behind the end slot lie only spare end slots, and the file is a
// whole number of slots long: a store writes its record over the end slot, so
// that the spare slot behind becomes the end slot, and the file's size (which
// an fdatasync must also bring to the disk) stays; a store that finds no spare
// slot first adds 8 KiB of them (at least one). No live record's first five
// bytes read "***DE" or "/*EOF" (such a record is refused, ISAM_RESERVED_MARK).
// Key-1 values of live slots are unique. The data file is the only truth: the
// index is built from it when the data set is opened (key 1's values at once,
// each key's order when a walk first needs it).
//
// Keys: a key value is the text at the key's offset, ending at its first NUL
// or at the key length; bytes behind the NUL do not count. Keys compare as
// text (unsigned bytes). Key 1 is unique; key 2 may repeat, and records with
// equal key-2 values keep their store order.
//
// Journal (one per process while it changes data sets): "ISAM0.JNL" to
// "ISAM7.JNL", the first name no running process holds, in the folder of the
// first data set the process opened (or, when it cannot be made there, of the
// data set being changed); mode 0600; locked (flock) by its process; removed
// when the process closes its last data set:
//
//   offset  size  content
//   0       8     magic "PNNTJNL1"
//   8       8     epoch (little-endian): which message the entries belong to
//   16      16    the boot id of the system that wrote it (the 16 bytes of
//                 /proc/sys/kernel/random/boot_id; zero where there is none,
//                 and then every journal counts as written in this run)
//   32      ...   the entries of the message in progress, one after another
//
//   entry:  0  4  "JENT"              4  4  size of the entry, payload included
//           8  8  epoch, as the header's
//           16 4  sequence: 0 for the epoch's first entry, then 1, 2, ...
//           20 2  kind: 1 file, 2 old bytes, 3 stores, 4 seal
//           22 2  file number (given by the file's entry)
//           24 8  file: the data file's inode number; old bytes, stores: an
//                 offset in the data file
//           32 8  stores: the data file's size before the message; else 0
//           40 4  payload length      44 4  zero
//           48 8  checksum: 64-bit FNV-1a of the entry with these 8 bytes 0
//           56 .. payload: file: the data file's 34-byte header, then its
//                 name (relative to the journal's folder when it lies within,
//                 else absolute); old bytes: the bytes at the offset as they
//                 were before the message; stores, seal: none
//
// Journal invariants: it holds the message in progress and nothing else
// (the end of a message writes the next epoch into the header; entries of
// another epoch count no more). A change's entries are in the journal before
// its bytes reach the data file, in one write. The old bytes of a slot are
// kept the first time the message changes it; one stores entry, at the
// message's first store into a data file, puts back all its stores from that
// slot on (end slots again up to the old size, and the file cut to it). A
// file's entry comes before its other entries. A seal comes last, and only in
// a message of several changes, whose journal it brought to the disk before
// any of its data files. Reading stops at the first entry that is not whole,
// of the epoch, next in sequence and of the right checksum. Behind the last
// entry lie zeros or entries of earlier epochs: the file grows by 16 KiB of
// zeros at a time, so that an entry overwrites bytes it has already and a
// sync of the journal seldom brings a new file size to the disk.
//
// Durability: every call that changes a data set has written its bytes to the
// file before it returns, in one write: a store writes the new slot over the
// end slot (after adding spare end slots behind it when there are none), a
// modify the slot, a delete the five-byte mark. The calls up to a SyncISAM
// are one message (the window layer calls SyncISAM at the end of each message
// it dispatches), and a message stands or falls whole:
//   - A killed program keeps every message SyncISAM ended; of the one in
//     progress the journal puts every data file back as it was before it.
//     That happens at the next open or create of a data set in the journal's
//     folder, by any process, before anything is read: a journal that no
//     running process holds is recovered (its files put back and synced,
//     the journal emptied on the disk, then removed). A recovery cut short
//     by another kill is done again from the start and gives the same files.
//   - SyncISAM brings the message to the disk (fdatasync): a message of one
//     change by syncing its data file, as before; one of several by syncing
//     the sealed journal, then each data file, then the emptied journal.
//     After a power failure what SyncISAM finished is there. A message of
//     one change is there or not; one of several whose sealed journal
//     SyncISAM had synced is there whole or not at all (a sealed journal of
//     an earlier run of the system puts it back; an unsealed one is not
//     trusted and is dropped). Before that a message may be there in part,
//     as the system may write any page of a file to the disk at any time.
//   - A change whose journal entry cannot be written is refused with the
//     status of that write (ISAM_DISK_FULL, ISAM_IO_ERROR, ISAM_NO_ACCESS,
//     or ISAM_TOO_MANY_OPEN when all eight journal names are held), and the
//     data set stays as it was.
//   - CloseISAM of the last block on a data set that the message changed ends
//     the message (it releases the lock, and the journal may only name data
//     sets its process holds). CreateISAM refuses an open data set, so no
//     data file the journal names is ever replaced under it.
//   - The journal puts back only a file that is still the one it names (same
//     inode and header) and that no process has open: a file moved away on
//     its own or replaced by another is left as it stands. A folder moved
//     whole within its file system keeps its journal working. A process that
//     opens data sets outside the journal's folder first (when a message of
//     another one spanned both folders) does not see that journal: keep a
//     program's data sets in or below the folder of the one it opens first.
// A file cut short opens with the whole slots before the cut; the format has
// no checksum, so a slot that the disk wrote only in part when the power
// failed (a change made after the last sync) is not told from a whole one.
// Data files are created readable and writable by their owner only (0600).
// A data set open in one process is locked against every other process (an
// advisory flock held while it is open). The library is used from one thread.
#pragma once

#include <cstdint>

// One open data set, as the caller sees it. The caller owns the block; a
// zero-initialised block (IsamFile f{}) is a closed one. The same block may
// be opened several times on the same name (several windows share it): the
// opens are counted and the last CloseISAM closes for real. Two blocks opened
// on the same data set share it: each sees the other's changes at once. Every
// field is the library's own; the caller only zeroes a block before first use.
struct IsamFile {
    struct IsamDataSet* dataSet;   // 0 while closed
    int16_t openCount;             // OpenISAM calls not yet matched by CloseISAM
    int16_t walkKey;               // key of the walk in progress, 0 = none
    int32_t walkPosition;          // slot the walk stands at: before it, or after it once returned
    int32_t currentSlot;           // slot of the record last read, -1 = none
    int16_t walkPassed;            // 1: the record at walkPosition was returned, the walk goes on after it
    int16_t spare;
    uint32_t serial;               // which opening of the data set the block belongs to
    uint32_t walkGeneration;       // the data set's change count when walkHint was taken
    uint32_t walkHint[2];          // where in the index the walk goes on, while walkGeneration holds
    int32_t reserved[8];
};

struct IsamDescriptor {
    int16_t recordLength, keyCount;
    struct {
        int16_t offset, length, zero;
    } keys[2];
};

// Statuses. 0 and 950 are the ones callers test; every other value is an
// error that ErrorISAM describes.
enum : int16_t {
    ISAM_OK = 0,
    ISAM_NOT_FOUND = 950,          // no record with that key / no key with that prefix
    ISAM_END_OF_FILE = 951,        // ReadNextISAM: no record after the last
    ISAM_DUPLICATE_KEY = 952,      // StoreISAM: a record with that key-1 value exists
    ISAM_NO_CURRENT = 953,         // ModifyISAM: no record was read through this block
    ISAM_KEY_CHANGED = 954,        // ModifyISAM: the record's key values differ from the stored ones
    ISAM_NOT_OPEN = 955,           // the block is not open
    ISAM_BAD_KEY_NUMBER = 956,     // key number other than 1, or 2 on a one-key data set
    ISAM_NO_FILE = 957,            // OpenISAM: the data file does not exist
    ISAM_IN_USE = 958,             // OpenISAM: another program has the data set open
    ISAM_DAMAGED = 959,            // the file is not a data set or is damaged
    ISAM_DISK_FULL = 960,          // no room left on the disk
    ISAM_IO_ERROR = 961,           // the system refused a read or write
    ISAM_NO_ACCESS = 962,          // no permission for the file or its folder
    ISAM_BAD_DESCRIPTOR = 963,     // CreateISAM: record length or keys do not fit
    ISAM_BAD_NAME = 964,           // empty or too long a name, or a folder that does not exist
    ISAM_OTHER_NAME = 965,         // OpenISAM: the block is open on another data set
    ISAM_RESERVED_MARK = 966,      // the record begins with "***DE" or "/*EOF"
    ISAM_NO_MEMORY = 967,          // the library could not get memory
    ISAM_BAD_ARGUMENT = 968,       // a null pointer where a block, name or record belongs
    ISAM_TOO_MANY = 969,           // the data set holds as many records as a file can
    ISAM_TOO_MANY_OPEN = 970,      // the program has too many files (or opens of one block) open
};

// Creates an empty data set NAME (file NAME + ".IDT", mode 0600), replacing any
// earlier one. The new file is written under a name of its own, synced and
// renamed into place, so that a crash leaves the earlier data set or the new
// one; it is on the disk when CreateISAM returns. 0 on success;
// ISAM_BAD_DESCRIPTOR (record length below 5, key count not 1 or 2, a key
// outside the record, a third key word not 0), ISAM_BAD_NAME (also: the folder
// does not exist), ISAM_IN_USE (the data set is open, in another program or in
// this one; nothing changes), ISAM_NO_ACCESS, ISAM_DISK_FULL, ISAM_IO_ERROR
// (the earlier data set is left as it was; also: a journal left in the folder
// could not be recovered first), ISAM_BAD_ARGUMENT.
int16_t CreateISAM(const char* name, const IsamDescriptor* descriptor);

// Opens data set NAME into FILE: recovers journals left in its folder (see
// "Durability"), reads the data file whole and builds the index. 0 on success, also when FILE is already open on the same data set (the
// open is counted; the walk and current record stay). Another block open on
// the same data set shares it. A torn last slot (a file cut short) opens with
// the whole records before it; other bytes than spare end slots behind the end
// slot are left out; either way the file gets its end slot back and loses what
// followed it. A file that may only be read opens for
// reading (changes then give ISAM_NO_ACCESS). ISAM_NO_FILE when it does not
// exist, ISAM_IN_USE (another program has it open), ISAM_DAMAGED (not a data
// file: wrong header, shorter than one, duplicate key-1 values),
// ISAM_OTHER_NAME (FILE is open on another data set and is left as it was),
// ISAM_NO_ACCESS, ISAM_IO_ERROR (also: a left journal's files could not be
// put back; the journal stays for the next open), ISAM_NO_MEMORY, ISAM_TOO_MANY_OPEN,
// ISAM_BAD_NAME, ISAM_BAD_ARGUMENT; FILE is then left as it was.
int16_t OpenISAM(IsamFile* file, const char* name);

// Copies the record whose key KEYNUMBER equals KEY into RECORD (KEY may point
// into RECORD). With key 2, the first such record in store order. It becomes
// the current record. 0; ISAM_NOT_FOUND (RECORD and the current record are
// unchanged); ISAM_NOT_OPEN, ISAM_BAD_KEY_NUMBER, ISAM_BAD_ARGUMENT. A key
// longer than the key length is cut there.
int16_t ReadISAM(IsamFile* file, int16_t keyNumber, const char* key, void* record);

// Places FILE before the first record, in the order of key KEYNUMBER, whose key
// begins with PREFIX ("" = any), and copies that record into RECORD; it becomes
// the current record. The next ReadNextISAM returns that same record, then the
// ones after it to the end of the data set (past the prefix). 0;
// ISAM_NOT_FOUND when no key begins with PREFIX (RECORD is unchanged and no
// walk is left set up); ISAM_NOT_OPEN, ISAM_BAD_KEY_NUMBER, ISAM_BAD_ARGUMENT.
int16_t ReadFirstISAM(IsamFile* file, int16_t keyNumber, const char* prefix, void* record);

// Copies the record at the walk's place into RECORD, makes it the current
// record and advances. Records stored, changed or deleted meanwhile are seen
// in their key order; when the record at the place was deleted, the walk goes
// on with the one after it. 0; ISAM_END_OF_FILE after the last record or when
// no walk was set up with this key (RECORD is unchanged); ISAM_NOT_OPEN,
// ISAM_BAD_KEY_NUMBER, ISAM_BAD_ARGUMENT.
int16_t ReadNextISAM(IsamFile* file, int16_t keyNumber, void* record);

// Appends RECORD in a new slot. 0; ISAM_DUPLICATE_KEY (a live record has its
// key-1 value), ISAM_RESERVED_MARK, ISAM_NOT_OPEN, ISAM_DISK_FULL,
// ISAM_IO_ERROR, ISAM_NO_ACCESS, ISAM_NO_MEMORY, ISAM_TOO_MANY,
// ISAM_BAD_ARGUMENT: the data set then stays as it was.
int16_t StoreISAM(IsamFile* file, const void* record);

// Rewrites the current record (the one last read through FILE) with RECORD in
// its slot; the walk's place survives. 0; ISAM_NO_CURRENT, ISAM_KEY_CHANGED
// (RECORD's key values differ from the current record's), ISAM_RESERVED_MARK,
// ISAM_NOT_OPEN, ISAM_DISK_FULL, ISAM_IO_ERROR, ISAM_NO_ACCESS,
// ISAM_BAD_ARGUMENT: the record then stays as it was. The current record is
// gone (ISAM_NO_CURRENT) once it is deleted, through any block.
int16_t ModifyISAM(IsamFile* file, const void* record);

// Deletes the record whose key-1 value is RECORD's (its slot becomes "***DE").
// A walk in progress goes on with the next record. 0; ISAM_NOT_FOUND,
// ISAM_NOT_OPEN, ISAM_IO_ERROR, ISAM_DISK_FULL, ISAM_NO_ACCESS,
// ISAM_BAD_ARGUMENT: the record then stays.
int16_t DeleteISAM(IsamFile* file, const void* record);

// Undoes one OpenISAM. The last one leaves FILE closed (zero); when no other
// block has the data set open, what was written to it is brought to the disk
// (when the message in progress changed it, that message ends here, as at
// SyncISAM) and its file is unlocked and closed. An earlier one syncs what the
// data set holds outside the message in progress. 0; ISAM_NOT_OPEN;
// ISAM_IO_ERROR when the data could not be brought to the disk (the close
// counts all the same).
int16_t CloseISAM(IsamFile* file);

// Ends the message: brings every data set written since the last sync to the
// disk (see "Durability": one fdatasync per data set, and for a message of
// several changes two of the journal), after which a kill keeps the message.
// The window layer calls it at the end of each message. 0; ISAM_IO_ERROR
// (or ISAM_DISK_FULL for the journal's seal) when a sync or write failed:
// the message is over all the same, and a data set that could not be synced
// is tried again at the next SyncISAM.
int16_t SyncISAM();

// Writes a NUL-terminated message of at most 80 characters for STATUS into
// TEXT (which holds at least 81 bytes).
void ErrorISAM(int16_t status, char* text);

// Watching the changes (for the program's undo history). When set, ONCHANGE
// is called after every store, rewrite and delete that succeeded, with the
// data set's name (as first given to OpenISAM), its key-1 value and the
// record's bytes before and after (before is null for a store, after for a
// delete); BEFORESYNC is called at the start of every SyncISAM, so that what
// it writes belongs to the message that is ending. Both may call the
// library. Null pointers stop the watching.
struct IsamChange {
    const char* name;
    const char* key1;          // KEY1LENGTH bytes, not NUL-terminated
    int16_t key1Length;
    int16_t recordLength;
    const void* before;
    const void* after;
};
void WatchChangesISAM(void (*onChange)(const IsamChange* change), void (*beforeSync)());
