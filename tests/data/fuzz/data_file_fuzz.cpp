// Arbitrary bytes as a data file, for the checker and for the library that
// opens it. The first byte below 0x80 puts a header of one kind (that byte
// picks it) before the rest, so that most runs reach the slots; from 0x80 on
// the rest is the whole file. Besides crashing nowhere:
//   - whenever the library opens a file whose kind the checker knows, it reads
//     exactly the live records the checker found, no more, no fewer;
//   - a file the checker finds no problem in, the library opens;
//   - a file the library calls damaged, the checker reports; and for a kind
//     the checker knows, the library refuses exactly the files the checker
//     says it refuses.
#include <unistd.h>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/data_set_check.h"
#include "data/record_text.h"
#include "isam/isam.h"

namespace {

void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "data_file_fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

std::vector<unsigned char> Header(RecordKind kind) {
    const IsamDescriptor& descriptor = RecordDescriptor(kind);
    std::vector<unsigned char> header(34, 0);
    std::memcpy(header.data(), "PNNTIDT1", 8);
    auto put = [&](std::size_t at, int value) {
        header[at] = static_cast<unsigned char>(value & 0xFF);
        header[at + 1] = static_cast<unsigned char>((value >> 8) & 0xFF);
    };
    put(8, descriptor.recordLength);
    put(10, descriptor.keyCount);
    for (int k = 0; k < descriptor.keyCount; ++k) {
        put(12 + 4 * k, descriptor.keys[k].offset);
        put(14 + 4 * k, descriptor.keys[k].length);
    }
    return header;
}

// A folder of this process's own for the file: in $TMPDIR when that is set,
// else in memory where there is room; removed when the run ends.
std::string& Folder() {
    static std::string folder;
    return folder;
}

const std::string& DataSetName() {
    static const std::string name = [] {
        const char* tmp = std::getenv("TMPDIR");
        const std::string base = tmp != nullptr && *tmp != '\0'  ? tmp
                                 : access("/dev/shm", W_OK) == 0 ? "/dev/shm"
                                                                 : "/tmp";
        std::vector<char> pattern(base.begin(), base.end());
        for (char c : std::string("/pennant-fuzz-XXXXXX")) pattern.push_back(c);
        pattern.push_back('\0');
        if (mkdtemp(pattern.data()) == nullptr) Fail("mkdtemp", pattern.data());
        Folder() = pattern.data();
        std::atexit([] { std::system(("rm -rf '" + Folder() + "'").c_str()); });
        return Folder() + "/f";
    }();
    return name;
}

void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) Fail("cannot write", path);
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) Fail("short write", path);
    if (std::fclose(out) != 0) Fail("close", path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::vector<unsigned char> file;
    if (data[0] < 0x80) file = Header(kAllRecordKinds[data[0] % std::size(kAllRecordKinds)]);
    file.insert(file.end(), data + 1, data + size);

    const DataFileCheck check = CheckDataFile(file);

    const std::string& name = DataSetName();
    WriteFile(name + ".IDT", file);
    IsamFile set{};
    const int16_t status = OpenISAM(&set, name.c_str());
    if (check.problems.empty() && status != ISAM_OK)
        Fail("a file without problems does not open", std::to_string(status));
    if (status == ISAM_DAMAGED && check.problems.empty()) Fail("a damaged file passed", "");
    if (check.refused && status != ISAM_DAMAGED) Fail("a file said to be refused opens", std::to_string(status));
    if (check.kind && !check.refused && status == ISAM_DAMAGED) Fail("a file said to open is refused", "");
    if (status != ISAM_OK) return 0;

    if (check.kind) {
        std::vector<std::vector<char>> read;
        std::vector<char> record(RecordSize(*check.kind));
        if (ReadFirstISAM(&set, 1, "", record.data()) == ISAM_OK)
            while (ReadNextISAM(&set, 1, record.data()) == ISAM_OK) read.push_back(record);
        std::vector<std::vector<char>> found = check.liveRecords;
        std::sort(read.begin(), read.end());
        std::sort(found.begin(), found.end());
        if (read != found)
            Fail("the library and the checker see other records",
                 std::to_string(read.size()) + " against " + std::to_string(found.size()));
    }
    CloseISAM(&set);
    return 0;
}
