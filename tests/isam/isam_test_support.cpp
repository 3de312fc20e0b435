/*
 * Builds check data sets through the library's own calls and reduces what they hold, or a data
 * file's raw bytes, to one string or bool for a test to compare.
 */
#include "isam_test_support.h"

#include "isam/data_file_layout.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace isamtest {

bool OnlyEndSlotsFrom(const std::vector<unsigned char>& bytes, std::size_t first) {
    const std::size_t from = isam::kHeaderSize + first * kLength;
    // The size test comes first so that the unsigned subtraction cannot wrap. With the 34-byte
    // header and FIRST 2, from is 276 and at least 397 bytes are needed.
    if (bytes.size() < from + kLength || (bytes.size() - isam::kHeaderSize) % kLength != 0) return false;
    for (std::size_t at = from; at < bytes.size(); at += kLength)
        if (std::memcmp(bytes.data() + at, isam::kEndMark, isam::kMarkSize) != 0) return false;
    return true;
}

std::string Walk(IsamFile* file, int16_t key, const char* prefix) {
    Record r{};
    // This call only sets the position: the first record of the walk comes from ReadNextISAM, so
    // adding r here would list it twice.
    const int16_t first = ReadFirstISAM(file, key, prefix, r.data());
    if (first != ISAM_OK) return std::to_string(first);
    std::string numbers;
    while (ReadNextISAM(file, key, r.data()) == ISAM_OK) numbers += (numbers.empty() ? "" : " ") + Number(r);
    return numbers;
}

std::string Contents(IsamFile* file) {
    std::string out = Walk(file, 1) + " | " + Walk(file, 2) + " |";
    Record r{};
    if (ReadFirstISAM(file, 1, "", r.data()) != ISAM_OK) return out;
    while (ReadNextISAM(file, 1, r.data()) == ISAM_OK) out += " " + Memo(r);
    return out;
}

// A failed ASSERT returns from this function only; the calling test runs on unless it checks for
// that.
void MakeChecks(const std::string& name, const std::vector<int>& numbers) {
    ASSERT_EQ(CreateISAM(name.c_str(), &kChecks), ISAM_OK);
    IsamFile f{};
    ASSERT_EQ(OpenISAM(&f, name.c_str()), ISAM_OK);
    for (int n : numbers) {
        const std::string payee = "P" + std::to_string(n % 3);
        Record r = Check(n, payee.c_str(), ("m" + std::to_string(n)).c_str());
        ASSERT_EQ(StoreISAM(&f, r.data()), ISAM_OK);
    }
    ASSERT_EQ(CloseISAM(&f), ISAM_OK);
    // The journal of the stores checkpointed and gone before the test begins.
    ASSERT_EQ(CheckpointISAM(), ISAM_OK);
}

}  // namespace isamtest
