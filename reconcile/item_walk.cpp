#include "reconcile/item_walk.h"

#include <cstring>

int16_t SkipClearedItems(IsamFile* file, CheckRecord* record, int16_t status) {
    while (status == ISAM_OK && record->cleared != 0) status = ReadNextISAM(file, 1, record);
    return status;
}

int16_t ReturnToItem(IsamFile* file, const char (&key)[5], CheckRecord* record) {
    // The key is the whole number, so the walk starts at that item alone.
    int16_t status = ReadFirstISAM(file, 1, key, record);
    if (status == ISAM_OK) status = ReadNextISAM(file, 1, record);
    return status;
}

int16_t ReadItemAfter(IsamFile* file, const char (&key)[5], CheckRecord* record) {
    int16_t status = ReturnToItem(file, key, record);
    if (status == ISAM_OK) return ReadNextISAM(file, 1, record);
    if (status != ISAM_NOT_FOUND) return status;
    // The item is gone: walk from the first record past every number up to
    // its own (numbers compare as their four-digit keys do).
    status = ReadFirstISAM(file, 1, "", record);
    if (status == ISAM_OK) status = ReadNextISAM(file, 1, record);
    while (status == ISAM_OK && std::strncmp(record->number, key, sizeof key) <= 0)
        status = ReadNextISAM(file, 1, record);
    return status;
}
