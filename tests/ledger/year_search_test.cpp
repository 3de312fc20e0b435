// Find in all years on a small account: two closed years kept as archives
// beside the register, and the register itself.
#include "ledger/year_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/year_archive.h"
#include "isam/isam.h"
#include "ledger/ledger_item.h"
#include "support/scratch_folder.h"
#include "tests/ledger/fixture.h"

namespace {

void MakeCheckSet(const std::string& name, const std::vector<ItemShape>& items) {
    ASSERT_EQ(CreateISAM(name.c_str(), &kCheckDescriptor), ISAM_OK);
    IsamFile file{};
    ASSERT_EQ(OpenISAM(&file, name.c_str()), ISAM_OK);
    ControlRecord control = testsupport::MakeControl(100.0, 3, 200, "01/02/26");
    ASSERT_EQ(StoreISAM(&file, &control), ISAM_OK);
    for (const ItemShape& shape : items) {
        CheckRecord record = MakeRecord(shape);
        ASSERT_EQ(StoreISAM(&file, &record), ISAM_OK);
    }
    ASSERT_EQ(CloseISAM(&file), ISAM_OK);
    ASSERT_EQ(SyncISAM(), ISAM_OK);
}

// 2024 and 2025 closed; 0103 was still open at the close of 2025, so it is in
// the 2025 archive and in the register too. Items are stored out of date
// order.
class AllYears : public ::testing::Test {
protected:
    void SetUp() override {
        checks_ = scratch_.Name("Checks");
        MakeCheckSet(ArchiveDataSetName(checks_, 2024), {
                                                            {101, "11/20/24", "Gas Co", 40.00, false, true},
                                                            {102, "03/02/24", "GAS CO", 12.50, false, true},
                                                            {6001, "05/05/24", ".Deposit-ATM", 12.50, true, true},
                                                        });
        MakeCheckSet(ArchiveDataSetName(checks_, 2025),
                     {
                         {103, "12/30/25", "Book Club", 9.99, false, false, false, 'B', "gas money"},
                         {104, "02/01/25", "Gas Co", 31.00, false, true, true},
                     });
        MakeCheckSet(checks_, {
                                  {103, "12/30/25", "Book Club", 9.99, false, false, false, 'B', "gas money"},
                                  {105, "01/03/26", "Water Works", 20.00},
                                  {106, "01/02/26", "Gas Co", 20.00},
                              });
    }

    // "YEAR NUMBER" of each match, in the order found.
    std::vector<std::string> Found(const char* text) {
        std::vector<YearMatch> matches;
        std::string error;
        EXPECT_TRUE(FindInAllYears(checks_, MakeFindQuery(text), 2026, &matches, &error)) << error;
        std::vector<std::string> found;
        found.reserve(matches.size());
        for (const YearMatch& m : matches)
            found.push_back(std::to_string(m.year) + (m.archived ? " " : " current ") +
                            std::to_string(m.record.itemNumber));
        return found;
    }

    testsupport::ScratchFolder scratch_{"pennant-ledger-years"};
    std::string checks_;
};

TEST_F(AllYears, EveryYearOldestFirstEachInDateOrder) {
    struct Case {
        const char* text;
        std::vector<std::string> expected;
    };
    const Case kCases[] = {
        // Payee and memo, any case; a voided item is found too.
        {"gas", {"2024 102", "2024 101", "2025 104", "2025 103", "2026 current 103", "2026 current 106"}},
        // An amount, exact to the cent: a check and a deposit.
        {"12.50", {"2024 102", "2024 6001"}},
        {"12.5", {"2024 102", "2024 6001"}},
        // A number, exact: 103 twice, once as the archive kept it.
        {"103", {"2025 103", "2026 current 103"}},
        {"20", {"2026 current 106", "2026 current 105"}},
        {"nothing like it", {}},
        {"", {}},
    };
    for (const Case& c : kCases) EXPECT_EQ(Found(c.text), c.expected) << c.text;
}

TEST_F(AllYears, AMatchKeepsTheRecordAsStored) {
    std::vector<YearMatch> matches;
    std::string error;
    ASSERT_TRUE(FindInAllYears(checks_, MakeFindQuery("104"), 2026, &matches, &error)) << error;
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(FieldText(matches[0].record.payee), "Gas Co");
    EXPECT_EQ(FieldText(matches[0].record.date), "02/01/25");
    EXPECT_TRUE(matches[0].record.voided);
}

TEST_F(AllYears, AnArchiveThatCannotBeReadListsNothing) {
    // A damaged archive: its data file holds no data set.
    testsupport::WriteFileBytes(ArchiveDataSetName(checks_, 2025) + ".IDT", {'x', 'y'});
    std::vector<YearMatch> matches{YearMatch{}};
    std::string error;
    EXPECT_FALSE(FindInAllYears(checks_, MakeFindQuery("gas"), 2026, &matches, &error));
    EXPECT_TRUE(matches.empty());
    EXPECT_NE(error.find("Checks-2025"), std::string::npos) << error;
}

// Every year is searched record by record as stored: it must find exactly
// what Find in the register finds among the same items.
TEST(RecordMatches, AgreesWithFindInTheRegister) {
    const char* const kTexts[] = {"gas co", "JANUARY", "caf\xc9", "ATM", "103", "0103", "10",
                                  "60.26",  "$2000.5", "60.2",    "5",   "",    "  ",   "rent, \"jan"};
    int matched = 0;
    for (const ItemShape& shape : EveryKindOfItem()) {
        const CheckRecord record = MakeRecord(shape);
        for (const char* text : kTexts) {
            const FindQuery query = MakeFindQuery(text);
            const bool expected = ItemMatches(ItemFromRecord(record), query);
            EXPECT_EQ(RecordMatches(record, query), expected) << shape.number << " " << text;
            matched += expected;
        }
    }
    EXPECT_GT(matched, 5);  // the table does find things
}

TEST(AllYearsWithoutArchives, OnlyTheRegister) {
    const testsupport::ScratchFolder scratch("pennant-ledger-years");
    MakeCheckSet(scratch.Name("Checks"), {{101, "01/02/26", "Gas Co", 5.00}});
    std::vector<YearMatch> matches;
    std::string error;
    ASSERT_TRUE(FindInAllYears(scratch.Name("Checks"), MakeFindQuery("gas"), 2026, &matches, &error)) << error;
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_FALSE(matches[0].archived);
    EXPECT_EQ(matches[0].year, 2026);
}

}  // namespace
