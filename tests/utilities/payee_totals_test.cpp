/*
 * Checks the rebuilding of payee totals from the check items, both when it runs through and when a
 * data set is missing. Each test builds stale totals and items in a scratch folder, calls the
 * rebuild through Recalculate, and compares the returned status, the stored totals and the
 * progress text.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <filesystem>

#include "support/records.h"
#include "utilities/payee_totals.h"
#include "utilities_test_support.h"

namespace {

using namespace utiltest;

// Totals that were wrong before the rebuild; the payee named like a
// pseudo-payee shows that such items count for no one.
void MakeStalePayees(const ScratchFolder& folder) {
    // Idle Payee has no items, so its 42.00 can only reach zero through the zeroing pass.
    MakePayeeSet(folder.Name("Payees"), {Payee("Gas Co", 999.00), Payee("Book Club", 1.00), Payee("Idle Payee", 42.00),
                                         Payee(".Deposit-ATM", 0.00)});
}

void MakeItems(const ScratchFolder& folder) {
    // Gas Co must come to 10 + 15 = 25: the uncleared item counts and the voided 5 does not. Book
    // Club's credit counts as plus 3. Ghost Payee has no payee record.
    MakeCheckSet(folder.Name("Checks"), {
                                            Control(500.00, 3, 105),
                                            Item(101, "Gas Co", 10.00, {.cleared = true}),
                                            Item(102, "Gas Co", 15.00),
                                            Item(103, "Gas Co", 5.00, {.voided = true}),
                                            Item(6001, "Book Club", 3.00, {.credit = true}),
                                            Item(6002, ".Deposit-ATM", 50.00, {.credit = true}),
                                            Item(104, "Ghost Payee", 7.00),
                                        });
}

// The blocks and record buffers the caller lends to the rebuild. They start zeroed, and their
// dataSet pointers show afterwards whether the blocks were closed.
struct Sets {
    IsamFile payees{}, checks{};
    PayeeRecord payeeRec{};
    CheckRecord checkRec{};
};

int16_t Recalculate(const ScratchFolder& folder, Sets& sets, Transcript& progress) {
    return RecalculatePayeeTotals(folder.Name("Payees").c_str(), folder.Name("Checks").c_str(), &sets.payees,
                                  &sets.checks, &sets.payeeRec, &sets.checkRec, progress);
}

TEST(RecalculatePayeeTotals, SumsTheCountingItemsOfEachPayeeAndReportsAMissingPayee) {
    ScratchFolder folder;
    MakeStalePayees(folder);
    MakeItems(folder);

    // Twice: the second run finds the first one's totals and gives the same.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        Sets sets;
        Transcript progress;
        // The missing Ghost Payee gives the status and one line of the progress text, yet the
        // other totals are rebuilt all the same.
        EXPECT_EQ(Recalculate(folder, sets, progress), ISAM_NOT_FOUND);

        EXPECT_EQ(PayeeTotals(folder.Name("Payees")),
                  ".Deposit-ATM 0.00 | Book Club 3.00 | Gas Co 25.00 | Idle Payee 0.00");
        EXPECT_EQ(progress.text(),
                  "Zeroing balances...\n"
                  "Rebuilding balances...\n"
                  "No record with that key\n"
                  "Payee balances sucessfully recalculated...\n");
        // The blocks are closed again for the windows that share them.
        EXPECT_EQ(sets.payees.dataSet, nullptr);
        EXPECT_EQ(sets.checks.dataSet, nullptr);
    }

    // Only the totals change.
    IsamFile payees{};
    ASSERT_EQ(OpenISAM(&payees, folder.Name("Payees").c_str()), ISAM_OK);
    PayeeRecord gas{};
    ASSERT_EQ(ReadISAM(&payees, 1, "Gas Co", &gas), ISAM_OK);
    CloseISAM(&payees);
    PayeeRecord expected = Payee("Gas Co", 25.00);
    // Compares the whole record image, so a change to a field other than the total would show as
    // well.
    EXPECT_EQ(testsupport::ImageOf(gas), testsupport::ImageOf(expected));
}

TEST(RecalculatePayeeTotals, ADataSetThatCannotBeOpenedChangesNoTotal) {
    const std::pair<const char*, const char*> cases[] = {{"no check data set", "Checks"},
                                                         {"no payee data set", "Payees"}};
    for (const auto& [what, missing] : cases) {
        SCOPED_TRACE(what);
        ScratchFolder folder;
        MakeStalePayees(folder);
        MakeItems(folder);
        // Removed after both sets are made, so exactly one is missing in each case.
        std::filesystem::remove(folder.File(missing));
        const std::string totalsBefore = PayeeTotals(folder.Name("Payees"));

        Sets sets;
        Transcript progress;
        EXPECT_EQ(Recalculate(folder, sets, progress), ISAM_NO_FILE);

        EXPECT_EQ(PayeeTotals(folder.Name("Payees")), totalsBefore);
        char noFile[81];
        ErrorISAM(ISAM_NO_FILE, noFile);
        EXPECT_EQ(progress.text(), std::string(noFile) + "\nPayee balances were not recalculated\n");
        // Both blocks must end closed, although one of the two data sets exists and could have
        // been opened.
        EXPECT_EQ(sets.payees.dataSet, nullptr);
        EXPECT_EQ(sets.checks.dataSet, nullptr);
    }
}

}  // namespace
