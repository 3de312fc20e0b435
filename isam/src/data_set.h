// One open data set: its data file, locked for as long as it is open, held in
// memory whole, with the order of each key. Every block opened on the file in
// this process shares the one IsamDataSet (see registry.h).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "isam/file_seam.h"
#include "isam/file_status.h"
#include "isam/isam.h"
#include "isam/src/data_file.h"
#include "isam/src/file_image.h"
#include "isam/src/key_hash.h"
#include "isam/src/key_index.h"

struct IsamDataSet {
    IsamDataSet() : keys{isam::KeyIndex(image, {}), isam::KeyIndex(image, {})}, key1Values(image, {}) {}

    std::string name;  // as first given to OpenISAM
    std::string path;  // the data file: name + ".IDT"
    isam::FileId id;
    int fd = -1;
    bool writable = false;  // opened for writing (a read-only file is opened for reading)
    isam::Layout layout;
    isam::FileImage image;      // the file: header, COUNT slots, the end slot and the spare ones
    int64_t count = 0;          // slots before the end slot, live and deleted
    int64_t fileSlots = 0;      // whole slots in the file; those from COUNT on are end slots
    std::vector<uint8_t> live;  // per slot: 1 unless deleted
    isam::KeyIndex keys[2];     // each key's order, built when a walk first needs it
    isam::KeyHash key1Values;   // key 1's values, for keyed reads and uniqueness
    uint32_t serial = 0;        // tells this opening from earlier ones at the same address
    uint32_t generation = 0;    // counts stores and deletes, which move index places
    int blocks = 0;             // blocks open on it
    bool dirty = false;         // written since the last fdatasync
    bool tailClean = true;      // the file is FILESLOTS slots long, nothing more
    // The journal's view (journal.h).
    std::string folder;                                          // of the data file, as the name gave it
    isam::FileId folderId;                                       // which journal of the process it uses
    uint64_t message = 0;                                        // the message MESSAGESLOTS belong to
    std::map<int64_t, std::vector<unsigned char>> messageSlots;  // slots it changed: the file's bytes before it
    bool applied = false;      // written by messages since its last fdatasync (synced at a checkpoint)
    bool applyFailed = false;  // a message's write failed: the file is written whole at the checkpoint
};

namespace isam {

// Creates an empty data set in the file PATH, replacing an earlier one unless
// it is open (here or in another process).
int16_t CreateDataSet(const std::string& path, const Layout& layout);

// Opens the data file PATH: locks it, reads it whole, builds key 1's order.
// When the file is open in this process already, gives that data set instead.
int16_t OpenDataSet(const char* name, const std::string& path, IsamDataSet** dataSet);

// The order of key KEYNUMBER, built now if it was not yet: ISAM_OK,
// ISAM_BAD_KEY_NUMBER or ISAM_NO_MEMORY.
int16_t KeyOrder(IsamDataSet& dataSet, int keyNumber, KeyIndex** index);

// The live slot whose key-1 value is that of KEY (KEY is read first), or -1.
int64_t FindKey1(const IsamDataSet& dataSet, const char* key);

int16_t StoreRecord(IsamDataSet& dataSet, const unsigned char* record);
int16_t ModifyRecord(IsamDataSet& dataSet, uint32_t slot, const unsigned char* record);
int16_t DeleteRecord(IsamDataSet& dataSet, uint32_t slot);

// fdatasync when the data set was written since the last one.
int16_t SyncDataSet(IsamDataSet& dataSet);

// Syncs, unlocks and closes the file and frees DATASET (unregistered first).
int16_t CloseDataSet(IsamDataSet* dataSet);

}  // namespace isam
