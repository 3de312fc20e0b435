#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "items.h"
#include "reconcile/item_walk.h"
#include "support/scratch_folder.h"

namespace {

using reconciletest::Item;

// A check data set in a fresh temporary folder, open in `file`: the control
// record, then items 101 (open), 102 (cleared), 103 (open, voided), 6001
// (open deposit) and 6002 (cleared).
class CheckSet : public testing::Test {
protected:
    void SetUp() override {
        const std::string name = folder_.Name("Checks");
        ASSERT_EQ(CreateISAM(name.c_str(), &kCheckDescriptor), ISAM_OK);
        ASSERT_EQ(OpenISAM(&file, name.c_str()), ISAM_OK);
        ControlRecord control = NewControlRecord("01/01/24");
        control.amount = 321.00;
        const CheckRecord records[] = {
            control,
            Item({.number = 101, .payee = "Corner Grocery", .amount = 25.50}),
            Item({.number = 102, .payee = "Book Shop", .amount = 12.00, .cleared = true}),
            Item({.number = 103, .payee = "Gas & Light", .amount = 40.00, .voided = true}),
            Item({.number = 6001, .payee = ".Deposit-ATM", .amount = 100.00, .credit = true}),
            Item({.number = 6002, .payee = ".Deposit-ATM", .amount = 50.00, .credit = true, .cleared = true}),
        };
        for (const CheckRecord& r : records) ASSERT_EQ(StoreISAM(&file, &r), ISAM_OK);
    }

    void TearDown() override {
        while (file.openCount > 0) CloseISAM(&file);
    }

    // Positions before the first record and reads it: the control record.
    int16_t ReadControlRecord() {
        const int16_t status = ReadFirstISAM(&file, 1, "", &record);
        return status == ISAM_OK ? ReadNextISAM(&file, 1, &record) : status;
    }

    // The numbers of the open items one pass finds, e.g. "0101 0103".
    std::string OpenItems() {
        std::string found;
        int16_t status = SkipClearedItems(&file, &record, ReadControlRecord());
        while (status == ISAM_OK) {
            found += (found.empty() ? "" : " ") + std::string(FieldText(record.number));
            status = SkipClearedItems(&file, &record, ReadNextISAM(&file, 1, &record));
        }
        EXPECT_EQ(status, ISAM_END_OF_FILE);
        return found;
    }

    void Delete(const char* number) {
        CheckRecord gone{};
        CopyText(gone.number, number);
        ASSERT_EQ(DeleteISAM(&file, &gone), ISAM_OK);
    }

    IsamFile file{};
    CheckRecord record{};

private:
    testsupport::ScratchFolder folder_{"pennant-reconcile"};
};

TEST_F(CheckSet, OnePassOffersEveryOpenItemInNumberOrderVoidedOnesToo) { EXPECT_EQ(OpenItems(), "0101 0103 6001"); }

TEST_F(CheckSet, NoOpenItemWhenEverythingIsClearedOrTheSetIsEmpty) {
    for (const char* number : {"0101", "0103", "6001"}) {
        ASSERT_EQ(ReadISAM(&file, 1, number, &record), ISAM_OK);
        record.cleared = 1;
        ASSERT_EQ(ModifyISAM(&file, &record), ISAM_OK);
    }
    EXPECT_EQ(OpenItems(), "");
    for (const char* number : {"0000", "0101", "0102", "0103", "6001", "6002"}) Delete(number);
    EXPECT_NE(SkipClearedItems(&file, &record, ReadControlRecord()), ISAM_OK);
}

// Another window read the control record into the shared buffer after item
// 101 was shown: clearing must still rewrite item 101, and only it.
TEST_F(CheckSet, ReturningToTheShownItemRewritesThatItemAlone) {
    ASSERT_EQ(SkipClearedItems(&file, &record, ReadControlRecord()), ISAM_OK);
    const char shown[5] = "0101";
    ASSERT_EQ(ReadISAM(&file, 1, "0000", &record), ISAM_OK);

    ASSERT_EQ(ReturnToItem(&file, shown, &record), ISAM_OK);
    EXPECT_STREQ(record.number, "0101");
    record.cleared = 1;
    ASSERT_EQ(ModifyISAM(&file, &record), ISAM_OK);

    CheckRecord stored{};
    ASSERT_EQ(ReadISAM(&file, 1, "0101", &stored), ISAM_OK);
    EXPECT_EQ(int{stored.cleared}, 1);  // a copy: the packed field is not aligned
    EXPECT_DOUBLE_EQ(stored.amount, 25.50);
    ASSERT_EQ(ReadISAM(&file, 1, "0000", &stored), ISAM_OK);
    EXPECT_DOUBLE_EQ(stored.amount, 321.00);
    ASSERT_EQ(ReadNextISAM(&file, 1, &record), ISAM_OK);  // the walk goes on after the shown item
    EXPECT_STREQ(record.number, "0102");
    Delete("0103");
    EXPECT_EQ(ReturnToItem(&file, "0103", &record), ISAM_NOT_FOUND);
}

// The walk is shared too: another window may have walked the data set to its
// end, or deleted the item on show, since it was shown.
TEST_F(CheckSet, TheRecordAfterTheShownItemWhateverHappenedMeanwhile) {
    struct Case {
        const char* shown;
        const char* deleted;  // deleted before the step, or null
        const char* next;     // "" when nothing follows
    };
    const Case cases[] = {
        {"0101", nullptr, "0102"}, {"0102", "0102", "0103"}, {"0103", "0103", "6001"},
        {"6002", nullptr, ""},     {"6001", "6002", ""},
    };
    for (const Case& c : cases) {
        if (c.deleted) Delete(c.deleted);
        ASSERT_EQ(ReadFirstISAM(&file, 1, "", &record), ISAM_OK);
        while (ReadNextISAM(&file, 1, &record) == ISAM_OK) {
        }
        char shown[5];
        CopyText(shown, c.shown);
        const int16_t status = ReadItemAfter(&file, shown, &record);
        if (*c.next == '\0') {
            EXPECT_EQ(status, ISAM_END_OF_FILE) << "after " << c.shown;
        } else {
            ASSERT_EQ(status, ISAM_OK) << "after " << c.shown;
            EXPECT_STREQ(record.number, c.next) << "after " << c.shown;
        }
    }
}

}  // namespace
