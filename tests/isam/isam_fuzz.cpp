// libFuzzer target: any bytes as a data file. Opening it either fails with a
// status or gives a data set that can be walked in both keys, read by key,
// changed and closed; AddressSanitizer watches every byte read.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "isam/isam.h"

namespace {

std::string folder;

void RemoveFolder() {
    unlink((folder + "/F.IDT").c_str());
    rmdir(folder.c_str());
}

std::string DataSetName() {
    if (folder.empty()) {
        char pattern[] = "/tmp/isam-fuzz-XXXXXX";
        if (mkdtemp(pattern) == nullptr) std::abort();
        folder = pattern;
        std::atexit(RemoveFolder);
    }
    return folder + "/F";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string name = DataSetName();
    std::FILE* out = std::fopen((name + ".IDT").c_str(), "wb");
    if (out == nullptr) std::abort();
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    IsamFile f{};
    if (OpenISAM(&f, name.c_str()) != ISAM_OK) {
        if (f.dataSet != nullptr) std::abort();  // a failed open leaves the block closed
        return 0;
    }
    static char record[32768];
    // A key taken from the input, NUL-terminated.
    char key[40] = {};
    std::memcpy(key, data, size < sizeof key - 1 ? size : sizeof key - 1);
    for (int16_t k = 1; k <= 2; ++k) {
        ReadISAM(&f, k, key, record);
        if (ReadFirstISAM(&f, k, "", record) != ISAM_OK) continue;
        int seen = 0;
        while (ReadNextISAM(&f, k, record) == ISAM_OK) {
            if (++seen % 3 == 0) ModifyISAM(&f, record);  // the same record again
            if (seen % 5 == 0) DeleteISAM(&f, record);
        }
    }
    std::memset(record, 0, sizeof record);
    std::memcpy(record, data, size < sizeof record ? size : sizeof record);
    StoreISAM(&f, record);
    if (CloseISAM(&f) != ISAM_OK) std::abort();
    // What the data set was left as opens again.
    if (OpenISAM(&f, name.c_str()) != ISAM_OK) std::abort();
    CloseISAM(&f);
    return 0;
}
