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
// whole number of slots long. The library writes every end slot clean
// ("/*EOF" then zeros); a reader takes any slot that begins "/*EOF" for one.
// A store writes its record over the end slot and a new end slot over the
// spare one behind it; a store that finds no spare slot first adds 8 KiB of
// them (at least one) behind the end slot. No live record's first five bytes
// read "***DE" or "/*EOF" (such a record is refused, ISAM_RESERVED_MARK).
// Key-1 values of live slots are unique. A data set holds at most 16,777,216
// slots (kMaxSlots); a file longer than that many slots and one grow of spare
// ones is refused at once (ISAM_DAMAGED). Zero bytes up to the end of a file
// are never records: the slots end at the first slot that lies in them (a
// file whose new size reached the disk before its slots did opens, repaired).
// The data file is the only truth: the index is built from it when the data
// set is opened (key 1's values at once, each key's order when a walk first
// needs it).
//
// Keys: a key value is the text at the key's offset, ending at its first NUL
// or at the key length; bytes behind the NUL do not count. Keys compare as
// text (unsigned bytes). Key 1 is unique; key 2 may repeat, and records with
// equal key-2 values keep their store order.
//
// Journal (one per process and folder while the process changes data sets
// there): "ISAM0.JNL" to "ISAM7.JNL", the first name no running process
// holds, in the folder of the data sets it serves; made with O_EXCL and
// O_NOFOLLOW, mode 0600; locked (flock) by its process; checkpointed and
// removed when the process closes its last data set:
//
//   offset  size  content
//   0       8     magic "PNNTJNL2"
//   8       8     salt (little-endian): which run of frames counts
//   16      8     checksum: 64-bit FNV-1a (eight bytes at a time) of bytes 0-15
//   512     ...   frames, one per message since the last checkpoint
//
//   frame:  0  4  "JMSG"            4  4  size of the frame
//           8  8  salt, as the header's
//           16 8  sequence: 0 for the first frame after the header, then 1, 2..
//           24 2  file count        28 4  run count
//           32 .. files: the data file's 34-byte header, a 2-byte name
//                 length, the name: a plain name in the journal's folder
//                 ending ".IDT" (no "/", "\", NUL, "." or "..")
//           .. .. runs: 2 file number, 2 zero, 4 slot count N, 8 offset of
//                 the first slot, then the N slots as the file had them
//                 before the message, then the N slots as it leaves them
//           -8 8  checksum of the frame before it
//
// Durability: a change (StoreISAM, ModifyISAM, DeleteISAM) is made in memory,
// where every read is served from; the calls up to a SyncISAM are one message
// (the window layer calls SyncISAM at the end of each message it dispatches),
// and every message is atomic and durable across a kill and a power failure:
//   - SyncISAM writes the message's slots, each with the bytes it replaces,
//     as one frame at the end of the journal of their folder, syncs the
//     journal (one fdatasync), and then writes the slots to the data files,
//     which are synced at a checkpoint; the journal is then emptied (a new
//     salt). A checkpoint comes before the frame of a message that finds the
//     journal past 1 MiB or kept over a time when the process had no data
//     set open (the last close leaves a journal with frames open and locked,
//     so that closing writes nothing), at CheckpointISAM, FlushISAM's data
//     set, CreateISAM in the folder, and the process's end. Until SyncISAM
//     the data files do not have the message (only spare end slots behind
//     the end slot).
//   - After any kill or power failure, every message whose SyncISAM returned
//     0 is there, the one in progress is there whole or not at all, and every
//     data set opens. The next open or create of a data set in the folder,
//     by any process, recovers a journal no running process holds before
//     anything is read: every sealed frame (whole, of the header's salt, next
//     in sequence, of the right checksum) is written again and the files
//     synced; a frame that is not sealed (the message in progress) counts
//     for nothing. Recovery cut short by another kill or power failure is
//     done again and gives the same files; no boot id is needed.
//   - Recovery writes a data file only when every byte of the slots the
//     frames name holds a value one of the frames gave it, the value before
//     them, or zero: a file that another process changed since (a folder
//     sharing the data set, a copy put in its place) is left as it stands.
//     A journal that fails any check (a name outside its folder, a slot
//     outside what the file's layout holds, another header than the file's,
//     a link or other non-file at its name, a frame the library does not
//     write, a file changed since) is never applied: it is moved aside as
//     "ISAMn.JNL.bad" (kept for the user; JournalSetAsideISAM tells its name).
//   - A journal names only files in its own folder, by plain names, so a
//     folder moved or copied after a kill recovers itself and only itself.
//     A message over data sets of several folders is one frame in each
//     folder's journal: atomic in each folder, not across them.
//   - A change for which the journal cannot be made or grown is refused
//     with the status of that write (ISAM_DISK_FULL, ISAM_IO_ERROR,
//     ISAM_NO_ACCESS, or ISAM_TOO_MANY_OPEN when all eight journal names are
//     held), and the data set stays as it was. When SyncISAM's write or
//     sync of the journal fails, the message is not durable: it reaches the
//     data files all the same (memory and file agree, a kill keeps it) and
//     SyncISAM says so.
//   - CloseISAM of the last block on a data set that the message changed
//     ends the message (it releases the lock). CreateISAM refuses an open
//     data set, so no data file a journal names is replaced under it.
// Data files are created readable and writable by their owner only (0600),
// and opened without following a link at their name. A data set open in
// one process is locked against every other process (an advisory flock held
// while it is open). The library is used from one thread.
#pragma once

#include <cstdint>

// One open data set, as the caller sees it. The caller owns the block; a
// zero-initialised block (IsamFile f{}) is a closed one. The same block may
// be opened several times on the same name (several windows share it): the
// opens are counted and the last CloseISAM closes for real. Two blocks opened
// on the same data set share it: each sees the other's changes at once. Every
// field is the library's own; the caller only zeroes a block before first use.
struct IsamFile {
    struct IsamDataSet* dataSet;  // 0 while closed
    int16_t openCount;            // OpenISAM calls not yet matched by CloseISAM
    int16_t walkKey;              // key of the walk in progress, 0 = none
    int32_t walkPosition;         // slot the walk stands at: before it, or after it once returned
    int32_t currentSlot;          // slot of the record last read, -1 = none
    int16_t walkPassed;           // 1: the record at walkPosition was returned, the walk goes on after it
    int16_t spare;
    uint32_t serial;          // which opening of the data set the block belongs to
    uint32_t walkGeneration;  // the data set's change count when walkHint was taken
    uint32_t walkHint[2];     // where in the index the walk goes on, while walkGeneration holds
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
    ISAM_NOT_FOUND = 950,       // no record with that key / no key with that prefix
    ISAM_END_OF_FILE = 951,     // ReadNextISAM: no record after the last
    ISAM_DUPLICATE_KEY = 952,   // StoreISAM: a record with that key-1 value exists
    ISAM_NO_CURRENT = 953,      // ModifyISAM: no record was read through this block
    ISAM_KEY_CHANGED = 954,     // ModifyISAM: the record's key values differ from the stored ones
    ISAM_NOT_OPEN = 955,        // the block is not open
    ISAM_BAD_KEY_NUMBER = 956,  // key number other than 1, or 2 on a one-key data set
    ISAM_NO_FILE = 957,         // OpenISAM: the data file does not exist
    ISAM_IN_USE = 958,          // OpenISAM: another program has the data set open
    ISAM_DAMAGED = 959,         // the file is not a data set or is damaged
    ISAM_DISK_FULL = 960,       // no room left on the disk
    ISAM_IO_ERROR = 961,        // the system refused a read or write
    ISAM_NO_ACCESS = 962,       // no permission for the file or its folder
    ISAM_BAD_DESCRIPTOR = 963,  // CreateISAM: record length or keys do not fit
    ISAM_BAD_NAME = 964,        // empty or too long a name, or a folder that does not exist
    ISAM_OTHER_NAME = 965,      // OpenISAM: the block is open on another data set
    ISAM_RESERVED_MARK = 966,   // the record begins with "***DE" or "/*EOF"
    ISAM_NO_MEMORY = 967,       // the library could not get memory
    ISAM_BAD_ARGUMENT = 968,    // a null pointer where a block, name or record belongs
    ISAM_TOO_MANY = 969,        // the data set holds as many records as a file can
    ISAM_TOO_MANY_OPEN = 970,   // the program has too many files (or opens of one block) open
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
// "Durability"), reads the data file whole and builds the index. 0 on
// success, also when FILE is already open on the same data set (the open is
// counted; the walk and current record stay). Another block open on the same
// data set shares it. A torn last slot (a file cut short) opens with the
// whole records before it; other bytes than spare end slots behind the end
// slot, and zero bytes up to the end of the file, are left out; either way
// the file gets its end slot back and loses what followed it. A file that
// may only be read opens for reading (changes then give ISAM_NO_ACCESS).
// ISAM_NO_FILE when it does not exist, ISAM_IN_USE (another program has it
// open), ISAM_DAMAGED (not a data file: wrong header, shorter than one,
// longer than its layout can hold, duplicate key-1 values; with EXPECTED, a
// record length or keys other than EXPECTED's), ISAM_OTHER_NAME (FILE is
// open on another data set and is left as it was), ISAM_NO_ACCESS,
// ISAM_IO_ERROR (also: a left journal could not be applied; it stays for the
// next open), ISAM_NO_MEMORY, ISAM_TOO_MANY_OPEN, ISAM_BAD_NAME (also: a link
// at the data file's name), ISAM_BAD_ARGUMENT; FILE is then left as it was.
//
// EXPECTED, when given, is the layout the caller's records have: an open of
// a file of another layout is refused, so that no read copies more than the
// caller's record length. Without it every read copies the file's record
// length, which the caller must then have checked.
int16_t OpenISAM(IsamFile* file, const char* name, const IsamDescriptor* expected = nullptr);

// The record length of the data set FILE is open on, as its file gives it:
// what every read into a caller's record copies. 0 when FILE is not open.
int16_t RecordLengthISAM(const IsamFile* file);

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

// Appends RECORD in a new slot (in memory; the file gets it when the message
// ends). 0; ISAM_DUPLICATE_KEY (a live record has its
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
// block has the data set open, the message in progress ends here when it
// changed the data set (as at SyncISAM), and its file is unlocked and closed.
// What messages wrote to the file is synced at the journal's next
// checkpoint (see "Durability"). A close writes nothing else, so that a
// window's closing has no failure to tell. 0;
// ISAM_NOT_OPEN; ISAM_IO_ERROR or ISAM_DISK_FULL when the message it ended
// could not be written (as SyncISAM; the close counts all the same).
int16_t CloseISAM(IsamFile* file);

// Ends the message when it changed FILE's data set, then brings the data
// file to the disk (fdatasync). Call it before giving the file another name
// (a data set made under a name of its own and renamed into place). 0;
// ISAM_NOT_OPEN; ISAM_IO_ERROR.
int16_t FlushISAM(IsamFile* file);

// Ends the message: its frame in the journal of each folder it changed, one
// fdatasync of each, then its slots in the data files (see "Durability");
// once it returns 0 the message survives a kill and a power failure. The
// window layer calls it at the end of each message. 0; ISAM_IO_ERROR (or
// ISAM_DISK_FULL) when the journal could not be written or synced: the
// message is in the data files all the same but not durable, and a failed
// sync is tried again at the next SyncISAM.
int16_t SyncISAM();

// Ends the message, then brings every data file the process's journals name
// to the disk and empties the journals (removing those of folders where no
// data set is open). Never needed for durability; for a caller that wants
// the journals gone (a tool before it ends, a test between runs). 0, or the
// first failure's status (that journal stays).
int16_t CheckpointISAM();

// The name of a journal that recovery set aside (see "Durability") and has
// not reported yet, into TEXT (SIZE bytes, the name cut to fit): 1, or 0
// when there is none. The program shows it to the user.
int16_t JournalSetAsideISAM(char* text, int16_t size);

// Writes a NUL-terminated message of at most 80 characters for STATUS into
// TEXT (which holds at least 81 bytes).
void ErrorISAM(int16_t status, char* text);

// Watching the changes (for the program's undo history). When set, ONCHANGE
// is called after every store, rewrite and delete that succeeded, with the
// data set's name (as first given to OpenISAM), its key-1 value and the
// record's bytes before and after (before is null for a store, after for a
// delete); BEFORESYNC is called at the start of every SyncISAM, so that what
// it writes belongs to the message that is ending; a status other than 0 it
// returns is SyncISAM's when the sync itself succeeded. Both may call the
// library. Null pointers stop the watching. A message over data sets of
// several folders is whole per folder; the journals of the folders that
// BEFORESYNC wrote in are sealed first, so that a kill between two folders
// can leave what BEFORESYNC wrote without the message's other changes, but
// never those changes without it.
struct IsamChange {
    const char* name;
    const char* key1;  // KEY1LENGTH bytes, not NUL-terminated
    int16_t key1Length;
    int16_t recordLength;
    const void* before;
    const void* after;
};
void WatchChangesISAM(void (*onChange)(const IsamChange* change), int16_t (*beforeSync)());

// A second watcher, independent of the one above (for a view that follows a
// data set without reading it again): ONCHANGE is called with every change
// the first one is, after it. It must not call the library. A null pointer
// stops it.
void FollowChangesISAM(void (*onChange)(const IsamChange* change));
