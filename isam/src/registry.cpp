#include "isam/src/registry.h"

#include <algorithm>

#include "isam/src/data_set.h"

namespace isam {

namespace {

// A handful of data sets at most (one per kind): a plain list is quickest.
std::vector<IsamDataSet*>& List() {
    static std::vector<IsamDataSet*> list;
    return list;
}

}  // namespace

IsamDataSet* FindOpenDataSet(const FileId& id) {
    for (IsamDataSet* d : List())
        if (d->id == id) return d;
    return nullptr;
}

bool IsOpenDataSet(const IsamDataSet* dataSet, uint32_t serial) {
    for (const IsamDataSet* d : List())
        if (d == dataSet) return d->serial == serial;
    return false;
}

void RegisterDataSet(IsamDataSet* dataSet) { List().push_back(dataSet); }

void UnregisterDataSet(const IsamDataSet* dataSet) {
    auto& list = List();
    list.erase(std::remove(list.begin(), list.end(), dataSet), list.end());
}

const std::vector<IsamDataSet*>& OpenDataSets() { return List(); }

uint32_t NextSerial() {
    static uint32_t serial = 0;
    if (++serial == 0) ++serial;  // 0 is a zeroed block's
    return serial;
}

}  // namespace isam
