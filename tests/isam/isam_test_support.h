// Helpers shared by the library's tests: check-like records
// (121 bytes, key 1 the number at 0, key 2 payee and number at 5) and walks
// rendered as one string, so that a check is one comparison.
#pragma once

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "isam/isam.h"
#include "support/scratch_folder.h"

namespace isamtest {

constexpr int kLength = 121;
inline const IsamDescriptor kChecks{kLength, 2, {{0, 4, 0}, {5, 30, 0}}};
inline const IsamDescriptor kOneKey{18, 1, {{0, 1, 0}, {0, 0, 0}}};

using Record = std::array<char, kLength>;

// A store that finds no spare end slot behind the end slot adds this many
// (8 KiB of them), so that the file's size changes once in many stores.
constexpr int kGrowth = 8192 / kLength;

// True when BYTES, from slot FIRST on, holds only whole end slots (at least one).
bool OnlyEndSlotsFrom(const std::vector<unsigned char>& bytes, std::size_t first);

// A record numbered NUMBER for PAYEE, with MEMO at byte 83.
inline Record Check(int number, const char* payee, const char* memo = "") {
    Record r{};
    std::snprintf(r.data(), 5, "%04u", static_cast<unsigned>(number) % 10000u);
    char key2[40];
    std::snprintf(key2, sizeof key2, "%-25.25s%04u", payee, static_cast<unsigned>(number) % 10000u);
    std::memcpy(r.data() + 5, key2, 30);
    std::snprintf(r.data() + 36, 26, "%s", payee);
    std::snprintf(r.data() + 83, 31, "%s", memo);
    return r;
}

inline std::string Number(const Record& r) { return std::string(r.data(), strnlen(r.data(), 4)); }
inline std::string Memo(const Record& r) { return std::string(r.data() + 83, strnlen(r.data() + 83, 30)); }

using testsupport::ReadFileBytes;
using testsupport::ScratchFolder;
using testsupport::WriteFileBytes;

// The numbers of the records a walk in key KEY from PREFIX returns, e.g.
// "0001 0003", or "950" when ReadFirstISAM fails.
std::string Walk(IsamFile* file, int16_t key, const char* prefix = "");

// Both walks and every record's memo in key-1 order, e.g.
// "0001 0002 | 0002 0001 | memo1 memo2": what a data set holds, as one string.
std::string Contents(IsamFile* file);

// Creates a check data set NAME holding the records numbered NUMBERS (payee
// "P" + number % 3, memo "m" + number) and closes it.
void MakeChecks(const std::string& name, const std::vector<int>& numbers);

}  // namespace isamtest
