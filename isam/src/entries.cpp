// The library's entries: checking the caller's block and arguments, the walk
// and the current record, over the shared data sets of data_set.h.
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "isam/isam.h"
#include "isam/src/data_set.h"
#include "isam/src/journal.h"
#include "isam/src/registry.h"

using namespace isam;

namespace {

// Hooks set through WatchChangesISAM and FollowChangesISAM, one of each for the whole process;
// null means that nobody is told.
void (*changeWatcher)(const IsamChange*) = nullptr;
int16_t (*syncWatcher)() = nullptr;
void (*changeFollower)(const IsamChange*) = nullptr;

// Modify and Delete ask this first, so that the old record is copied just when a hook will read
// it.
bool Watched() { return changeWatcher != nullptr || changeFollower != nullptr; }

// Tells the watcher, then the follower, of a change already made. BEFORE is null for a store,
// AFTER is null for a delete, and a modify has both. The pointers in the change hold during the
// call alone: a hook that needs the bytes later must copy them.
void Report(const IsamDataSet& d, const unsigned char* before, const unsigned char* after) {
    if (!Watched()) return;
    const KeySpec key = d.layout.keys[0];
    // A delete has no new record, so the key comes from the old one. In a modify the keys compare
    // equal, so the new record serves.
    const unsigned char* record = after != nullptr ? after : before;
    const IsamChange change{d.name.c_str(),
                            reinterpret_cast<const char*>(record + key.offset),
                            static_cast<int16_t>(key.length),
                            static_cast<int16_t>(d.layout.recordLength),
                            before,
                            after};
    if (changeWatcher != nullptr) changeWatcher(&change);
    if (changeFollower != nullptr) changeFollower(&change);
}

// The data set FILE is open on, or nullptr when the block is closed (zeroed,
// closed already, or a stale copy of a block whose data set was closed).
IsamDataSet* OpenSetOf(const IsamFile* file) {
    // The data set pointer is handed on with the serial and not followed here, since a stale block
    // may point to memory already freed.
    if (file == nullptr || file->dataSet == nullptr || file->openCount <= 0) return nullptr;
    return IsOpenDataSet(file->dataSet, file->serial) ? file->dataSet : nullptr;
}

// Resets the block, so that no walk or current record of an earlier use survives. The data set
// counts this block once in blocks; opening the block again raises openCount alone.
void Attach(IsamFile* file, IsamDataSet* d) {
    *file = IsamFile{};
    file->dataSet = d;
    file->serial = d->serial;
    file->openCount = 1;
    // Slot 0 can hold a record, so having no current record needs a value below it; Modify tests
    // for that.
    file->currentSlot = -1;
    ++d->blocks;
}

// RECORD must have room for the full record length. No terminating null is added.
void CopyOut(const IsamDataSet& d, uint32_t slot, void* record) {
    std::memcpy(record, d.image.Slot(slot), static_cast<std::size_t>(d.layout.recordLength));
}

// The 4 is for ".IDT", and the strict comparison leaves a byte for the terminating null: were
// PATH_MAX 4096, the longest name would have 4091 characters.
bool NameFits(const char* name) { return std::strlen(name) + 4 < PATH_MAX; }

// The data file of data set NAME. Names are written as the program forms
// them, a backslash between folders ("sub\Checks"); this system puts a slash
// there.
std::string DataFilePath(const char* name) {
    // "sub\Checks" becomes "sub/Checks.IDT". The data set keeps its name as given, so two
    // spellings can mean one file; Open settles that by the file's identity.
    std::string path(name);
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    return path + ".IDT";
}

// The order of the keys counts: the same two keys swapped make another layout. Comparing keyCount
// first lets one loop bound serve both.
bool SameLayout(const Layout& a, const Layout& b) {
    if (a.recordLength != b.recordLength || a.keyCount != b.keyCount) return false;
    for (int k = 0; k < a.keyCount; ++k)
        if (a.keys[k].offset != b.keys[k].offset || a.keys[k].length != b.keys[k].length) return false;
    return true;
}

// Takes one of three ways: a block already open is counted once more, a file open through another
// block is shared, and otherwise the folder's journals are recovered and the file is opened.
// Attach comes last, so a failed open leaves the caller's block as it was.
int16_t Open(IsamFile* file, const char* name, const IsamDescriptor* expected) {
    if (file == nullptr || name == nullptr) return ISAM_BAD_ARGUMENT;
    if (*name == '\0' || !NameFits(name)) return ISAM_BAD_NAME;
    Layout wanted;
    // Checked before the file is looked for, so a bad descriptor is reported even when the data
    // set does not exist. Without a descriptor the file's own layout is accepted.
    if (expected != nullptr && !LayoutFromDescriptor(*expected, &wanted)) return ISAM_BAD_DESCRIPTOR;
    const std::string path = DataFilePath(name);
    if (IsamDataSet* d = OpenSetOf(file)) {
        if (expected != nullptr && !SameLayout(d->layout, wanted)) return ISAM_DAMAGED;
        // Equal names are enough and spare a call to the system; different ones may still lead to
        // the same file.
        bool same = d->name == name;
        if (!same) {
            FileInfo info;
            same = Seam().Stat(path.c_str(), &info) == 0 && info.id == d->id;
        }
        if (!same) return ISAM_OTHER_NAME;
        if (file->openCount == INT16_MAX) return ISAM_TOO_MANY_OPEN;
        ++file->openCount;
        return ISAM_OK;
    }
    IsamDataSet* d = nullptr;
    FileInfo info;
    // The lookup goes by the file's identity and not its path, so that two names for one file,
    // such as a link, share one data set and its lock.
    const int found = Seam().Stat(path.c_str(), &info);
    if (found != 0) return StatusForOpen(found);
    d = FindOpenDataSet(info.id);
    if (d == nullptr) {
        // A journal a killed process left in the folder puts its data files
        // back before any of them is read.
        int16_t status = RecoverFolderOf(path);
        if (status == ISAM_OK) status = OpenDataSet(name, path, &d);
        if (status != ISAM_OK) return status;
        if (expected != nullptr && !SameLayout(d->layout, wanted)) {
            // No block is attached yet, so no later CloseISAM would release this data set and the
            // lock on its file.
            CloseDataSet(d);
            return ISAM_DAMAGED;
        }
    } else if (expected != nullptr && !SameLayout(d->layout, wanted)) {
        // Here other blocks are using the data set, so it stays open.
        return ISAM_DAMAGED;
    }
    Attach(file, d);
    return ISAM_OK;
}

// Key 1 is looked up by its hash, the other keys in their sorted order. The walk's fields are not
// touched, so a keyed read between two ReadNext calls does not move the walk; it changes just the
// current record, and that only when a record is found.
int16_t Read(IsamFile* file, int16_t keyNumber, const char* key, void* record) {
    IsamDataSet* d = OpenSetOf(file);
    if (d == nullptr) return ISAM_NOT_OPEN;
    if (key == nullptr || record == nullptr) return ISAM_BAD_ARGUMENT;
    if (keyNumber == 1) {
        // KEY is often a field of RECORD: it is read before RECORD is written.
        const int64_t slot = FindKey1(*d, key);
        if (slot < 0) return ISAM_NOT_FOUND;
        CopyOut(*d, static_cast<uint32_t>(slot), record);
        file->currentSlot = static_cast<int32_t>(slot);
        return ISAM_OK;
    }
    KeyIndex* index = nullptr;
    // The order may be built at this moment, so even a read can end in ISAM_NO_MEMORY. KeyOrder
    // also turns down a key number the data set lacks.
    if (const int16_t status = KeyOrder(*d, keyNumber, &index)) return status;
    const KeyProbe probe(key, index->key().length);
    const KeyIndex::Position p = index->LowerBound(probe, 0);
    // The lower bound is the first key not below the one asked for, so equality has to be tested:
    // with keys 10 and 30, asking for 20 lands on 30 and must give ISAM_NOT_FOUND.
    if (index->AtEnd(p)) return ISAM_NOT_FOUND;
    const uint32_t slot = index->At(p).slot;
    if (CompareKeyValues(index->At(p).prefix, index->KeyOf(slot), probe.prefix(), probe.bytes(), index->key().length) !=
        0)
        return ISAM_NOT_FOUND;
    CopyOut(*d, slot, record);
    file->currentSlot = static_cast<int32_t>(slot);
    return ISAM_OK;
}

// Starts a walk at the first record whose key begins with PREFIX and makes it the current record.
// The prefix is not kept: ReadNext goes on through the rest of the key order, so the caller must
// notice when the keys stop matching.
int16_t ReadFirst(IsamFile* file, int16_t keyNumber, const char* prefix, void* record) {
    IsamDataSet* d = OpenSetOf(file);
    if (d == nullptr) return ISAM_NOT_OPEN;
    if (prefix == nullptr || record == nullptr) return ISAM_BAD_ARGUMENT;
    KeyIndex* index = nullptr;
    if (const int16_t status = KeyOrder(*d, keyNumber, &index)) return status;
    const KeyProbe probe(prefix, index->key().length);
    const KeyIndex::Position p = index->LowerBound(probe, 0);
    if (index->AtEnd(p) || std::memcmp(index->KeyOf(index->At(p).slot), probe.bytes(),
                                       static_cast<std::size_t>(probe.valueLength())) != 0) {
        // Key numbers begin at 1, so 0 ends an earlier walk too, and ReadNext then answers
        // ISAM_END_OF_FILE instead of going on with it. The current record stays.
        file->walkKey = 0;
        return ISAM_NOT_FOUND;
    }
    const uint32_t slot = index->At(p).slot;
    CopyOut(*d, slot, record);
    file->currentSlot = static_cast<int32_t>(slot);
    file->walkKey = keyNumber;
    file->walkPosition = static_cast<int32_t>(slot);
    // The walk stands on this record without having passed it, so the first ReadNext gives the
    // same record once more and the second gives the one after it.
    file->walkPassed = 0;
    file->walkGeneration = d->generation;
    file->walkHint[0] = p.chunk;
    file->walkHint[1] = p.index;
    return ISAM_OK;
}

// Takes one step of the walk ReadFirst began. The block remembers the walk twice: as a place in
// the index, quick but good for one generation, and as a slot, from which the place can be found
// again. At the end nothing in the block changes, so a further call is harmless.
int16_t ReadNext(IsamFile* file, int16_t keyNumber, void* record) {
    IsamDataSet* d = OpenSetOf(file);
    if (d == nullptr) return ISAM_NOT_OPEN;
    if (record == nullptr) return ISAM_BAD_ARGUMENT;
    // Tested ahead of the walk, so that a wrong number is not mistaken for the end of the file.
    if (keyNumber < 1 || keyNumber > d->layout.keyCount) return ISAM_BAD_KEY_NUMBER;
    if (file->walkKey != keyNumber || file->walkPosition < 0 || file->walkPosition >= d->count) return ISAM_END_OF_FILE;
    KeyIndex* index = nullptr;
    if (const int16_t status = KeyOrder(*d, keyNumber, &index)) return status;
    KeyIndex::Position p;
    if (file->walkGeneration == d->generation &&
        index->Holds(KeyIndex::Position{file->walkHint[0], file->walkHint[1]})) {
        // Nothing was stored or deleted since the last step: the place holds.
        p = KeyIndex::Position{file->walkHint[0], file->walkHint[1]};
    } else {
        // Find the walk's record again by its key; when it was deleted, the
        // place is that of the record after it.
        const auto at = static_cast<uint32_t>(file->walkPosition);
        p = index->LowerBoundOfSlot(at);
        // In a walk over A, B, C that has given B, a live B is found again and stepped over to C.
        // With B deleted the search lands on C itself, and a further step would lose it.
        if (file->walkPassed && !index->AtEnd(p) && index->At(p).slot == at) p = index->Next(p);
    }
    if (index->AtEnd(p)) return ISAM_END_OF_FILE;
    const uint32_t slot = index->At(p).slot;
    CopyOut(*d, slot, record);
    const KeyIndex::Position next = index->Next(p);
    // The steps to come copy the records after this one: in key order they
    // lie anywhere in the file, so ask for one a few steps ahead now.
    if (const uint32_t* ahead = index->SlotAhead(p, 6)) {
        const unsigned char* bytes = d->image.Slot(*ahead);
        // One request for each 64 bytes: a record of 200 bytes takes four, at 0, 64, 128 and 192.
        // Prefetching changes no result, so it may be left out when no slot is that far ahead.
        for (int at = 0; at < d->layout.recordLength; at += 64) __builtin_prefetch(bytes + at);
    }
    file->currentSlot = static_cast<int32_t>(slot);
    // The slot is that of the record just given, while the hint below is the place of the next
    // one; walkPassed tells the slow way about that difference.
    file->walkPosition = static_cast<int32_t>(slot);
    file->walkPassed = 1;
    file->walkGeneration = d->generation;
    file->walkHint[0] = next.chunk;
    file->walkHint[1] = next.index;
    return ISAM_OK;
}

// The new record does not become the current one: to modify it, the caller must read it first.
int16_t Store(IsamFile* file, const void* record) {
    IsamDataSet* d = OpenSetOf(file);
    if (d == nullptr) return ISAM_NOT_OPEN;
    if (record == nullptr) return ISAM_BAD_ARGUMENT;
    const auto* bytes = static_cast<const unsigned char*>(record);
    const int16_t status = StoreRecord(*d, bytes);
    if (status == ISAM_OK) Report(*d, nullptr, bytes);
    return status;
}

// Rewrites the current record, the one last read through this block. Its keys must stay equal, so
// that the places in the key orders remain right.
int16_t Modify(IsamFile* file, const void* record) {
    IsamDataSet* d = OpenSetOf(file);
    if (d == nullptr) return ISAM_NOT_OPEN;
    if (record == nullptr) return ISAM_BAD_ARGUMENT;
    const int32_t slot = file->currentSlot;
    // The slot may have been deleted since it was read, through this block or another on the same
    // data set; Delete does not reset currentSlot.
    if (slot < 0 || slot >= d->count || !d->live[static_cast<std::size_t>(slot)]) return ISAM_NO_CURRENT;
    const auto* bytes = static_cast<const unsigned char*>(record);
    // A deleted slot is known in the file by its first bytes, so a record beginning with a
    // reserved mark could not be told from one.
    if (HasReservedMark(bytes)) return ISAM_RESERVED_MARK;
    for (int k = 0; k < d->layout.keyCount; ++k) {
        const KeySpec key = d->layout.keys[k];
        if (!KeyValuesEqual(bytes + key.offset, d->image.Slot(slot) + key.offset, key.length)) return ISAM_KEY_CHANGED;
    }
    if (!Watched()) return ModifyRecord(*d, static_cast<uint32_t>(slot), bytes);
    // The old bytes are saved before the slot is rewritten. When memory runs short here, nothing
    // has been changed yet.
    const std::string before(reinterpret_cast<const char*>(d->image.Slot(slot)),
                             static_cast<std::size_t>(d->layout.recordLength));
    const int16_t status = ModifyRecord(*d, static_cast<uint32_t>(slot), bytes);
    if (status == ISAM_OK) Report(*d, reinterpret_cast<const unsigned char*>(before.data()), bytes);
    return status;
}

// Finds its record by the key-1 value inside RECORD, whatever the current record is; the other
// fields are not looked at.
int16_t Delete(IsamFile* file, const void* record) {
    IsamDataSet* d = OpenSetOf(file);
    if (d == nullptr) return ISAM_NOT_OPEN;
    if (record == nullptr) return ISAM_BAD_ARGUMENT;
    const int64_t slot = FindKey1(*d, static_cast<const char*>(record) + d->layout.keys[0].offset);
    if (slot < 0) return ISAM_NOT_FOUND;
    if (!Watched()) return DeleteRecord(*d, static_cast<uint32_t>(slot));
    const std::string before(reinterpret_cast<const char*>(d->image.Slot(static_cast<uint32_t>(slot))),
                             static_cast<std::size_t>(d->layout.recordLength));
    const int16_t status = DeleteRecord(*d, static_cast<uint32_t>(slot));
    if (status == ISAM_OK) Report(*d, reinterpret_cast<const unsigned char*>(before.data()), nullptr);
    return status;
}

// Each open needs its own close: after two opens of a block, the first close leaves it usable and
// the second resets it.
int16_t Close(IsamFile* file) {
    IsamDataSet* d = OpenSetOf(file);
    if (d == nullptr) return ISAM_NOT_OPEN;
    // While the data set stays open, what the message in progress wrote to
    // it waits for the message's end; the last close ends that message.
    if (--file->openCount > 0) return JournalNames(*d) ? int16_t{ISAM_OK} : JournalSyncDataSet(*d);
    *file = IsamFile{};
    // CloseDataSet frees the data set, so D must not be used after this.
    if (--d->blocks == 0) return CloseDataSet(d);
    return JournalNames(*d) ? int16_t{ISAM_OK} : JournalSyncDataSet(*d);
}

// The end of a message: its changes whole on the disk, with every other
// write (the repair of a file cut short).
int16_t Sync() {
    // What the hook writes belongs to the message about to end. The flag marks the journals it
    // goes to, and JournalEndMessage seals those first.
    JournalDescribing(true);
    const int16_t watched = syncWatcher != nullptr ? syncWatcher() : int16_t{ISAM_OK};
    JournalDescribing(false);
    // The message is ended even when the hook failed; its status is returned only if the journal
    // has no error of its own.
    const int16_t status = JournalEndMessage();
    return status != ISAM_OK ? status : watched;
}

// No exception leaves the library: memory running short is a status.
template <typename F>
int16_t Guarded(F&& body) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return ISAM_NO_MEMORY;
    }
}

}  // namespace

// Name and descriptor are checked before the disk is touched, so a bad call cannot replace an
// existing data set. The new one is not opened.
int16_t CreateISAM(const char* name, const IsamDescriptor* descriptor) {
    return Guarded([&]() -> int16_t {
        if (name == nullptr || descriptor == nullptr) return ISAM_BAD_ARGUMENT;
        if (*name == '\0' || !NameFits(name)) return ISAM_BAD_NAME;
        Layout layout;
        if (!LayoutFromDescriptor(*descriptor, &layout)) return ISAM_BAD_DESCRIPTOR;
        return CreateDataSet(DataFilePath(name), layout);
    });
}

// FILE must be initialised before its first open, as its fields are read to see whether it is open
// already.
int16_t OpenISAM(IsamFile* file, const char* name, const IsamDescriptor* expected) {
    return Guarded([&] { return Open(file, name, expected); });
}

// Gives one name for each call, to be repeated until it returns 0. The name leaves the list even
// when TEXT is too small: a SIZE of 10 keeps 9 characters.
int16_t JournalSetAsideISAM(char* text, int16_t size) {
    if (text == nullptr || size <= 0) return 0;
    const std::string name = TakeSetAsideJournal();
    if (name.empty()) return 0;
    std::snprintf(text, static_cast<std::size_t>(size), "%s", name.c_str());
    return 1;
}

int16_t ReadISAM(IsamFile* file, int16_t keyNumber, const char* key, void* record) {
    return Guarded([&] { return Read(file, keyNumber, key, record); });
}

int16_t ReadFirstISAM(IsamFile* file, int16_t keyNumber, const char* prefix, void* record) {
    return Guarded([&] { return ReadFirst(file, keyNumber, prefix, record); });
}

int16_t ReadNextISAM(IsamFile* file, int16_t keyNumber, void* record) {
    return Guarded([&] { return ReadNext(file, keyNumber, record); });
}

int16_t StoreISAM(IsamFile* file, const void* record) {
    return Guarded([&] { return Store(file, record); });
}

int16_t ModifyISAM(IsamFile* file, const void* record) {
    return Guarded([&] { return Modify(file, record); });
}

int16_t DeleteISAM(IsamFile* file, const void* record) {
    return Guarded([&] { return Delete(file, record); });
}

int16_t CloseISAM(IsamFile* file) {
    return Guarded([&] { return Close(file); });
}

// Also ends the message in progress, without running the sync hook.
int16_t CheckpointISAM() { return JournalCheckpointAll(); }

int16_t RecordLengthISAM(const IsamFile* file) {
    const IsamDataSet* d = file != nullptr ? OpenSetOf(file) : nullptr;
    return d != nullptr ? static_cast<int16_t>(d->layout.recordLength) : int16_t{0};
}

// When the message in progress changed this data set, the whole message is ended, with its changes
// to other data sets. The sync hook is not run.
int16_t FlushISAM(IsamFile* file) {
    return Guarded([&]() -> int16_t {
        IsamDataSet* d = OpenSetOf(file);
        if (d == nullptr) return ISAM_NOT_OPEN;
        return JournalFlush(*d);
    });
}

int16_t SyncISAM() {
    return Guarded([&] { return Sync(); });
}

// Sets both hooks together, so passing null for one removes it. The follower is kept apart and
// stays.
void WatchChangesISAM(void (*onChange)(const IsamChange* change), int16_t (*beforeSync)()) {
    changeWatcher = onChange;
    syncWatcher = beforeSync;
}

void FollowChangesISAM(void (*onChange)(const IsamChange* change)) { changeFollower = onChange; }
