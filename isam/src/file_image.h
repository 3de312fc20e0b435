// The data file held in memory, byte for byte as on disk (header, slots, end
// slot), so that a new record and the end slot behind it go to the file in one
// write. A slot deleted while the data set is open keeps its last record here
// (the file has the deletion mark), so that a walk standing on it can still
// tell its key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "isam/src/data_file.h"

namespace isam {

class FileImage {
public:
    FileImage() = default;
    FileImage(const FileImage&) = delete;
    FileImage& operator=(const FileImage&) = delete;
    ~FileImage() { std::free(bytes_); }

    void SetRecordLength(int recordLength) { recordLength_ = recordLength; }
    int recordLength() const { return recordLength_; }

    // Room for at least SIZE bytes, keeping what is there; false when memory
    // is short (nothing changes then). Uninitialised, unlike a vector: the
    // file is read straight into it.
    bool Reserve(std::size_t size) {
        if (size <= capacity_) return true;
        std::size_t grown = capacity_ + capacity_ / 2;
        if (grown < size) grown = size;
        void* moved = std::realloc(bytes_, grown);
        if (moved == nullptr) return false;
        bytes_ = static_cast<unsigned char*>(moved);
        capacity_ = grown;
        return true;
    }

    unsigned char* data() { return bytes_; }
    const unsigned char* data() const { return bytes_; }
    unsigned char* Slot(int64_t slot) { return bytes_ + SlotOffset(slot, recordLength_); }
    const unsigned char* Slot(int64_t slot) const { return bytes_ + SlotOffset(slot, recordLength_); }

private:
    unsigned char* bytes_ = nullptr;
    std::size_t capacity_ = 0;
    int recordLength_ = 0;
};

}  // namespace isam
