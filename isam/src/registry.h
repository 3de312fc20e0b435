// The data sets open in this process, so that every block opened on the same
// file shares one IsamDataSet, and so that a block's pointer is checked before
// it is used (a stale or copied block reads as closed, never as freed memory).
#pragma once

#include <cstdint>
#include <vector>

#include "isam/file_seam.h"

struct IsamDataSet;

namespace isam {

IsamDataSet* FindOpenDataSet(const FileId& id);
bool IsOpenDataSet(const IsamDataSet* dataSet, uint32_t serial);
// Throws std::bad_alloc.
void RegisterDataSet(IsamDataSet* dataSet);
void UnregisterDataSet(const IsamDataSet* dataSet);
const std::vector<IsamDataSet*>& OpenDataSets();
uint32_t NextSerial();

}  // namespace isam
