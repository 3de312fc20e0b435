// Arbitrary text through what pennant-data load parses, for every kind (the
// first byte picks it). Besides crashing nowhere:
//   - a refused text names its line and yields no records;
//   - every accepted record is written by dump as a line that load reads back
//     to the same bytes;
//   - the data file load would write from them reads back, to the checker,
//     as exactly those records, with no fault of the file or of its keys.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_set_check.h"
#include "data/record_text.h"

namespace {

void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "record_text_fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

void PutInt16(std::vector<unsigned char>& file, std::size_t at, int value) {
    file[at] = static_cast<unsigned char>(value & 0xFF);
    file[at + 1] = static_cast<unsigned char>((value >> 8) & 0xFF);
}

// The data file of a data set of KIND holding RECORDS: header, slots, end slot.
std::vector<unsigned char> DataFile(RecordKind kind, const std::vector<std::vector<char>>& records) {
    const IsamDescriptor& descriptor = RecordDescriptor(kind);
    std::vector<unsigned char> file(34, 0);
    std::memcpy(file.data(), "PNNTIDT1", 8);
    PutInt16(file, 8, descriptor.recordLength);
    PutInt16(file, 10, descriptor.keyCount);
    for (int k = 0; k < descriptor.keyCount; ++k) {
        PutInt16(file, 12 + 4 * k, descriptor.keys[k].offset);
        PutInt16(file, 14 + 4 * k, descriptor.keys[k].length);
    }
    for (const std::vector<char>& record : records) file.insert(file.end(), record.begin(), record.end());
    std::vector<unsigned char> end(RecordSize(kind), 0);
    std::memcpy(end.data(), "/*EOF", 5);
    file.insert(file.end(), end.begin(), end.end());
    return file;
}

// A key as the checker's lines show it: printable ASCII as it is, other bytes
// as \xNN, an empty key as "".
std::string Shown(const std::string& key) {
    if (key.empty()) return "\"\"";
    std::string shown;
    for (unsigned char c : key) {
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\x%02X", c);
        shown += c >= 0x20 && c < 0x7F ? std::string(1, static_cast<char>(c)) : std::string(escape);
    }
    return shown;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const RecordKind kind = kAllRecordKinds[data[0] % std::size(kAllRecordKinds)];
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    std::vector<std::vector<char>> records;
    std::string error;
    if (!ParseRecordText(kind, text, &records, &error)) {
        if (error.rfind("line ", 0) != 0 || !records.empty()) Fail("refusal", error);
        return 0;
    }

    for (const std::vector<char>& record : records) {
        if (record.size() != RecordSize(kind)) Fail("record size", std::to_string(record.size()));
        std::string line;
        if (!FormatRecordLine(kind, record.data(), &line, &error)) Fail("dump refused a record load made", error);
        std::vector<char> again(RecordSize(kind), 'X');
        if (!ParseRecordLine(kind, line, again.data(), &error))
            Fail("dump's line refused by load", line + ": " + error);
        if (again != record) Fail("dump's line reads back to other bytes", line);
    }

    const DataFileCheck check = CheckDataFile(DataFile(kind, records), kind);
    if (check.kind != kind) Fail("kind", RecordKindName(kind));
    if (check.liveRecords != records) Fail("live records", std::to_string(check.liveRecords.size()));
    // Only the records' own rules may be broken (load checks less than the
    // checker: an amount of 0, a number that differs from itemNumber), and the
    // data set's (no control record, a category letter missing): no fault of
    // the file, no key that repeats.
    for (const std::string& problem : check.problems) {
        bool recordRule = false;
        for (std::size_t slot = 0; slot < records.size() && !recordRule; ++slot) {
            const std::string prefix =
                "slot " + std::to_string(slot) + " (key " + Shown(RecordKey(kind, records[slot].data())) + "): ";
            recordRule = problem.rfind(prefix, 0) == 0 && problem.compare(prefix.size(), 13, "key 1 repeats") != 0;
        }
        const bool setRule =
            problem.rfind("no control record", 0) == 0 || problem.rfind("no record for category", 0) == 0;
        if (!recordRule && !setRule) Fail("file fault in a file load would write", problem);
    }
    return 0;
}
