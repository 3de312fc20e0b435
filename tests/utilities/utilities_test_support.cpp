/*
 * Builds records and data sets for the utilities' tests and turns data files back into strings
 * that compare directly. Item and Control make the records, MakeCheckSet stores them through the
 * library and closes the set, and SlotImages later cuts the raw file into slots that match Image
 * of the same records. The payee helpers do the same for payee sets, except that PayeeTotals reads
 * back through the library in key order.
 */
#include "utilities_test_support.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "isam/data_file_layout.h"
#include "support/records.h"

namespace utiltest {

// Fields are derived from the number, so that items differ in more than their key: 101 gets "memo
// 101" and the tax mark, 102 gets "memo 102" and none. A voided item is marked cleared as well,
// which makes a rebuild that drops cleared items drop it too.
CheckRecord Item(int number, const char* payee, double amount, ItemFlags flags) {
    const std::string memo = "memo " + std::to_string(number);
    return testsupport::MakeCheck({.number = number,
                                   .payee = payee,
                                   .amount = amount,
                                   .date = "11/05/26",
                                   .credit = flags.credit,
                                   .cleared = flags.cleared || flags.voided,
                                   .voided = flags.voided,
                                   .category = number >= kNonCheckBase ? 'D' : 'W',
                                   .memo = memo,
                                   .tax = number % 2 != 0});
}

ControlRecord Control(double balance, int nonCheckCounter, int nextCheckNumber, const char* date) {
    return testsupport::MakeControl(balance, nonCheckCounter, nextCheckNumber, date);
}

// ASSERT macros need a function returning void and leave this function alone, not the test that
// called it.
void MakeCheckSet(const std::string& name, const std::vector<CheckRecord>& records, const std::vector<int>& deleted) {
    ASSERT_EQ(CreateISAM(name.c_str(), &kCheckDescriptor), ISAM_OK);
    IsamFile file{};
    ASSERT_EQ(OpenISAM(&file, name.c_str()), ISAM_OK);
    for (const CheckRecord& r : records) ASSERT_EQ(StoreISAM(&file, &r), ISAM_OK) << FieldText(r.number);
    for (int number : deleted) {
        // Only the number is filled in; it is the key the item is deleted by. Deleting waits until
        // the last store, so no later record could take over a freed slot and upset the order.
        CheckRecord key{};
        ASSERT_TRUE(FormatNumberKey(number, key.number));
        ASSERT_EQ(DeleteISAM(&file, &key), ISAM_OK) << number;
    }
    // Tests read and edit the file's bytes directly after this, so the set must be closed by then.
    ASSERT_EQ(CloseISAM(&file), ISAM_OK);
}

PayeeRecord Payee(const char* name, double paidToDate) {
    PayeeRecord payee = testsupport::MakePayee(name, paidToDate, "1 Main St");
    payee.printFlag = 1;
    return payee;
}

void MakePayeeSet(const std::string& name, const std::vector<PayeeRecord>& payees) {
    ASSERT_EQ(CreateISAM(name.c_str(), &kPayeeDescriptor), ISAM_OK);
    IsamFile file{};
    ASSERT_EQ(OpenISAM(&file, name.c_str()), ISAM_OK);
    for (const PayeeRecord& p : payees) ASSERT_EQ(StoreISAM(&file, &p), ISAM_OK);
    ASSERT_EQ(CloseISAM(&file), ISAM_OK);
}

// Two payees give "Gas Co 10.00 | Water Works 8.00", and a set without payees gives an empty
// string.
std::string PayeeTotals(const std::string& name) {
    IsamFile file{};
    if (const int16_t s = OpenISAM(&file, name.c_str()); s != ISAM_OK) return std::to_string(s);
    std::string totals;
    PayeeRecord p{};
    // This only places the walk; the first ReadNextISAM returns the same record, so nothing is
    // added to the totals here.
    if (ReadFirstISAM(&file, 1, "", &p) == ISAM_OK) {
        while (ReadNextISAM(&file, 1, &p) == ISAM_OK) {
            char line[80];
            std::snprintf(line, sizeof line, "%s%s %.2f", totals.empty() ? "" : " | ",
                          std::string(FieldText(p.payeeName)).c_str(), p.paidToDate);
            totals += line;
        }
    }
    CloseISAM(&file);
    return totals;
}

// Replaces the whole file. The stream closes on return, so the bytes can be read back at once.
void WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool FileExists(const std::string& path) {
    std::error_code ignored;
    // The overload with an error code does not throw; a path that cannot be examined counts as
    // absent. A folder of that name counts as existing.
    return std::filesystem::exists(path, ignored);
}

std::vector<std::string> SlotImages(const std::vector<unsigned char>& file) {
    constexpr std::size_t kSlot = sizeof(CheckRecord);
    std::vector<std::string> slots;
    // Takes whole slots only: two slots followed by 60 bytes give two images. A file without an
    // end slot is read to its last whole slot.
    for (std::size_t at = isam::kHeaderSize; at + kSlot <= file.size(); at += kSlot) {
        std::string slot(reinterpret_cast<const char*>(file.data() + at), kSlot);
        if (slot.compare(0, isam::kMarkSize, isam::kEndMark, isam::kMarkSize) == 0) break;
        slots.push_back(slot);
    }
    return slots;
}

// Takes the record's full size, so bytes behind a short text in a field are compared too.
std::string Image(const CheckRecord& record) {
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

}  // namespace utiltest
