// The non-check series skips numbers already in use and never goes past 9999.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "appcore/app_state.h"
#include "appcore/running_values.h"
#include "data/records.h"
#include "support/scratch_folder.h"

namespace {

class NonCheckCounter : public ::testing::Test {
protected:
    void SetUp() override {
        name_ = folder_.Name("Checks");
        ASSERT_EQ(CreateISAM(name_.c_str(), &kCheckDescriptor), ISAM_OK);
        app = AppState{};
        ASSERT_EQ(OpenISAM(&app.checkSet, name_.c_str()), ISAM_OK);
        ControlRecord control = NewControlRecord("12/01/26");
        ASSERT_EQ(StoreISAM(&app.checkSet, &control), ISAM_OK);
    }
    void TearDown() override { CloseISAM(&app.checkSet); }
    void StoreItem(int number) {
        CheckRecord item{};
        CopyText(item.payee, ".Deposit-ATM");
        ASSERT_TRUE(BuildItemKeys(item, number));
        item.amount = 1.0;
        item.isCredit = 1;
        ASSERT_EQ(StoreISAM(&app.checkSet, &item), ISAM_OK) << number;
    }
    testsupport::ScratchFolder folder_{"pennant-counter"};
    std::string name_;
};

TEST_F(NonCheckCounter, StaysOnAFreeNumberAndSkipsUsedOnes) {
    app.nonCheckCounter = 1;
    ASSERT_TRUE(AdvanceNonCheckCounter());
    EXPECT_EQ(app.nonCheckCounter, 1);

    // A check numbered 6002 and 6003 takes those numbers out of the series.
    StoreItem(6001);
    StoreItem(6002);
    StoreItem(6003);
    app.nonCheckCounter = 2;
    ASSERT_TRUE(AdvanceNonCheckCounter());
    EXPECT_EQ(app.nonCheckCounter, 4);
}

TEST_F(NonCheckCounter, WrapsPast9999ToTheFirstFreeNumber) {
    StoreItem(9999);
    StoreItem(6001);
    app.nonCheckCounter = 3999;
    ASSERT_TRUE(AdvanceNonCheckCounter());
    EXPECT_EQ(app.nonCheckCounter, 2);

    app.nonCheckCounter = 4000;  // a counter that has already passed 9999
    ASSERT_TRUE(AdvanceNonCheckCounter());
    EXPECT_EQ(app.nonCheckCounter, 2);
}

TEST_F(NonCheckCounter, RefusesWhenEveryNumberIsUsed) {
    for (int number = 6001; number <= 9999; ++number) StoreItem(number);
    app.nonCheckCounter = 17;
    EXPECT_FALSE(AdvanceNonCheckCounter());
    EXPECT_EQ(app.nonCheckCounter, 17);

    // A store that advanced the counter past the series brings it back.
    app.nonCheckCounter = 4000;
    EXPECT_FALSE(AdvanceNonCheckCounter());
    EXPECT_EQ(app.nonCheckCounter, 3999);
}

TEST_F(NonCheckCounter, SavingWritesTheControlRecordOnlyWhenItCanBeRead) {
    app.balance = 12.5;
    app.nonCheckCounter = 7;
    app.nextCheckNumber = 150;
    ASSERT_EQ(SaveRunningValues(false), ISAM_OK);
    CheckRecord control{};
    ASSERT_EQ(ReadISAM(&app.checkSet, 1, kControlKey, &control), ISAM_OK);
    EXPECT_EQ(double{control.amount}, 12.5);  // copies: the packed fields are not aligned
    EXPECT_EQ(int{control.itemNumber}, -7);
    EXPECT_EQ(int{control.isCredit}, 100);  // the next check only when asked: the fresh record's
    ASSERT_EQ(SaveRunningValues(true), ISAM_OK);
    ASSERT_EQ(ReadISAM(&app.checkSet, 1, kControlKey, &control), ISAM_OK);
    EXPECT_EQ(int{control.isCredit}, 150);

    // Without a control record nothing else is rewritten in its place.
    ASSERT_EQ(DeleteISAM(&app.checkSet, &control), ISAM_OK);
    StoreItem(6001);
    CheckRecord before{};
    ASSERT_EQ(ReadISAM(&app.checkSet, 1, "6001", &before), ISAM_OK);
    EXPECT_EQ(SaveRunningValues(true), ISAM_NOT_FOUND);
    CheckRecord after{};
    ASSERT_EQ(ReadISAM(&app.checkSet, 1, "6001", &after), ISAM_OK);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&before), sizeof before),
              std::string(reinterpret_cast<const char*>(&after), sizeof after));
}

}  // namespace
